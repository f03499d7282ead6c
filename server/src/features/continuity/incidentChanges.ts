/**
 * Changes to an incident through the operations: the checks of what is given, starting one, and
 * each change to an open incident (details, log, checklist, status), stored with its version raised.
 */
import {
  CONTINUITY_ITEM_LABEL_MAX,
  CONTINUITY_ITEM_NOTE_MAX,
  CONTINUITY_LOG_TEXT_MAX,
  CONTINUITY_SUMMARY_MAX,
  CONTINUITY_TITLE_MAX,
  continuityKindWords,
  isContinuityKind,
  isContinuityLogKind,
  isContinuityPhase,
  type ContinuityKind,
} from '@qen/contract';
import type { Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { buildChecklist } from './continuityChecklist.js';
import {
  INCIDENTS,
  actorName,
  affectedOf,
  incidentRecord,
  listOf,
  texts,
  type Affected,
  type ChecklistItem,
  type IncidentData,
  type LogEntry,
} from './continuityRecords.js';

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
