import {
  currentTermAfterRemoval,
  termEntryProblem,
  type CassEntry,
  type HolidayEntry,
  type TermEntry,
} from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { refOf } from '../../sync/references.js';
import { readSystem, sessionYearProblem, type SchoolSystem } from './sessionRules.js';

export const sessionTypeDefs = `
input SessionCassInput { id: ID, name: String, percentage: Float, dueDate: String }
input SessionHolidayInput { id: ID, title: String, startDate: String, endDate: String }
"The school is the caller's; \`school\` is ignored. With \`system\`, the school's education system is replaced."
input CreateSessionInput { school: ID, year: Int!, description: String, system: JSON }
input UpdateSessionInput { id: ID!, description: String, currentTerm: Int, isActive: Boolean, year: Int }
input CreateTermInput {
  session: ID!
  name: String
  start: String
  end: String
  cass: [SessionCassInput!]
  holidays: [SessionHolidayInput!]
}
input UpdateTermInput {
  id: ID!
  session: ID!
  name: String
  start: String
  end: String
  cass: [SessionCassInput!]
  holidays: [SessionHolidayInput!]
}
type StructureDeleteResult { success: Boolean!, message: String, id: ID }
type ManagedTermSession { id: ID }
type ManagedTermCass { id: ID, name: String, percentage: Float, dueDate: String }
type ManagedTermHoliday { id: ID, title: String, startDate: String, endDate: String }
type ManagedTerm {
  id: ID
  name: String
  start: String
  end: String
  session: ManagedTermSession
  cass: [ManagedTermCass]
  holidays: [ManagedTermHoliday]
}
input SessionSetupSessionInput { year: Int, currentTerm: Int, school: ID }
input SessionSetupTermInput { start: String, end: String, name: String }
"Authorised by the bearer token alone: a \`school\` copy that carries a password is refused."
input SessionSetup { id: ID, session: SessionSetupSessionInput!, system: JSON!, term: SessionSetupTermInput!, school: JSON }
type SessionSetupFlags {
  basicSetupCompleted: Boolean
  systemConfigurationSet: Boolean
  feesStructureSet: Boolean
  profileCompleted: Boolean
  reportPreferencesSet: Boolean
  sessionSetupCompleted: Boolean
  attendanceSettingsSet: Boolean
}
type SessionSetupSection { id: ID, section: String }
type SessionSetupClass { id: ID, name: String, class: Int, sections: [SessionSetupSection] }
type SessionSetupCategory { name: String, classes: [String] }
type SessionSetupSystem {
  system: String
  terms: [String]
  cass: [String]
  cassPercentages: [Float]
  categories: [SessionSetupCategory]
  classes: [String]
}
type SessionSetupTerm { id: ID, name: String, start: String, end: String }
type SessionSetupSession { id: ID, year: Int, currentTerm: Int, terms: [SessionSetupTerm] }
type SessionSetupSubject { id: ID, name: String }
type SessionSetupResult {
  id: ID
  accountSetup: SessionSetupFlags
  classes: [SessionSetupClass]
  educationSystem: SessionSetupSystem
  session: SessionSetupSession
  subjects: [SessionSetupSubject]
}
extend type Mutation {
  createSession(input: CreateSessionInput!): Session!
  sessionUpdate(input: UpdateSessionInput!): Session!
  deleteSession(id: ID!): StructureDeleteResult!
  createTerm(input: CreateTermInput!): ManagedTerm!
  termUpdate(input: UpdateTermInput!): ManagedTerm!
  deleteTerm(id: ID!): StructureDeleteResult!
  sessionSetup(input: SessionSetup!): SessionSetupResult
}
`;

type Data = Record<string, unknown>;

const SESSION_NOT_FOUND = 'Session not found.';
const TERM_NOT_FOUND = 'Term not found.';
/** The subjects a school set up by the wizard starts with; it adds its own later. */
export const STARTER_SUBJECTS: ReadonlyArray<[string, 'CORE' | 'ELECTIVE', string]> = [
  ['Mathematics', 'CORE', 'GENERAL'],
  ['English Language', 'CORE', 'GENERAL'],
  ['Basic Science', 'CORE', 'SCIENCE'],
  ['Social Studies', 'CORE', 'ARTS'],
  ['Civic Education', 'CORE', 'ARTS'],
  ['Computer Studies', 'ELECTIVE', 'SCIENCE'],
  ['Creative Arts', 'ELECTIVE', 'ARTS'],
  ['Physical and Health Education', 'ELECTIVE', 'GENERAL'],
];

/** Every live session of a school. */
const schoolSessions = (storage: Storage, schoolId: string) =>
  storage.listLive({ collection: 'sessions', schoolId, where: [], offset: 0, limit: 10_000 }).items;

export function own(storage: Storage, collection: string, schoolId: string, id: string, missing: string): StoredRecord {
  const record = storage.getRecord(collection, id);
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound(missing);
  return record;
}

