/**
 * What the administrator's computer may push of a vote session made or changed offline. The ballot's
 * votes belong to the server: a pushed record never replaces the vote records or a nominee's count,
 * whatever it carries. Every vote restamps the session, so a change made on a copy pulled before the
 * last vote comes back as CONFLICT like any stale push, and no ballot is lost to a stale tally.
 */
import { votePersonId } from '@qen/contract';
import type { PushRule } from '../../sync/pushRules.js';
import { newId } from '../../storage/ids.js';
import { nomineesOf, statusOf, votingStarted, voteRecordsOf, type NomineeEntry } from './ballot.js';

/** What an administrator may send of a session; the counts and vote records in it are read as the server's. */
export const VOTE_SESSION_PUSHED = [
  'title',
  'description',
  'applicableTo',
  'session',
  'sessionId',
  'term',
  'termId',
  'nominees',
  'duration',
  'voteSessionModel',
  'status',
  'decidedBy',
  'initiatedBy',
  'remarks',
  'result',
  'voteRecords',
];

const DECIDERS = new Set(['VOTES', 'ADMIN', 'TEACHER', 'SYSTEM']);
const STATUSES = new Set(['PENDING', 'CONCLUDED', 'CANCELLED']);

type Data = Record<string, unknown>;

/**
 * The ballot to store: the pushed entries with the server's counts and disqualifications kept. Answers
 * why the pushed ballot may not be taken instead, when it changes who stands after voting started or
 * disqualifies someone then, or without a reason.
 */
function mergedBallot(pushed: NomineeEntry[], stored: NomineeEntry[], started: boolean): NomineeEntry[] | string {
  const matched = new Set<NomineeEntry>();
  const merged: NomineeEntry[] = [];
  for (const entry of pushed) {
    const personId = votePersonId(entry.nominee);
    const before =
      stored.find((s) => entry.id && s.id === entry.id) ?? stored.find((s) => votePersonId(s.nominee) === personId);
    if (!personId) return 'Each nominee must name a person.';
    if (!before && started) return 'The ballot cannot change once voting has started.';
    if (before) matched.add(before);
    const kept: NomineeEntry = {
      ...entry,
      id: before?.id ?? (typeof entry.id === 'string' && entry.id ? entry.id : newId()),
      nominee: before?.nominee ?? entry.nominee,
      voteCount: Number(before?.voteCount ?? 0) || 0,
      isSelected: Boolean(before?.isSelected),
    };
    if (before?.isDisqualified) {
      Object.assign(kept, {
        isDisqualified: true,
        disqualifiedReason: before.disqualifiedReason ?? null,
        disqualifiedOn: before.disqualifiedOn ?? null,
        disqualifiedBy: before.disqualifiedBy ?? null,
      });
    } else if (entry.isDisqualified) {
      if (started) return 'Voting has started — go online to disqualify a nominee.';
      if (!String(entry.disqualifiedReason ?? '').trim()) return 'A disqualification needs a reason.';
      Object.assign(kept, { isDisqualified: true, disqualifiedBy: 'ADMIN' });
    } else {
      Object.assign(kept, { isDisqualified: false });
    }
    merged.push(kept);
  }
  if (started && stored.some((entry) => !matched.has(entry)))
    return 'The ballot cannot change once voting has started.';
  return merged;
}

/**
 * Checks a pushed conclusion and puts it in the stored shape: the session's closing time has passed,
 * and its winner stands on the ballot. Answers why not, or null after marking the winner.
 */
function concluded(record: Data, nominees: NomineeEntry[], nowMs: number): string | null {
  const end = (record.duration as { end?: unknown } | null)?.end;
  if (typeof end !== 'string' || !(Date.parse(end) <= nowMs))
    return 'Offline conclusion is only allowed after voting closes.';
  const result = Array.isArray(record.result) ? (record.result as Array<{ id?: unknown; result?: unknown }>) : [];
  const winnerId = votePersonId(result[0]?.result);
  const winner = nominees.find((entry) => winnerId && votePersonId(entry.nominee) === winnerId);
  if (!winner) return 'The winner must be on the ballot.';
  if (winner.isDisqualified) return 'A disqualified nominee cannot win.';
  for (const entry of nominees) entry.isSelected = entry === winner;
  const model =
    (winner.nominee as { model?: unknown } | null)?.model ?? (result[0].result as { model?: unknown })?.model;
  record.result = [{ id: typeof result[0].id === 'string' ? result[0].id : newId(), result: { id: winnerId, model } }];
  return null;
}

export const voteSessionPushRule: PushRule = {
  fields: {
    admin: { writable: VOTE_SESSION_PUSHED },
    teacher: { writable: [] },
    'non-teaching-staff': { writable: [] },
  },
  validate: ({ identity, operation, stored, record }) => {
    if (identity.role !== 'admin') return 'Only the administrator runs vote sessions.';
    if (operation === 'delete') return null;
    const before: Data = stored?.data ?? {};
    const wasStatus = stored ? statusOf(before) : null;
    const status = statusOf(record);
    if (!STATUSES.has(status)) return `Unknown status "${status.slice(0, 20)}".`;
    const decidedBy = String(record.decidedBy ?? 'VOTES');
    if (stored ? decidedBy !== String(before.decidedBy ?? 'VOTES') : !DECIDERS.has(decidedBy))
      return 'Only the server sets decidedBy of this record.';
    if (String(record.initiatedBy ?? 'ADMIN') !== String(stored ? (before.initiatedBy ?? 'ADMIN') : 'ADMIN'))
      return 'Only the server sets initiatedBy of this record.';
    const { start, end } = (record.duration ?? {}) as { start?: unknown; end?: unknown };
    if (typeof start !== 'string' || Number.isNaN(Date.parse(start))) return 'A vote needs the time voting opens.';
    if (end != null && !(typeof end === 'string' && Date.parse(end) > Date.parse(start)))
      return 'Voting must close after it opens.';

    // A copy kept by an older version of the app may hold its ballot as bare person ids.
    const pushed = (Array.isArray(record.nominees) ? record.nominees : []).map((entry: unknown) =>
      typeof entry === 'string' ? { nominee: entry } : entry,
    );
    const ballot = nomineesOf({ nominees: pushed });
    const nominees = mergedBallot(ballot, nomineesOf(before), Boolean(stored) && votingStarted(before));
    if (typeof nominees === 'string') return nominees;
    if (nominees.length < 2) return 'A vote needs at least two nominees.';
    record.nominees = nominees;
    record.voteRecords = voteRecordsOf(before);

    if (!stored) return status === 'PENDING' ? null : 'A new session starts pending.';
    if (status === wasStatus) {
      record.result = before.result ?? [];
      return null;
    }
    if (wasStatus !== 'PENDING') return 'A concluded or cancelled session does not change.';
    if (status === 'CANCELLED') return null;
    return concluded(record, nominees, Date.now());
  },
};
