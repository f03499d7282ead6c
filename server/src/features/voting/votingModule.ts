/**
 * Vote sessions after they are opened (opening is the awards area's `createVoteSession`): the
 * administrator cancels, deletes, disqualifies a nominee and concludes a session by declaring its
 * winner, who then receives the linked award once. `voteSessionTallyUpdated` follows one session's
 * counts live.
 */
import { tallyVotes, votePersonId } from '@qen/contract';
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import type {
  MutationConcludeVoteSessionArgs,
  MutationDeleteVoteSessionArgs,
  MutationDisqualifyNomineeArgs,
  MutationUpdateVoteSessionArgs,
  PersonRefInput,
  SubscriptionVoteSessionTallyUpdatedArgs,
} from '../../graphql/generated/resolvers.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import {
  VOTE_SESSIONS,
  entryFor,
  nomineesOf,
  publishTally,
  statusOf,
  tallyFeed,
  type NomineeEntry,
  type TallyMessage,
} from './ballot.js';
import { voteSessionPushRule } from './pushRule.js';

const typeDefs = `
input UpdateVoteSessionInput {
  id: ID!, status: String, title: String, description: String, duration: VoteDurationInput
}
input DisqualifyNomineeInput { voteSessionId: ID!, nominee: PersonRefInput!, reason: String! }
input ConcludeVoteSessionInput {
  id: ID!, winner: PersonRefInput, createAwardAssignment: Boolean, session: ID, term: ID
}
type VoteSessionDeleteResult { success: Boolean!, message: String, id: ID }
type VoteSessionTally { id: ID!, nominees: [VoteSession_nominees!]! }
extend type Mutation {
  "Cancels a pending session, or changes its title, description or times while it is pending."
  updateVoteSession(input: UpdateVoteSessionInput!): VoteSession!
  "Removes the session with its ballot and votes."
  deleteVoteSession(id: ID!): VoteSessionDeleteResult!
  disqualifyNominee(input: DisqualifyNomineeInput!): VoteSession!
  "Declares the winner: the one named, or with none the one the counts give (a tie is refused)."
  concludeVoteSession(input: ConcludeVoteSessionInput!): VoteSession!
}
extend type Subscription {
  "The live counts of one session, after each vote or disqualification."
  voteSessionTallyUpdated(voteSessionId: ID!): VoteSessionTally
}
`;

// No staff permission runs the school's elections: the administrator alone passes.
const administrator = (ctx: Context) => requirePermission(ctx, []);

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const isTime = (value: unknown) => typeof value === 'string' && !Number.isNaN(Date.parse(value));
const answer = (record: StoredRecord) => ({ ...record.data, id: record.id });

/** A live session of the caller's school, or NOT_FOUND (another school's is not told apart). */
function ownSession(storage: Storage, schoolId: string, id: unknown): StoredRecord {
  const record = typeof id === 'string' ? storage.getRecord(VOTE_SESSIONS, id) : null;
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound('Vote session not found.');
  return record;
}

function pendingSession(storage: Storage, schoolId: string, id: unknown, doing: string): StoredRecord {
  const session = ownSession(storage, schoolId, id);
  if (statusOf(session.data) !== 'PENDING') throw badInput(`Only a pending session can be ${doing}.`);
  return session;
}

const save = (ctx: Context, identity: Identity, session: StoredRecord, data: Record<string, unknown>) =>
  saveDocument(ctx.services, { collection: VOTE_SESSIONS, schoolId: identity.schoolId, id: session.id, data });

function updateVoteSession(_: unknown, { input }: MutationUpdateVoteSessionArgs, ctx: Context) {
  const identity = administrator(ctx);
  const session = pendingSession(ctx.services.storage, identity.schoolId, input.id, 'changed');
  const data = { ...session.data };
  if (input.status != null) {
    if (input.status !== 'CANCELLED')
      throw badInput('A session is concluded through its conclusion, not changed to it.');
    data.status = 'CANCELLED';
  }
  if (input.title != null) {
    if (!text(input.title)) throw badInput('A vote needs a title.');
    data.title = text(input.title);
  }
  if (input.description !== undefined) data.description = text(input.description) || null;
  if (input.duration) {
    const { start, end } = input.duration;
    if (!isTime(start)) throw badInput('A vote needs the time voting opens.');
    if (end && (!isTime(end) || Date.parse(end) <= Date.parse(start)))
      throw badInput('Voting must close after it opens.');
    data.duration = { start, end: end ?? null };
  }
  return answer(save(ctx, identity, session, data));
}

function deleteVoteSession(_: unknown, { id }: MutationDeleteVoteSessionArgs, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => markDeleted(storage, ownSession(storage, schoolId, id)));
  bus.publish({ schoolId, collections: [VOTE_SESSIONS] });
  return { success: true, message: 'Vote session removed', id };
}