const idsOf = (value: unknown): string[] =>
  Array.isArray(value)
    ? value
        .map((entry) => (entry && typeof entry === 'object' ? (entry as { id?: unknown }).id : entry))
        .filter((id): id is string => typeof id === 'string')
    : [];

/** A session's term ids in its own order. */
const termIdsOf = (session: Data) => idsOf(session.termIds ?? session.terms);

/** A stored term as the session screen reads it: its CASS components and holidays spelled out. */
function termView(storage: Storage, term: StoredRecord): Data {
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
function termsOfSession(storage: Storage, sessionId: string, session: Data): StoredRecord[] {
  return termIdsOf(session)
    .map((id) => storage.getRecord('terms', id))
    .filter((term): term is StoredRecord => !!term && !term.deleted && refOf(term.data, 'session') === sessionId);
}

/** `Session.terms`: the terms spelled out, wherever a session is read (the list, the pulls, the answers). */
function sessionTermsResolver(source: Data, _args: unknown, ctx: Context): Data[] | null {
  if (!source || source._deleted || typeof source.id !== 'string') return null;
  const { storage } = ctx.services;
  return termsOfSession(storage, source.id, source).map((term) => termView(storage, term));
}

const sessionAnswer = (record: StoredRecord): Data => ({ ...record.data, id: record.id, schoolId: record.schoolId });

export function put(storage: Storage, collection: string, schoolId: string, data: Data, id = newId()): StoredRecord {
  return storage.saveDocument(collection, id, schoolId, { schoolId, ...data });
}

/** A term's CASS components as records of the term: named ids kept when they are the term's own. */
function saveCass(storage: Storage, schoolId: string, termId: string, entries: CassEntry[], previous: string[]) {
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

const holidaysOf = (entries: HolidayEntry[] | null | undefined) =>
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

function systemOf(value: unknown): SchoolSystem | null {
  const system = readSystem(value);
  return typeof system === 'string' ? null : system;
}

function createSession(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const yearProblem = sessionYearProblem(input.year);
  if (yearProblem) throw badInput(yearProblem);
  const year = input.year as number;
  const chosen = input.system == null ? null : readSystem(input.system);
  if (typeof chosen === 'string') throw badInput(chosen);
  const description =
    typeof input.description === 'string' && input.description.trim()
      ? input.description.trim()
      : `${year}/${year + 1} Academic Session`;
  const saved = storage.transaction(() => {
    const school = ownSchool(storage, schoolId);
    const system = chosen ?? systemOf(school.data.educationSystem);
    // The school's first session is its active one; later ones wait to be made active.
    const first = schoolSessions(storage, schoolId).length === 0;
    const sessionId = newId();
    const termIds = generateTerms(storage, schoolId, sessionId, system);
    const session = put(
      storage,
      'sessions',
      schoolId,
      { year, description, isActive: first, currentTerm: 0, noOfTerms: termIds.length, termIds },
      sessionId,
    );
    if (chosen || first) {
      storage.saveDocument('schools', schoolId, schoolId, {
        ...school.data,
        ...(chosen ? { educationSystem: chosen } : {}),
        ...(first ? { session: sessionId } : {}),
      });
    }
    return session;
  });
  bus.publish({ schoolId, collections: ['sessions', 'terms', 'cass', 'schools'] });
  return sessionAnswer(saved);
}

function sessionUpdate(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const saved = storage.transaction(() => {
    const session = own(storage, 'sessions', schoolId, String(input.id), SESSION_NOT_FOUND);
    const next: Data = { ...session.data };
    if (input.year != null) {
      const problem = sessionYearProblem(input.year);
      if (problem) throw badInput(problem);
      next.year = input.year;
    }
    if (input.description != null) next.description = String(input.description);
    if (input.currentTerm != null) {
      const terms = termsOfSession(storage, session.id, session.data).length;
      const index = input.currentTerm as number;
      if (index < 0 || index >= Math.max(terms, 1))
        throw badInput("The current term must be one of the session's terms.");
      next.currentTerm = index;
    }
    if (input.isActive != null) next.isActive = input.isActive;
    const school = ownSchool(storage, schoolId);
    if (next.isActive === true) {
      // One active session a school: this one takes over from any other.
      for (const other of schoolSessions(storage, schoolId)) {
        if (other.id !== session.id && other.data.isActive === true) {
          storage.saveDocument('sessions', other.id, schoolId, { ...other.data, isActive: false });
        }
      }
      storage.saveDocument('schools', schoolId, schoolId, { ...school.data, session: session.id });
    } else if (refOf(school.data, 'session') === session.id) {
      storage.saveDocument('schools', schoolId, schoolId, { ...school.data, session: null });
    }
    return storage.saveDocument('sessions', session.id, schoolId, next);
  });
  bus.publish({ schoolId, collections: ['sessions', 'schools'] });
  return sessionAnswer(saved);
}

function deleteSession(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const session = own(storage, 'sessions', schoolId, id, SESSION_NOT_FOUND);
    for (const term of termsOfSession(storage, session.id, session.data)) removeTerm(storage, term);
    markDeleted(storage, session);
    const school = ownSchool(storage, schoolId);
    if (refOf(school.data, 'session') === session.id) {
      storage.saveDocument('schools', schoolId, schoolId, { ...school.data, session: null });
    }
  });
  bus.publish({ schoolId, collections: ['sessions', 'terms', 'cass', 'schools'] });
  return { success: true, message: 'Session deleted', id };
}

