/**
 * The administrator's incidents are changed on this computer: each action here takes the record
 * as it is and answers the whole new record, which the screen saves as it is (so a save never
 * loses what another action wrote). The name in local changes is "Admin"; the server keeps it.
 */
import {
  CONTINUITY_CHECKLISTS,
  CONTINUITY_KINDS,
  CONTINUITY_STATUSES,
  continuityKindWords,
  continuityOpenRecoveryItems,
  continuityWords,
  isContinuityKind,
  type ContinuityKind,
  type ContinuityLogKind,
  type ContinuityPhase,
  type ContinuityStatus,
} from '@qen/contract';
import type { ChecklistItem, Incident, LogEntry, StartInput, TemplateKind, UpdateInput } from '../types';

export const LOCAL_NAME = 'Admin';

/** A new id: a random UUID, or a temporary id where the browser has none to give. */
export function newContinuityId(now = Date.now()): string {
  const uuid = globalThis.crypto?.randomUUID?.();
  return uuid ?? `local_${now}_${Math.random().toString(36).slice(2, 10)}`;
}

const blankItem = (item: Pick<ChecklistItem, 'key' | 'label' | 'phase' | 'kind' | 'link'>): ChecklistItem => ({
  ...item,
  done: false,
  doneAt: null,
  doneByName: null,
  note: null,
  changedAt: null,
});

/**
 * The checklist for these kinds in their order, each key at most once and none of `skip`: from the
 * stored template when there is one, else QEN's own steps.
 */
export function buildChecklist(
  kinds: readonly ContinuityKind[],
  template: readonly TemplateKind[] | null,
  skip: ReadonlySet<string> = new Set(),
): ChecklistItem[] {
  const seen = new Set(skip);
  const items: ChecklistItem[] = [];
  for (const kind of kinds) {
    const steps = template
      ? (template.find((t) => t.kind === kind)?.items ?? []).map((i) => ({
          key: i.key,
          label: i.label,
          phase: i.phase,
          kind: i.kind ?? kind,
          link: i.link ?? null,
        }))
      : CONTINUITY_CHECKLISTS[kind].map((s) => ({ key: s.key, label: s.label, phase: s.phase, kind, link: s.link }));
    for (const step of steps) {
      if (seen.has(step.key)) continue;
      seen.add(step.key);
      items.push(blankItem(step));
    }
  }
  return items;
}

const logEntry = (kind: ContinuityLogKind, text: string, at: string): LogEntry => ({
  id: newContinuityId(),
  kind,
  text,
  byName: LOCAL_NAME,
  deviceAt: at,
});

/** A new incident started on this computer. */
export function startLocalIncident(
  input: StartInput,
  template: readonly TemplateKind[] | null,
  schoolId: string | null,
  now = new Date(),
): Incident {
  const at = now.toISOString();
  const note = input.note?.trim() ?? '';
  const log = [logEntry('STATUS', `${LOCAL_NAME} started the incident.`, at)];
  if (note) log.push(logEntry('NOTE', note, at));
  return {
    id: newContinuityId(now.getTime()),
    schoolId,
    kinds: [...input.kinds],
    kindLabels: input.kinds.map((k) => continuityWords(CONTINUITY_KINDS, k)),
    title: input.title?.trim() || continuityKindWords(input.kinds),
    status: 'ACTIVE',
    startedAt: at,
    startedByName: LOCAL_NAME,
    recoveringAt: null,
    closedAt: null,
    closedByName: null,
    summary: null,
    version: 1,
    affected: {
      classSections: input.affected?.classSections ?? [],
      staff: input.affected?.staff ?? [],
      devices: input.affected?.devices ?? [],
    },
    checklist: buildChecklist(input.kinds, template),
    log,
  };
}

export function addLocalNote(incident: Incident, text: string, kind: ContinuityLogKind = 'NOTE', now = new Date()) {
  return { ...incident, log: [...incident.log, logEntry(kind, text, now.toISOString())] };
}

/** Ticks or unticks an item; giving a note replaces it and records the done time again. */
export function tickLocalItem(
  incident: Incident,
  change: { key: string; done: boolean; note?: string | null },
  now = new Date(),
): Incident {
  const at = now.toISOString();
  return {
    ...incident,
    checklist: incident.checklist.map((item) =>
      item.key !== change.key
        ? item
        : {
            ...item,
            done: change.done,
            doneAt: change.done ? at : null,
            doneByName: change.done ? LOCAL_NAME : null,
            note: change.note !== undefined ? change.note : item.note,
            changedAt: at,
          },
    ),
  };
}

