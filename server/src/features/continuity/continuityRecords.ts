/**
 * School continuity incidents as the stand-in keeps them: incidents in the synced
 * `continuity_incidents` collection (versioned, so the administrator's offline copy merges), and
 * the school's own checklist steps in the server-only `continuity_checklist_items`. Staff change
 * incidents only through the operations (`incidentChanges.ts`); the administrator also through
 * the push, whose merge lives in `continuityMerge.ts`.
 */
import {
  CONTINUITY_KINDS,
  CONTINUITY_STATUSES,
  continuityOpenRecoveryItems,
  continuityWords,
  type ContinuityKind,
  type ContinuityPhase,
} from '@qen/contract';
import type { Identity } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { callerName } from '../exams/index.js';
import { refOf } from '../grades/index.js';

export const INCIDENTS = 'continuity_incidents';
export const SCHOOL_ITEMS = 'continuity_checklist_items';
/** The name the administrator's changes carry, on this computer and on the server alike. */
export const ADMIN_NAME = 'Admin';

export interface ChecklistItem {
  key: string;
  label: string;
  phase: ContinuityPhase;
  kind: string | null;
  link: string | null;
  done: boolean;
  doneAt: string | null;
  doneByName: string | null;
  note: string | null;
  changedAt: string | null;
}

export interface LogEntry {
  id: string;
  kind: string;
  text: string;
  byName: string | null;
  deviceAt: string;
  receivedAt: string | null;
  writtenOffline: boolean;
}

export interface Affected {
  classSections: string[];
  staff: string[];
  devices: string[];
}

export interface IncidentData {
  id: string;
  schoolId: string;
  kinds: string[];
  title: string;
  status: string;
  startedAt: string;
  startedByName: string | null;
  recoveringAt: string | null;
  closedAt: string | null;
  closedByName: string | null;
  summary: string | null;
  affected: Affected;
  checklist: ChecklistItem[];
  log: LogEntry[];
  updatedAt?: string;
}

export interface SchoolItem {
  id: string;
  kind: ContinuityKind;
  phase: ContinuityPhase;
  label: string;
  order: number;
}

export const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];
const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/** An incident's affected lists, each a list of texts whatever was stored. */
export function affectedOf(value: unknown): Affected {
  const a = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  return { classSections: texts(a.classSections), staff: texts(a.staff), devices: texts(a.devices) };
}

export const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** Who the caller is in an incident's log and names: "Admin" for the administrator, else their name. */
export function actorName(storage: Storage, identity: Identity): string {
  return identity.role === 'admin' ? ADMIN_NAME : callerName(storage, identity);
}

// ---- Incidents ---------------------------------------------------------------------------------

/** The stored incident of the caller's school; NOT_FOUND otherwise. */
export function incidentRecord(storage: Storage, schoolId: string, id: string): StoredRecord {
  const stored = storage.getRecord(INCIDENTS, id);
  if (!stored || stored.deleted || stored.schoolId !== schoolId) throw notFound('That incident was not found.');
  return stored;
}

const nameOf = (data: Record<string, unknown> | undefined) =>
  [data?.firstName, data?.lastName].filter((p) => typeof p === 'string' && p).join(' ');

/** The incident as the operations answer it: words, counts and the names of what it affects. */
export function incidentView(storage: Storage, record: StoredRecord) {
  const data = record.data as unknown as IncidentData;
  const affected = affectedOf(data.affected);
  const checklist = listOf<ChecklistItem>(data.checklist);
  const kinds = texts(data.kinds);
  const classSectionNames = affected.classSections.map((id) => {
    const section = storage.getRecord('class_sections', id)?.data;
    const classId = section ? refOf(section, 'class') : null;
    const className = classId ? textOrNull(storage.getRecord('classes', classId)?.data.name) : null;
    return section ? [className, textOrNull(section.section)].filter(Boolean).join(' ') : 'A class';
  });
  const staffPeople = affected.staff.map((id) => ({
    id,
    name:
      nameOf(storage.getRecord('teachers', id)?.data) ||
      nameOf(storage.getRecord('non_teaching_staff', id)?.data) ||
      'Staff member',
  }));
  return {
    ...data,
    id: record.id,
    kinds,
    kindLabels: kinds.map((k) => continuityWords(CONTINUITY_KINDS, k)),
    statusLabel: continuityWords(CONTINUITY_STATUSES, data.status),
    openRecoveryItems: continuityOpenRecoveryItems(checklist),
    version: record.version ?? 1,
    updatedAt: data.updatedAt ?? new Date(record.updatedMs).toISOString(),
    affected: { ...affected, classSectionNames, staffPeople },
    checklist,
    log: listOf<LogEntry>(data.log),
  };
}

/** The school's incidents, newest first, of one status when given. */
export function listIncidents(storage: Storage, schoolId: string, status: string | null | undefined, limit: number) {
  return storage
    .listLive({
      collection: INCIDENTS,
      schoolId,
      where: status ? [{ paths: ['$.status'], value: status }] : [],
      offset: 0,
      limit: 100_000,
    })
    .items.sort((a, b) => String(b.data.startedAt ?? '').localeCompare(String(a.data.startedAt ?? '')))
    .slice(0, Math.min(Math.max(limit, 1), 200))
    .map((r) => incidentView(storage, r));
}
