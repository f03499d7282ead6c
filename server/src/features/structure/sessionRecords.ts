/**
 * Sessions and terms as stored: a session's terms in its own order, a term as the session screen
 * reads it (its CASS components and holidays spelled out), writing a term's CASS components as
 * records of the term, the terms an education system generates, and removing a term with its
 * components. The session and term operations and the set-up wizard share these.
 */
import type { CassEntry, HolidayEntry } from '@qen/contract';
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { refOf } from '../../sync/references.js';
import type { SchoolSystem } from './sessionRules.js';

export type Data = Record<string, unknown>;

export const SESSION_NOT_FOUND = 'Session not found.';
export const TERM_NOT_FOUND = 'Term not found.';

/** Every live session of a school. */
export const schoolSessions = (storage: Storage, schoolId: string) =>
  storage.listLive({ collection: 'sessions', schoolId, where: [], offset: 0, limit: 10_000 }).items;

export function own(storage: Storage, collection: string, schoolId: string, id: string, missing: string): StoredRecord {
  const record = storage.getRecord(collection, id);
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound(missing);
  return record;
}

export const idsOf = (value: unknown): string[] =>
  Array.isArray(value)
    ? value
        .map((entry) => (entry && typeof entry === 'object' ? (entry as { id?: unknown }).id : entry))
        .filter((id): id is string => typeof id === 'string')
    : [];

/** A session's term ids in its own order. */
export const termIdsOf = (session: Data) => idsOf(session.termIds ?? session.terms);

/** A stored term as the session screen reads it: its CASS components and holidays spelled out. */
export function termView(storage: Storage, term: StoredRecord): Data {
  const cass = idsOf(term.data.cassIds ?? term.data.cass)
    .map((id) => storage.getRecord('cass', id))
    .filter((record): record is StoredRecord => !!record && !record.deleted)
    .map((record) => ({
      id: record.id,
      name: record.data.name ?? null,
      percentage: record.data.percentage ?? null,
      dueDate: record.data.dueDate ?? null,
    }));
  return {
    id: term.id,
    name: term.data.name ?? null,
    start: term.data.start ?? null,
    end: term.data.end ?? null,
    session: { id: refOf(term.data, 'session') },
    cass,
    holidays: Array.isArray(term.data.holidays) ? term.data.holidays : [],
  };
}

/** The live terms of a session, in its order; terms of another session are never listed. */
export function termsOfSession(storage: Storage, sessionId: string, session: Data): StoredRecord[] {
  return termIdsOf(session)
    .map((id) => storage.getRecord('terms', id))
    .filter((term): term is StoredRecord => !!term && !term.deleted && refOf(term.data, 'session') === sessionId);
}

export function put(storage: Storage, collection: string, schoolId: string, data: Data, id = newId()): StoredRecord {
  return storage.saveDocument(collection, id, schoolId, { schoolId, ...data });
}

/** A term's CASS components as records of the term: named ids kept when they are the term's own. */
export function saveCass(storage: Storage, schoolId: string, termId: string, entries: CassEntry[], previous: string[]) {
  const ids = entries.map((entry) => {
    const keep = entry.id && previous.includes(entry.id) ? entry.id : undefined;
    return put(
      storage,
      'cass',
      schoolId,
      { name: String(entry.name).trim(), percentage: Number(entry.percentage), dueDate: entry.dueDate || null, termId },
      keep,
    ).id;
  });
  for (const id of previous.filter((id) => !ids.includes(id))) {
    const record = storage.getRecord('cass', id);
    if (record && !record.deleted) markDeleted(storage, record);
  }
  return ids;
}

export const holidaysOf = (entries: HolidayEntry[] | null | undefined) =>
  (entries ?? []).map((holiday) => ({
    id: holiday.id || newId(),
    title: String(holiday.title).trim(),
    startDate: holiday.startDate,
    endDate: holiday.endDate,
  }));

/** Terms generated from an education system: one per term name, each with the system's CASS components. */
export function generateTerms(
  storage: Storage,
  schoolId: string,
  sessionId: string,
  system: SchoolSystem | null,
  dated?: { index: number; start: string; end: string },
): string[] {
  return (system?.terms ?? []).map((name, index) => {
    const termId = newId();
    const cass = system!.cass.map((cassName, i) => ({ name: cassName, percentage: system!.cassPercentages[i] }));
    const cassIds = saveCass(storage, schoolId, termId, cass, []);
    const dates = dated?.index === index ? { start: dated.start, end: dated.end } : { start: null, end: null };
    put(storage, 'terms', schoolId, { name, sessionId, ...dates, cassIds, holidays: [] }, termId);
    return termId;
  });
}

export function ownSchool(storage: Storage, schoolId: string): StoredRecord {
  return own(storage, 'schools', schoolId, schoolId, 'No school account with that id.');
}

export function removeTerm(storage: Storage, term: StoredRecord) {
  for (const id of idsOf(term.data.cassIds)) {
    const cass = storage.getRecord('cass', id);
    if (cass && !cass.deleted) markDeleted(storage, cass);
  }
  markDeleted(storage, term);
}
