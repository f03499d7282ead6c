/**
 * School continuity incidents as the stand-in keeps them: incidents in the synced
 * `continuity_incidents` collection (versioned, so the administrator's offline copy merges), and
 * the school's own checklist steps in the server-only `continuity_checklist_items`. Staff change
 * incidents only through the operations here; the administrator also through the push, whose
 * merge lives in `continuityMerge.ts`.
 */
import {
  CONTINUITY_CHECKLISTS,
  CONTINUITY_ITEM_LABEL_MAX,
  CONTINUITY_ITEM_NOTE_MAX,
  CONTINUITY_KINDS,
  CONTINUITY_LOG_TEXT_MAX,
  CONTINUITY_STATUSES,
  CONTINUITY_SUMMARY_MAX,
  CONTINUITY_TITLE_MAX,
  continuityKindWords,
  continuityOpenRecoveryItems,
  continuityWords,
  isContinuityKind,
  isContinuityLogKind,
  isContinuityPhase,
  type ContinuityKind,
  type ContinuityPhase,
} from '@qen/contract';
import type { Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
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

const texts = (value: unknown): string[] =>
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

// ---- The school's own steps and the template -------------------------------------------------

export function schoolItems(storage: Storage, schoolId: string): SchoolItem[] {
  return storage
    .listLive({ collection: SCHOOL_ITEMS, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => r.data as unknown as SchoolItem)
    .sort((a, b) => a.order - b.order || a.label.localeCompare(b.label));
}

/** The key of one of the school's own steps in an incident's checklist. */
export const schoolItemKey = (id: string) => `school:${id}`;

/** Each kind's steps as a new incident gets them: QEN's steps, then the school's own in their order. */
export function checklistTemplate(storage: Storage, schoolId: string) {
  const own = schoolItems(storage, schoolId);
  return CONTINUITY_KINDS.map(([kind, label]) => ({
    kind,
    label,
    items: [
      ...CONTINUITY_CHECKLISTS[kind].map((s) => ({ ...s, kind, done: false })),
      ...own
        .filter((i) => i.kind === kind)
        .map((i) => ({ key: schoolItemKey(i.id), label: i.label, phase: i.phase, kind, link: null, done: false })),
    ],
  }));
}

/** The checklist for these kinds, in their order, each key once, nothing done. */
export function buildChecklist(storage: Storage, schoolId: string, kinds: readonly string[], skip = new Set<string>()) {
  const template = checklistTemplate(storage, schoolId);
  const items: ChecklistItem[] = [];
  const seen = new Set(skip);
  for (const kind of kinds) {
    for (const step of template.find((t) => t.kind === kind)?.items ?? []) {
      if (seen.has(step.key)) continue;
      seen.add(step.key);
      items.push({
        key: step.key,
        label: step.label,
        phase: step.phase,
        kind: step.kind,
        link: step.link ?? null,
        done: false,
        doneAt: null,
        doneByName: null,
        note: null,
        changedAt: null,
      });
    }
  }
  return items;
}

/** Saves one of the school's own steps (a new one without an id); refuses what does not fit. */
export function saveSchoolItem(storage: Storage, schoolId: string, input: Record<string, unknown>): SchoolItem {
  if (!isContinuityKind(input.kind)) throw badInput('Choose a kind of incident.');
  if (!isContinuityPhase(input.phase)) throw badInput('Choose when the item is done.');
  const label = typeof input.label === 'string' ? input.label.trim() : '';
  if (!label) throw badInput('Write the item.');
  if (label.length > CONTINUITY_ITEM_LABEL_MAX)
    throw badInput(`An item is at most ${CONTINUITY_ITEM_LABEL_MAX} characters.`);
  const order = typeof input.order === 'number' && Number.isFinite(input.order) ? Math.trunc(input.order) : 0;
  let id = newId();
  if (input.id != null) {
    const stored = storage.getRecord(SCHOOL_ITEMS, String(input.id));
    if (!stored || stored.deleted || stored.schoolId !== schoolId) throw notFound('That checklist item was not found.');
    id = stored.id;
  }
  const item: SchoolItem = { id, kind: input.kind, phase: input.phase, label, order };
  storage.saveDocument(SCHOOL_ITEMS, id, schoolId, { ...item, schoolId });
  return item;
}

export function deleteSchoolItem(storage: Storage, schoolId: string, id: string): boolean {
  const stored = storage.getRecord(SCHOOL_ITEMS, id);
  if (!stored || stored.deleted || stored.schoolId !== schoolId) throw notFound('That checklist item was not found.');
  storage.putRecord({ ...stored, deleted: true, updatedMs: storage.stamp() });
  return true;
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

/** Checks a title, log text or summary against its limit; answers it trimmed. */
export function checkedText(value: unknown, max: number, what: string): string {
  const text = typeof value === 'string' ? value.trim() : '';
  if (text.length > max) throw badInput(`${what} is at most ${max.toLocaleString('en-GB')} characters.`);
  return text;
}

export function checkedKinds(value: unknown): ContinuityKind[] {
  const kinds = [...new Set(texts(value))];
  if (kinds.length === 0) throw badInput('Choose at least one kind of incident.');
  const bad = kinds.find((k) => !isContinuityKind(k));
  if (bad) throw badInput(`Unknown kind of incident: ${bad.slice(0, 30)}.`);
  return kinds as ContinuityKind[];
}

function checkedAffected(value: unknown, schoolId: string, storage: Storage): Affected {
  const affected = affectedOf(value);
  const ownSchool = (collections: string[]) => (id: string) =>
    collections.some((c) => {
      const r = storage.getRecord(c, id);
      return r && !r.deleted && r.schoolId === schoolId;
    });
  if (!affected.classSections.every(ownSchool(['class_sections'])))
    throw badInput('A class named is not one of the school.');
  if (!affected.staff.every(ownSchool(['teachers', 'non_teaching_staff'])))
    throw badInput('A staff member named is not one of the school.');
  return {
    ...affected,
    devices: affected.devices.map((d) => d.trim().slice(0, 200)).filter(Boolean),
  };
}

export function newLogEntry(kind: string, text: string, byName: string, at: string): LogEntry {
  return { id: newId(), kind, text, byName, deviceAt: at, receivedAt: at, writtenOffline: false };
}

/** Stores a changed incident with its version raised. */
function storeIncident(storage: Storage, stored: StoredRecord | null, data: IncidentData): StoredRecord {
  const now = storage.stamp();
  const at = new Date(now).toISOString();
  const record: StoredRecord = {
    collection: INCIDENTS,
    id: data.id,
    schoolId: data.schoolId,
    updatedMs: now,
    deleted: false,
    version: (stored?.version ?? 0) + 1,
    data: { createdAt: stored?.data.createdAt ?? at, ...data, updatedAt: at },
  };
  storage.putRecord(record);
  return record;
}

export interface StartInput {
  kinds?: unknown;
  title?: unknown;
  note?: unknown;
  affected?: unknown;
}

export function startIncident(storage: Storage, identity: Identity, input: StartInput, nowMs: number): StoredRecord {
  const kinds = checkedKinds(input.kinds);
  const title = checkedText(input.title, CONTINUITY_TITLE_MAX, 'A title') || continuityKindWords(kinds);
  const note = checkedText(input.note, CONTINUITY_LOG_TEXT_MAX, 'A note');
  const at = new Date(nowMs).toISOString();
  const by = actorName(storage, identity);
  const log = [newLogEntry('STATUS', `${by} started the incident.`, by, at)];
  if (note) log.push(newLogEntry('NOTE', note, by, at));
  return storeIncident(storage, null, {
    id: newId(),
    schoolId: identity.schoolId,
    kinds,
    title,
    status: 'ACTIVE',
    startedAt: at,
    startedByName: by,
    recoveringAt: null,
    closedAt: null,
    closedByName: null,
    summary: null,
    affected: checkedAffected(input.affected, identity.schoolId, storage),
    checklist: buildChecklist(storage, identity.schoolId, kinds),
    log,
  });
}

/** Applies one change to an open incident and stores it; a closed incident takes none. */
export function changeIncident(
  storage: Storage,
  identity: Identity,
  id: string,
  change: (data: IncidentData, by: string) => IncidentData,
): StoredRecord {
  return storage.transaction(() => {
    const stored = incidentRecord(storage, identity.schoolId, id);
    const data = stored.data as unknown as IncidentData;
    if (data.status === 'CLOSED') throw forbidden('This incident is closed; it takes no more changes.');
    const current: IncidentData = {
      ...data,
      affected: affectedOf(data.affected),
      checklist: listOf<ChecklistItem>(data.checklist),
      log: listOf<LogEntry>(data.log),
    };
    return storeIncident(storage, stored, change(current, actorName(storage, identity)));
  });
}

export function updateIncident(storage: Storage, identity: Identity, id: string, input: Record<string, unknown>) {
  return changeIncident(storage, identity, id, (data) => {
    const title = checkedText(input.title, CONTINUITY_TITLE_MAX, 'A title') || data.title;
    const kinds = Array.isArray(input.kinds) && input.kinds.length > 0 ? checkedKinds(input.kinds) : data.kinds;
    const added = kinds.filter((k) => !data.kinds.includes(k));
    const affected =
      input.affected != null ? checkedAffected(input.affected, identity.schoolId, storage) : data.affected;
    const have = new Set(data.checklist.map((i) => i.key));
    return {
      ...data,
      title,
      kinds,
      affected,
      checklist: [...data.checklist, ...buildChecklist(storage, identity.schoolId, added, have)],
    };
  });
}

export function addNote(storage: Storage, identity: Identity, id: string, text: unknown, kind: unknown, nowMs: number) {
  const checked = checkedText(text, CONTINUITY_LOG_TEXT_MAX, 'A log entry');
  if (!checked) throw badInput('Write something for the log.');
  const logKind = kind == null ? 'NOTE' : kind;
  if (!isContinuityLogKind(logKind) || logKind === 'STATUS')
    throw badInput('A log entry is a note, decision or check.');
  const at = new Date(nowMs).toISOString();
  return changeIncident(storage, identity, id, (data, by) => ({
    ...data,
    log: [...data.log, newLogEntry(logKind, checked, by, at)],
  }));
}

export function tickItem(
  storage: Storage,
  identity: Identity,
  args: { id: string; key: string; done: boolean; note?: string | null },
  nowMs: number,
) {
  const note = args.note == null ? undefined : checkedText(args.note, CONTINUITY_ITEM_NOTE_MAX, 'A note');
  const at = new Date(nowMs).toISOString();
  return changeIncident(storage, identity, args.id, (data, by) => {
    if (!data.checklist.some((i) => i.key === args.key)) throw notFound('That checklist item is not on the incident.');
    return {
      ...data,
      checklist: data.checklist.map((item) =>
        item.key !== args.key
          ? item
          : {
              ...item,
              done: args.done,
              doneAt: args.done ? at : null,
              doneByName: args.done ? by : null,
              note: note === undefined ? item.note : note || null,
              changedAt: at,
            },
      ),
    };
  });
}

export function addItem(
  storage: Storage,
  identity: Identity,
  id: string,
  label: unknown,
  phase: unknown,
  nowMs: number,
) {
  const text = checkedText(label, CONTINUITY_ITEM_LABEL_MAX, 'An item');
  if (!text) throw badInput('Write the item.');
  if (!isContinuityPhase(phase)) throw badInput('Choose when the item is done.');
  const at = new Date(nowMs).toISOString();
  return changeIncident(storage, identity, id, (data) => ({
    ...data,
    checklist: [
      ...data.checklist,
      {
        key: `added:${newId()}`,
        label: text,
        phase,
        kind: null,
        link: null,
        done: false,
        doneAt: null,
        doneByName: null,
        note: null,
        changedAt: at,
      },
    ],
  }));
}

/** The log line of a status change. */
export const statusLine = (by: string, status: string) =>
  status === 'CLOSED' ? `${by} closed the incident.` : `${by} marked the incident over; recovery started.`;

export function setStatus(
  storage: Storage,
  identity: Identity,
  args: { id: string; status: string; summary?: string | null },
  nowMs: number,
) {
  if (args.status !== 'RECOVERING' && args.status !== 'CLOSED')
    throw badInput('An incident moves on to recovery or is closed.');
  const summary = checkedText(args.summary, CONTINUITY_SUMMARY_MAX, 'A summary');
  const at = new Date(nowMs).toISOString();
  return changeIncident(storage, identity, args.id, (data, by) => {
    if (args.status === 'RECOVERING' && data.status !== 'ACTIVE') throw badInput('Recovery has already started.');
    const closing = args.status === 'CLOSED';
    if (closing && !(summary || data.summary)) throw badInput('Write a summary before closing the incident.');
    return {
      ...data,
      status: args.status,
      recoveringAt: data.recoveringAt ?? at,
      closedAt: closing ? at : null,
      closedByName: closing ? by : null,
      summary: summary || data.summary || null,
      log: [...data.log, newLogEntry('STATUS', statusLine(by, args.status), by, at)],
    };
  });
}
