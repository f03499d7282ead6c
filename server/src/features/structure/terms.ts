/**
 * The administrator's term operations: `createTerm` (appended to its session's order),
 * `termUpdate` (CASS components and holidays checked by the contract's term rules) and
 * `deleteTerm` (with its components, the session's current term kept on the same term).
 */
import { currentTermAfterRemoval, termEntryProblem, type TermEntry } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refOf } from '../../sync/references.js';
import {
  type Data,
  SESSION_NOT_FOUND,
  TERM_NOT_FOUND,
  own,
  idsOf,
  termIdsOf,
  termView,
  put,
  saveCass,
  holidaysOf,
  removeTerm,
} from './sessionRecords.js';

/** Checks a term's input and the session it names; answers that session. */
function checkedTermInput(storage: Storage, schoolId: string, input: Data & TermEntry): StoredRecord {
  const session = own(storage, 'sessions', schoolId, String(input.session), SESSION_NOT_FOUND);
  const problem = termEntryProblem(input);
  if (problem) throw badInput(problem);
  return session;
}

export function createTerm(_: unknown, { input }: { input: Data & TermEntry }, ctx: Context) {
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

export function termUpdate(_: unknown, { input }: { input: Data & TermEntry }, ctx: Context) {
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

export function deleteTerm(_: unknown, { id }: { id: string }, ctx: Context) {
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
