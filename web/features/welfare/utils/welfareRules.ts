/**
 * The welfare desks' plain rules: the value lists and their badge tones, the variables of the
 * lists, and what a visit or a request form sends.
 */
import type { KitTone } from '@/core/ui/compact/kit';
import type { PickedPerson } from '@/core/ui/compact/kit';
import type { HealthVisit, SupportRequest } from '../api/welfareOperations';

export const VISIT_OUTCOMES = ['RESTING', 'RETURNED_TO_CLASS', 'SENT_HOME', 'REFERRED', 'OTHER'] as const;
export const SUPPORT_CATEGORIES = ['REPAIRS', 'SUPPLIES', 'IT', 'CLEANING', 'ERRAND', 'EVENT_SETUP', 'OTHER'] as const;
export const SUPPORT_PRIORITIES = ['LOW', 'NORMAL', 'HIGH', 'URGENT'] as const;
export const SUPPORT_STATUSES = ['OPEN', 'IN_PROGRESS', 'DONE', 'CANCELLED'] as const;

const OUTCOME_TONES: Readonly<Record<string, KitTone>> = {
  RESTING: 'warn',
  RETURNED_TO_CLASS: 'ok',
  SENT_HOME: 'bad',
  REFERRED: 'bad',
};
const PRIORITY_TONES: Readonly<Record<string, KitTone>> = { HIGH: 'warn', URGENT: 'bad' };
const STATUS_TONES: Readonly<Record<string, KitTone>> = { OPEN: 'warn', IN_PROGRESS: 'warn', DONE: 'ok' };

/** The badge tone of a visit's outcome, a request's priority or a request's status; muted for the rest. */
export const outcomeTone = (outcome: string): KitTone => OUTCOME_TONES[outcome] ?? 'muted';
export const priorityTone = (priority: string): KitTone => PRIORITY_TONES[priority] ?? 'muted';
export const requestStatusTone = (status: string): KitTone => STATUS_TONES[status] ?? 'muted';

/** The variables of the visit list: the trimmed search and the local midnight of the "Since" day, each only when set. */
export function visitListVariables(searchText: string, sinceDay: string): { search?: string; from?: string } {
  const search = searchText.trim();
  const since = sinceDay ? new Date(`${sinceDay}T00:00`) : null;
  return {
    ...(search ? { search } : {}),
    ...(since && !Number.isNaN(since.getTime()) ? { from: since.toISOString() } : {}),
  };
}

/** A temperature typed in °C: null when blank, undefined when it is not a number. */
export function temperatureOf(text: string): number | null | undefined {
  const kept = text.trim();
  if (!kept) return null;
  const value = Number(kept);
  return Number.isFinite(value) ? value : undefined;
}

export interface VisitForm {
  patient: PickedPerson | null;
  visitedAt: string;
  temperature: string;
  complaint: string;
  treatment: string;
  medication: string;
  outcome: string;
  guardianNotified: boolean;
  notes: string;
}

/** Whether the visit can be saved: a complaint, a readable temperature and, for a new visit, a patient. */
export const visitSavable = (form: VisitForm, isNew: boolean) =>
  form.complaint.trim() !== '' && temperatureOf(form.temperature) !== undefined && (!isNew || form.patient !== null);

/** What a visit form sends; the patient only when the visit is new. */
export function visitInput(form: VisitForm, isNew: boolean) {
  const visitedAt = new Date(form.visitedAt);
  return {
    visitedAt: Number.isNaN(visitedAt.getTime()) ? new Date().toISOString() : visitedAt.toISOString(),
    complaint: form.complaint.trim(),
    temperature: temperatureOf(form.temperature) ?? null,
    treatment: form.treatment,
    medication: form.medication,
    outcome: form.outcome,
    guardianNotified: form.guardianNotified,
    notes: form.notes,
    ...(isNew && form.patient ? { patientType: form.patient.kind, patientId: form.patient.id } : {}),
  };
}

/** The line under a patient's name: "Staff", else the class, else "Student". */
export const patientLine = (visit: Pick<HealthVisit, 'patientType' | 'classLabel'>) =>
  visit.patientType === 'STAFF' ? 'Staff' : visit.classLabel || 'Student';

export type SupportTab = 'ALL' | 'OPEN' | 'IN_PROGRESS' | 'DONE';
export const SUPPORT_TABS: ReadonlyArray<readonly [SupportTab, string]> = [
  ['ALL', 'All'],
  ['OPEN', 'Open'],
  ['IN_PROGRESS', 'In progress'],
  ['DONE', 'Done'],
];

/** The variables of the request list for a tab: "All" sends no status. */
export const requestListVariables = (tab: SupportTab): { status?: string } => (tab === 'ALL' ? {} : { status: tab });

export interface RequestForm {
  title: string;
  category: string;
  priority: string;
  location: string;
  requestedFor: string;
  description: string;
  assignedTo: PickedPerson | null;
  status: string;
  resolution: string;
}

/** Whether a request's end is written down: only a done or cancelled one has "How it ended". */
export const requestEnded = (status: string) => status === 'DONE' || status === 'CANCELLED';

/** A request form to start from: the request's own values, or a new request's defaults. */
export function requestFormOf(request: SupportRequest | null): RequestForm {
  return {
    title: request?.title ?? '',
    category: request?.category ?? 'OTHER',
    priority: request?.priority ?? 'NORMAL',
    location: request?.location ?? '',
    requestedFor: request?.requestedFor ?? '',
    description: request?.description ?? '',
    assignedTo: request?.assignedTo
      ? { id: request.assignedTo.id, kind: request.assignedTo.kind, name: request.assignedTo.name }
      : null,
    status: request?.status ?? 'OPEN',
    resolution: request?.resolution ?? '',
  };
}

/** What the request form sends: the whole form, the assignee reduced to its id. */
export function requestInput(form: RequestForm) {
  return {
    title: form.title.trim(),
    description: form.description,
    category: form.category,
    priority: form.priority,
    location: form.location,
    requestedFor: form.requestedFor,
    status: form.status,
    assignedTo: form.assignedTo?.id ?? null,
    resolution: form.resolution,
  };
}

/** The line under a request's title: its category, where, and who asked, those present. */
export const requestLine = (request: SupportRequest, humanize: (value: string) => string) =>
  [humanize(request.category), request.location, request.requestedFor ? `for ${request.requestedFor}` : null]
    .filter(Boolean)
    .join(' · ');