export function addLocalItem(incident: Incident, label: string, phase: ContinuityPhase): Incident {
  const item = blankItem({ key: `added:${newContinuityId()}`, label, phase, kind: null, link: null });
  return { ...incident, checklist: [...incident.checklist, item] };
}

export const statusLogText = (status: ContinuityStatus) =>
  status === 'CLOSED'
    ? `${LOCAL_NAME} closed the incident.`
    : `${LOCAL_NAME} marked the incident over; recovery started.`;

export function setLocalStatus(
  incident: Incident,
  status: ContinuityStatus,
  summary?: string | null,
  now = new Date(),
): Incident {
  const at = now.toISOString();
  const closing = status === 'CLOSED';
  return {
    ...incident,
    status,
    recoveringAt: incident.recoveringAt ?? at,
    closedAt: closing ? at : null,
    closedByName: closing ? LOCAL_NAME : null,
    summary: summary?.trim() || incident.summary || null,
    log: [...incident.log, logEntry('STATUS', statusLogText(status), at)],
  };
}

/** A new title, kinds or affected lists; kinds newly added bring their items, removed kinds keep theirs. */
export function updateLocalIncident(
  incident: Incident,
  input: UpdateInput,
  template: readonly TemplateKind[] | null,
): Incident {
  const kinds = input.kinds && input.kinds.length > 0 ? input.kinds : incident.kinds;
  const added = kinds.filter((k) => !incident.kinds.includes(k));
  const have = new Set(incident.checklist.map((i) => i.key));
  return {
    ...incident,
    title: input.title?.trim() || incident.title,
    kinds: [...kinds],
    kindLabels: kinds.map((k) => continuityWords(CONTINUITY_KINDS, k)),
    affected: input.affected ? { ...incident.affected, ...input.affected } : incident.affected,
    checklist: [...incident.checklist, ...buildChecklist(added, template, have)],
  };
}

/** A JSON column as read: already parsed, or still its text. */
function parsed(value: unknown): unknown {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return null;
  }
}

const list = <T>(value: unknown): T[] => {
  const v = parsed(value);
  return Array.isArray(v) ? (v as T[]) : [];
};

/** A record read from the local store as the screens use it: lists present, words filled in. */
export function normaliseIncident(record: Record<string, unknown>): Incident {
  const kinds = list<unknown>(record.kinds).filter(isContinuityKind);
  const rawAffected = parsed(record.affected);
  const affected = (rawAffected && typeof rawAffected === 'object' ? rawAffected : {}) as Record<string, unknown>;
  const checklist = list<ChecklistItem>(record.checklist);
  return {
    ...(record as unknown as Incident),
    kinds,
    kindLabels: kinds.map((k) => continuityWords(CONTINUITY_KINDS, k)),
    statusLabel: continuityWords(CONTINUITY_STATUSES, record.status),
    openRecoveryItems: continuityOpenRecoveryItems(checklist),
    version: typeof record.version === 'number' ? record.version : 1,
    summary: typeof record.summary === 'string' ? record.summary : null,
    affected: {
      ...affected,
      classSections: list<string>(affected.classSections),
      staff: list<string>(affected.staff),
      devices: list<string>(affected.devices),
    },
    checklist,
    log: list<LogEntry>(record.log),
  };
}

/** The whole record a local save writes. */
export function localRecordOf(incident: Incident): Record<string, unknown> {
  return {
    id: incident.id,
    schoolId: incident.schoolId ?? null,
    kinds: incident.kinds,
    title: incident.title,
    status: incident.status,
    startedAt: incident.startedAt,
    startedByName: incident.startedByName,
    recoveringAt: incident.recoveringAt,
    closedAt: incident.closedAt,
    closedByName: incident.closedByName,
    summary: incident.summary,
    affected: {
      classSections: incident.affected.classSections,
      staff: incident.affected.staff,
      devices: incident.affected.devices,
    },
    checklist: incident.checklist,
    log: incident.log,
    version: incident.version,
  };
}

/** The PDF record's file name: "continuity-", the title with other characters as "-", cut to 60. */
export function incidentPdfFileName(title: string | null | undefined): string {
  const stem = (title || 'incident').replace(/[^A-Za-z0-9_-]+/g, '-').slice(0, 60);
  return `continuity-${stem}.pdf`;
}

/** Devices typed as one text, separated by commas. */
export const splitDevices = (text: string): string[] =>
  text
    .split(',')
    .map((d) => d.trim())
    .filter(Boolean);
