/**
 * The administrator's session operations: the schema of sessions and terms, `createSession`
 * (terms generated from the school's education system, or from a new one that replaces it),
 * `sessionUpdate` (one active session a school), `deleteSession`, `Session.terms` wherever a
 * session is read, and the push rule of offline session changes. Terms are in `terms.ts`.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { refOf } from '../../sync/references.js';
import { readSystem, sessionYearProblem, type SchoolSystem } from './sessionRules.js';
import {
  type Data,
  SESSION_NOT_FOUND,
  schoolSessions,
  own,
  termView,
  termsOfSession,
  put,
  generateTerms,
  ownSchool,
  removeTerm,
} from './sessionRecords.js';
import { createTerm, termUpdate, deleteTerm } from './terms.js';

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
extend type Mutation {
  createSession(input: CreateSessionInput!): Session!
  sessionUpdate(input: UpdateSessionInput!): Session!
  deleteSession(id: ID!): StructureDeleteResult!
  createTerm(input: CreateTermInput!): ManagedTerm!
  termUpdate(input: UpdateTermInput!): ManagedTerm!
  deleteTerm(id: ID!): StructureDeleteResult!
}
`;

/** `Session.terms`: the terms spelled out, wherever a session is read (the list, the pulls, the answers). */
function sessionTermsResolver(source: Data, _args: unknown, ctx: Context): Data[] | null {
  if (!source || source._deleted || typeof source.id !== 'string') return null;
  const { storage } = ctx.services;
  return termsOfSession(storage, source.id, source).map((term) => termView(storage, term));
}

const sessionAnswer = (record: StoredRecord): Data => ({ ...record.data, id: record.id, schoolId: record.schoolId });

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
