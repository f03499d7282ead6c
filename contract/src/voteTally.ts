/**
 * How a ballot is decided by its counts. The page uses it to conclude a session offline and to warn of a
 * tie; the stand-in uses it when a session is concluded without a named winner. One rule on both sides,
 * so an offline conclusion names the winner the server would have named.
 */

/** The parts of a nominee entry the tally reads. */
export interface TallyNominee {
  /** The person: an id, or an object carrying `id` (else `_id`). */
  nominee?: unknown;
  voteCount?: number | null;
  isDisqualified?: boolean | number | null;
}

export interface VoteTally<N extends TallyNominee> {
  /** The winning nominee's reference, or null on a tie or when nobody is left. */
  winner: NonNullable<N['nominee']> | null;
  tie: boolean;
}

/**
 * The id of a person reference: the text itself, or its `id` (else `_id`). A server that fills the
 * reference in holds the person object in place of the id, {id: {_id, firstName, …}, model}: then the
 * id is that object's `id` (else `_id`).
 */
export function votePersonId(ref: unknown): string | null {
  if (typeof ref === 'string') return ref || null;
  if (!ref || typeof ref !== 'object') return null;
  const { id, _id } = ref as { id?: unknown; _id?: unknown };
  if (typeof id === 'string' && id) return id;
  if (id && typeof id === 'object') return votePersonId(id);
  if (typeof _id === 'string' && _id) return _id;
  return null;
}

/** The person object a filled-in reference holds in place of its id, else null. */
export function heldPerson(ref: unknown): { firstName?: unknown; lastName?: unknown } | null {
  if (!ref || typeof ref !== 'object') return null;
  const { id } = ref as { id?: unknown };
  return id && typeof id === 'object' ? (id as { firstName?: unknown; lastName?: unknown }) : null;
}

/**
 * The winner by the counts: disqualified nominees are left out; the highest count wins; the first two
 * equal is a tie (no winner). A single nominee left wins even without votes; two or more without votes tie.
 */
export function tallyVotes<N extends TallyNominee>(nominees: readonly N[]): VoteTally<N> {
  const standing = nominees
    .filter((entry) => !entry.isDisqualified)
    .map((entry) => ({ entry, count: Number(entry.voteCount ?? 0) || 0 }))
    .sort((a, b) => b.count - a.count);
  if (standing.length === 0) return { winner: null, tie: false };
  if (standing.length >= 2 && standing[0].count === standing[1].count) return { winner: null, tie: true };
  return { winner: (standing[0].entry.nominee ?? null) as VoteTally<N>['winner'], tie: false };
}
