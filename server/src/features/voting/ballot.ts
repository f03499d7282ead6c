/**
 * A vote session's ballot as the server keeps it: its nominee entries, the votes cast, and the live
 * feed of its counts. Votes come from the school's members through the school server, outside the
 * desktop app; the test controls cast one the way that path would (`castVote`).
 */
import { votePersonId } from '@qen/contract';
import type { Services } from '../../graphql/context.js';
import { KeyedPubSub } from '../../graphql/pubsub.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { saveDocument } from '../../sync/saveDocument.js';

export const VOTE_SESSIONS = 'vote_sessions';

export interface NomineeEntry {
  id?: string;
  nominee?: unknown;
  isSelected?: boolean;
  isDisqualified?: boolean;
  disqualifiedReason?: string | null;
  disqualifiedOn?: string | null;
  disqualifiedBy?: unknown;
  voteCount?: number;
  [key: string]: unknown;
}

/** What a tally message carries: the session and its nominees' live counts. */
export interface TallyMessage {
  id: string;
  nominees: Array<Pick<NomineeEntry, 'id' | 'nominee' | 'voteCount' | 'isDisqualified'>>;
}

export const nomineesOf = (data: Record<string, unknown>): NomineeEntry[] =>
  Array.isArray(data.nominees) ? (data.nominees as NomineeEntry[]).filter((n) => n && typeof n === 'object') : [];

export const voteRecordsOf = (data: Record<string, unknown>): Array<Record<string, unknown>> =>
  Array.isArray(data.voteRecords) ? (data.voteRecords as Array<Record<string, unknown>>) : [];

export const statusOf = (data: Record<string, unknown>) => String(data.status ?? 'PENDING');

/** The ballot entry of a person (by the person's id), or undefined when they are not on the ballot. */
export const entryFor = (nominees: readonly NomineeEntry[], person: unknown) => {
  const id = votePersonId(person);
  return id ? nominees.find((entry) => votePersonId(entry.nominee) === id) : undefined;
};

/** Voting has started once a ballot is cast or any nominee holds votes. */
export const votingStarted = (data: Record<string, unknown>) =>
  voteRecordsOf(data).length > 0 || nomineesOf(data).some((entry) => Number(entry.voteCount ?? 0) > 0);

const feeds = new WeakMap<Storage, KeyedPubSub<TallyMessage>>();

/** The live counts of every session of this server, keyed by session id. */
export function tallyFeed(storage: Storage): KeyedPubSub<TallyMessage> {
  let feed = feeds.get(storage);
  if (!feed) {
    feed = new KeyedPubSub<TallyMessage>();
    feeds.set(storage, feed);
  }
  return feed;
}

/** Tells the followers of a session its current counts. */
export function publishTally(storage: Storage, session: StoredRecord): void {
  tallyFeed(storage).publish(session.id, {
    id: session.id,
    nominees: nomineesOf(session.data).map(({ id, nominee, voteCount, isDisqualified }) => ({
      id,
      nominee,
      voteCount: Number(voteCount ?? 0) || 0,
      isDisqualified: Boolean(isDisqualified),
    })),
  });
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * Casts one vote `{ voteSessionId, nominee, voter?, comment? }` (nominee: the person's id or {id}) as the
 * school server records a member's ballot: a vote record added, the nominee's count raised, the session
 * restamped (so a copy pulled before this vote is stale) and the new counts published. Answers the
 * nominee's count, or why nothing was recorded.
 */
export function castVote(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  body: unknown,
): { voteCount: number; updatedAt: string } | { error: string } {
  if (!isObject(body) || typeof body.voteSessionId !== 'string') return { error: 'Send { voteSessionId, nominee }.' };
  const { storage } = services;
  const session = storage.getRecord(VOTE_SESSIONS, body.voteSessionId);
  if (!session || session.deleted || !session.schoolId) return { error: 'Vote session not found.' };
  if (statusOf(session.data) !== 'PENDING') return { error: 'Voting has ended for this session.' };
  const nominees = nomineesOf(session.data).map((entry) => ({ ...entry }));
  const entry = entryFor(nominees, body.nominee);
  if (!entry) return { error: 'That person is not on the ballot.' };
  if (entry.isDisqualified) return { error: 'That nominee was disqualified.' };
  entry.voteCount = (Number(entry.voteCount ?? 0) || 0) + 1;
  const record = {
    id: newId(),
    voter: body.voter ?? null,
    nominee: entry.nominee,
    votedOn: new Date().toISOString(),
    comment: typeof body.comment === 'string' ? body.comment : null,
    isPending: false,
    isRejected: false,
  };
  const saved = saveDocument(services, {
    collection: VOTE_SESSIONS,
    schoolId: session.schoolId,
    id: session.id,
    data: { ...session.data, nominees, voteRecords: [...voteRecordsOf(session.data), record] },
  });
  publishTally(storage, saved);
  return { voteCount: entry.voteCount, updatedAt: String(saved.data.updatedAt) };
}