function disqualifyNominee(_: unknown, { input }: MutationDisqualifyNomineeArgs, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const session = pendingSession(storage, identity.schoolId, input.voteSessionId, 'changed');
  const reason = text(input.reason);
  if (!reason) throw badInput('Give the reason for disqualifying this nominee.');
  const nominees = nomineesOf(session.data).map((entry) => ({ ...entry }));
  const entry = entryFor(nominees, input.nominee);
  if (!entry) throw badInput('That person is not on the ballot.');
  if (entry.isDisqualified) throw badInput('That nominee is already disqualified.');
  Object.assign(entry, {
    isDisqualified: true,
    isSelected: false,
    disqualifiedReason: reason,
    disqualifiedOn: new Date().toISOString(),
    disqualifiedBy: 'ADMIN',
  });
  const saved = save(ctx, identity, session, { ...session.data, nominees });
  publishTally(storage, saved);
  return answer(saved);
}

/** The winning entry: the one named (on the ballot, not disqualified), else the counts' winner. */
function winningEntry(session: StoredRecord, nominees: NomineeEntry[], named: PersonRefInput | null | undefined) {
  if (named) {
    const entry = entryFor(nominees, named);
    if (!entry) throw badInput('The winner must be on the ballot.');
    if (entry.isDisqualified) throw badInput('A disqualified nominee cannot win.');
    return entry;
  }
  if (String(session.data.decidedBy ?? 'VOTES') !== 'VOTES') throw badInput('Pick the winner of this session.');
  const { winner, tie } = tallyVotes(nominees);
  if (tie) throw badInput('The vote is tied — pick an explicit winner.');
  const entry = winner ? entryFor(nominees, winner) : undefined;
  if (!entry) throw badInput('Every nominee is disqualified: there is no winner.');
  return entry;
}

/** The linked award of a session, when the award still stands in the school. */
function linkedAward(storage: Storage, schoolId: string, session: StoredRecord): StoredRecord | null {
  const link = session.data.voteSessionModel as { id?: unknown; model?: unknown } | null | undefined;
  if (!link || link.model !== 'Award') return null;
  const award = storage.getRecord('awards', refId(link.id) ?? '');
  return award && !award.deleted && award.schoolId === schoolId ? award : null;
}

function concludeVoteSession(_: unknown, { input }: MutationConcludeVoteSessionArgs, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const session = pendingSession(storage, schoolId, input.id, 'concluded');
  const nominees = nomineesOf(session.data).map((entry) => ({ ...entry }));
  const winner = winningEntry(session, nominees, input.winner);
  const winnerId = votePersonId(winner.nominee);
  for (const entry of nominees) entry.isSelected = votePersonId(entry.nominee) === winnerId;
  const reference = { id: winnerId, model: (winner.nominee as { model?: string } | null)?.model ?? 'Student' };
  const sessionId = input.session ?? refId(session.data.session) ?? refId(session.data.sessionId);
  const termId = input.term ?? refId(session.data.term) ?? refId(session.data.termId);
  const award = input.createAwardAssignment ? linkedAward(storage, schoolId, session) : null;
  if (input.createAwardAssignment && !award) throw badInput('This session is not linked to an award of the school.');
  const saved = save(ctx, identity, session, {
    ...session.data,
    nominees,
    status: 'CONCLUDED',
    result: [{ id: newId(), result: reference }],
  });
  if (award && !assignmentExists(storage, schoolId, session.id)) {
    saveDocument(ctx.services, {
      collection: 'award_assignments',
      schoolId,
      data: {
        award: award.id,
        awardee: reference,
        school: schoolId,
        session: sessionId ?? null,
        term: termId ?? null,
        reason: `Winner of “${String(session.data.title ?? '')}”`,
        voteSession: session.id,
      },
    });
  }
  return answer(saved);
}

/** Whether the session's winner already received its award (a conclusion gives it once). */
function assignmentExists(storage: Storage, schoolId: string, voteSessionId: string): boolean {
  return storage
    .listLive({ collection: 'award_assignments', schoolId, where: [], offset: 0, limit: Number.MAX_SAFE_INTEGER })
    .items.some((item) => item.data.voteSession === voteSessionId);
}

/** Follows one session of the caller's school: the administrator only. */
function followTally(_: unknown, { voteSessionId }: SubscriptionVoteSessionTallyUpdatedArgs, ctx: Context) {
  const { schoolId } = administrator(ctx);
  ownSession(ctx.services.storage, schoolId, voteSessionId);
  return tallyFeed(ctx.services.storage).subscribe(voteSessionId);
}

export function votingModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Mutation: { updateVoteSession, deleteVoteSession, disqualifyNominee, concludeVoteSession },
      Subscription: {
        voteSessionTallyUpdated: { subscribe: followTally, resolve: (message: TallyMessage) => message },
      },
    },
    pushRules: { vote_sessions: voteSessionPushRule },
  };
}
