/**
 * The rules of the voting screen that need no screen: turning a server session into the stored one,
 * what the detail shows, and what may be done offline (no disqualification once voting started, no
 * conclusion before a closing time that has passed, no tie without a picked winner).
 */
import { heldPerson, tallyVotes, votePersonId } from '@qen/contract';
import { withoutTypenames } from '@/features/awards';

export { tallyVotes, votePersonId };

export interface PersonRef {
  id: string;
  model: string;
}

export interface NomineeEntry {
  id?: string;
  /** The person: a reference {id, model}, an id, or a person object the server put in its place. */
  nominee: unknown;
  isSelected?: boolean | number | null;
  isDisqualified?: boolean | number | null;
  disqualifiedReason?: string | null;
  disqualifiedOn?: string | null;
  disqualifiedBy?: unknown;
  voteCount?: number | null;
}

export interface VoteSession {
  id: string;
  schoolId: string;
  sessionId: string | null;
  termId: string | null;
  title: string;
  description: string | null;
  status: string;
  decidedBy: string;
  initiatedBy?: string | null;
  remarks: string | null;
  applicableTo: string[];
  duration: { start: string; end: string | null } | null;
  voteSessionModel: { id: string; model: string } | null;
  nominees: NomineeEntry[];
  result: Array<{ id?: string; result: unknown }>;
  voteRecords: unknown[];
  updatedAt: string;
  isDirty?: number | boolean | null;
}

/** The voters and nominees a session may be for. */
export const VOTER_ROLES: ReadonlyArray<[string, string]> = [
  ['STUDENT', 'Students'],
  ['TEACHER', 'Teachers'],
  ['NON_TEACHING_STAFF', 'Non-teaching staff'],
  ['ALL_STAFF', 'All staff'],
];

export const DECIDERS: ReadonlyArray<[string, string]> = [
  ['VOTES', 'Votes'],
  ['ADMIN', 'Admin'],
  ['TEACHER', 'Teacher'],
  ['SYSTEM', 'System'],
];

export const STATUS_FILTERS: ReadonlyArray<[string, string]> = [
  ['ALL', 'All'],
  ['PENDING', 'Pending'],
  ['CONCLUDED', 'Concluded'],
  ['CANCELLED', 'Cancelled'],
];

/** An offline rule a change broke; its message is what the user is told. */
export class VotingRuleError extends Error {
  constructor(
    readonly code: 'VOTING_STARTED' | 'WINDOW_OPEN' | 'TIED' | 'NOT_ON_BALLOT',
    message: string,
  ) {
    super(message);
    this.name = 'VotingRuleError';
  }
}

export const isSet = (value: unknown) => value === true || value === 1;
const refId = (value: unknown): string | null => votePersonId(value);

/** The server's session as the local store keeps it. */
export function voteSessionFromServer(server: Record<string, unknown>, schoolId: string): VoteSession {
  const s = withoutTypenames(server);
  const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);
  return {
    id: String(s.id),
    schoolId: refId(s.school) ?? refId(s.schoolId) ?? schoolId,
    sessionId: refId(s.session) ?? refId(s.sessionId),
    termId: refId(s.term) ?? refId(s.termId),
    title: String(s.title ?? ''),
    description: (s.description as string | null | undefined) ?? null,
    status: String(s.status ?? 'PENDING'),
    decidedBy: String(s.decidedBy ?? 'VOTES'),
    initiatedBy: (s.initiatedBy as string | undefined) ?? 'ADMIN',
    remarks: (s.remarks as string | null | undefined) ?? null,
    applicableTo: list<string>(s.applicableTo),
    duration: (s.duration as VoteSession['duration']) ?? null,
    voteSessionModel: (s.voteSessionModel as VoteSession['voteSessionModel']) ?? null,
    nominees: list<NomineeEntry>(s.nominees),
    result: list<VoteSession['result'][number]>(s.result),
    voteRecords: list(s.voteRecords),
    updatedAt: (s.updatedAt as string | undefined) || new Date().toISOString(),
  };
}

/** The model of a nominee's reference; an id alone is taken for a student. */
export const modelOf = (ref: unknown) =>
  ref && typeof ref === 'object' && typeof (ref as { model?: unknown }).model === 'string'
    ? String((ref as { model: string }).model)
    : 'Student';

/** A nominee's reference as a mutation sends it. */
export const personRefOf = (ref: unknown): PersonRef => ({ id: refId(ref) ?? '', model: modelOf(ref) });

export const countOf = (entry: NomineeEntry) => Number(entry.voteCount ?? 0) || 0;
export const totalVotes = (nominees: readonly NomineeEntry[]) => nominees.reduce((sum, n) => sum + countOf(n), 0);
export const isLinked = (session: VoteSession) => session.voteSessionModel?.model === 'Award';

/** Voting has started once a ballot is cast or any nominee holds votes. */
export const votingStarted = (session: Pick<VoteSession, 'voteRecords' | 'nominees'>) =>
  (session.voteRecords?.length ?? 0) > 0 || session.nominees.some((n) => countOf(n) > 0);

const closed = (session: VoteSession, now: number) => {
  const end = session.duration?.end;
  return !!end && Date.parse(end) <= now;
};

/** Whether the top nominees of a session decided by votes are level. */
export const isTied = (session: VoteSession) => session.decidedBy === 'VOTES' && tallyVotes(session.nominees).tie;