function removeTerm(storage: Storage, term: StoredRecord) {
  for (const id of idsOf(term.data.cassIds)) {
    const cass = storage.getRecord('cass', id);
    if (cass && !cass.deleted) markDeleted(storage, cass);
  }
  markDeleted(storage, term);
}

/** Checks a term's input and the session it names; answers that session. */
function checkedTermInput(storage: Storage, schoolId: string, input: Data & TermEntry): StoredRecord {
  const session = own(storage, 'sessions', schoolId, String(input.session), SESSION_NOT_FOUND);
  const problem = termEntryProblem(input);
  if (problem) throw badInput(problem);
  return session;
}

function createTerm(_: unknown, { input }: { input: Data & TermEntry }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const saved = storage.transaction(() => {
    const session = checkedTermInput(storage, schoolId, input);
    const termId = newId();
    const cassIds = saveCass(storage, schoolId, termId, input.cass ?? [], []);
    const term = put(
      storage,
      'terms',
      schoolId,
      {
        name: input.name ?? '',
        sessionId: session.id,
        start: input.start ?? null,
        end: input.end ?? null,
        cassIds,
        holidays: holidaysOf(input.holidays),
      },
      termId,
    );
    const termIds = [...termIdsOf(session.data), termId];
    storage.saveDocument('sessions', session.id, schoolId, {
      ...session.data,
      termIds,
      noOfTerms: termIds.length,
    });
    return term;
  });
  bus.publish({ schoolId, collections: ['sessions', 'terms', 'cass'] });
  return termView(storage, saved);
}

function termUpdate(_: unknown, { input }: { input: Data & TermEntry }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const saved = storage.transaction(() => {
    const session = checkedTermInput(storage, schoolId, input);
    const term = own(storage, 'terms', schoolId, String(input.id), TERM_NOT_FOUND);
    if (refOf(term.data, 'session') !== session.id) throw notFound(TERM_NOT_FOUND);
    const cassIds = saveCass(storage, schoolId, term.id, input.cass ?? [], idsOf(term.data.cassIds));
    return storage.saveDocument('terms', term.id, schoolId, {
      ...term.data,
      name: input.name ?? term.data.name ?? '',
      start: input.start ?? null,
      end: input.end ?? null,
      cassIds,
      holidays: holidaysOf(input.holidays),
    });
  });
  bus.publish({ schoolId, collections: ['terms', 'cass'] });
  return termView(storage, saved);
}

function deleteTerm(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const term = own(storage, 'terms', schoolId, id, TERM_NOT_FOUND);
    removeTerm(storage, term);
    const sessionId = refOf(term.data, 'session');
    const session = sessionId ? storage.getRecord('sessions', sessionId) : null;
    if (!session || session.deleted) return;
    const termIds = termIdsOf(session.data);
    const at = termIds.indexOf(term.id);
    if (at < 0) return;
    const remaining = termIds.filter((termId) => termId !== term.id);
    const currentTerm = currentTermAfterRemoval(Number(session.data.currentTerm ?? 0), at, remaining.length);
    storage.saveDocument('sessions', session.id, schoolId, {
      ...session.data,
      termIds: remaining,
      noOfTerms: remaining.length,
      currentTerm,
    });
  });
  bus.publish({ schoolId, collections: ['sessions', 'terms', 'cass'] });
  return { success: true, message: 'Term deleted', id };
}

/** The one check of a pushed session: the year, and one active session a school. */
export const SESSION_PUSH_RULE: PushRule = {
  fields: { teacher: { writable: [] }, 'non-teaching-staff': { writable: [] } },
  validate: ({ identity, operation, stored, record, storage }) => {
    if (operation === 'delete') return null;
    const problem = record.year == null ? null : sessionYearProblem(record.year);
    if (problem) return problem;
    if (record.isActive !== true) return null;
    const others = schoolSessions(storage, identity.schoolId).filter(
      (other) => other.id !== stored?.id && other.data.isActive === true,
    );
    return others.length > 0 ? 'Another session is active: make this one active in Session Management.' : null;
  },
};

export const sessionResolvers = {
  Mutation: { createSession, sessionUpdate, deleteSession, createTerm, termUpdate, deleteTerm },
  Session: { terms: sessionTermsResolver },
};