/**
 * The hint that keeps "Conclude & Declare Winner" disabled, or null when the session may be
 * concluded now. `picked` is the id of the winner chosen in the detail, or empty.
 */
export function conclusionHint(session: VoteSession, picked: string, online: boolean, now = Date.now()): string | null {
  if (session.status !== 'PENDING') return 'Session is not pending';
  const byVotes = session.decidedBy === 'VOTES';
  if (byVotes && isTied(session) && !picked) return 'The vote is tied — pick a winner below';
  if (byVotes || picked) {
    return online || closed(session, now) ? null : 'Offline conclusion is only allowed after the voting window closes';
  }
  return 'Pick a winner below';
}

/** The session with one nominee disqualified offline; refused once voting has started. */
export function disqualifiedOffline(
  session: VoteSession,
  nomineeId: string,
  reason: string,
  now = new Date(),
): VoteSession {
  if (votingStarted(session))
    throw new VotingRuleError('VOTING_STARTED', 'Voting has started — go online to disqualify a nominee');
  return {
    ...session,
    nominees: session.nominees.map((entry) =>
      refId(entry.nominee) === nomineeId
        ? {
            ...entry,
            isDisqualified: true,
            disqualifiedReason: reason.trim(),
            disqualifiedOn: now.toISOString(),
            disqualifiedBy: 'ADMIN',
          }
        : entry,
    ),
  };
}

/**
 * The session concluded offline, with its winner: the picked one, else the counts' winner. Refused
 * without a closing time that has passed, and on a tie without a pick.
 */
export function concludedOffline(
  session: VoteSession,
  picked: string,
  now = Date.now(),
): { session: VoteSession; winner: PersonRef } {
  if (!closed(session, now))
    throw new VotingRuleError('WINDOW_OPEN', 'Offline conclusion is only allowed after voting closes');
  const pickedEntry = picked ? session.nominees.find((n) => refId(n.nominee) === picked) : undefined;
  if (picked && !pickedEntry) throw new VotingRuleError('NOT_ON_BALLOT', 'The winner must be on the ballot');
  const winnerRef = pickedEntry ? pickedEntry.nominee : tallyVotes(session.nominees).winner;
  if (!winnerRef) throw new VotingRuleError('TIED', 'The vote is tied — pick an explicit winner');
  const winner = personRefOf(winnerRef);
  return {
    winner,
    session: {
      ...session,
      status: 'CONCLUDED',
      nominees: session.nominees.map((entry) => ({ ...entry, isSelected: refId(entry.nominee) === winner.id })),
      result: [{ result: winner }],
      updatedAt: new Date(now).toISOString(),
    },
  };
}

/** The declared winner's id: the nominee marked selected, else the result's. */
export function winnerIdOf(session: VoteSession): string | null {
  if (session.status !== 'CONCLUDED') return null;
  const selected = session.nominees.find((n) => isSet(n.isSelected));
  return refId(selected?.nominee) ?? refId(session.result[0]?.result);
}

/** The counts of a live tally message in place of the open session's, its other nominee fields kept. */
export function withLiveCounts(session: VoteSession, live: readonly NomineeEntry[]): VoteSession {
  const storedById = new Map(session.nominees.map((n) => [n.id ?? refId(n.nominee), n]));
  return {
    ...session,
    nominees: live.map((entry) => ({ ...(storedById.get(entry.id ?? refId(entry.nominee)) ?? {}), ...entry })),
  };
}

/** Sessions of the chosen status ("ALL" for all) matching the search, newest change first. */
export function visibleSessions(sessions: readonly VoteSession[], status: string, search: string): VoteSession[] {
  const needle = search.trim().toLowerCase();
  return sessions
    .filter((s) => !(s as { isDeleted?: unknown }).isDeleted)
    .filter((s) => status === 'ALL' || s.status === status)
    .filter((s) => !needle || `${s.title} ${s.description ?? ''}`.toLowerCase().includes(needle))
    .sort((a, b) => String(b.updatedAt).localeCompare(String(a.updatedAt)));
}

export const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** A time as the screen shows it, or "—". */
export function whenText(value: string | null | undefined): string {
  if (!value) return '—';
  const time = new Date(value);
  if (Number.isNaN(time.getTime())) return '—';
  return time.toLocaleString(undefined, { month: 'short', day: 'numeric', hour: '2-digit', minute: '2-digit' });
}

/** A bar's width in percent of the session's highest count. */
export const barWidth = (count: number, highest: number) => Math.round((count / Math.max(1, highest)) * 100);

export interface NamedPerson {
  firstName: string;
  lastName: string;
  image: string | null;
}

/** A nominee's name: from the local tables, else a person object held in the reference, else "Unknown". */
export function nomineeName(ref: unknown, people: ReadonlyMap<string, NamedPerson>): string {
  const id = refId(ref);
  const known = id ? people.get(id) : undefined;
  // The person object may stand in the reference's id, or be the reference itself.
  const held =
    heldPerson(ref) ?? (ref && typeof ref === 'object' ? (ref as { firstName?: unknown; lastName?: unknown }) : null);
  const parts = known
    ? [known.firstName, known.lastName]
    : held && (typeof held.firstName === 'string' || typeof held.lastName === 'string')
      ? [held.firstName, held.lastName]
      : [];
  return parts.filter((p) => typeof p === 'string' && p).join(' ') || 'Unknown';
}
