/**
 * Club dues: one record per member and term, kept inside the member's entry of the club's
 * `membership`. Our rule for the amount a member owes in a term:
 * - TERM (and a club without a frequency): the club's amount, every term;
 * - ANNUAL: the amount once per session, in the first term of the session the member has a dues
 *   record for; later terms of that session owe nothing;
 * - ONE_TIME: the amount once, in the first term the member has a dues record for.
 * A term's debt stays with that term's record: an unpaid one-time amount is not carried forward.
 * The status follows from the amounts: WAIVED once waived; PAID when nothing is owed or all of it
 * is paid; PARTIAL when some is paid; UNPAID otherwise.
 */

export const DUES_FREQUENCIES = ['ONE_TIME', 'TERM', 'ANNUAL'];
export const PAYMENT_METHODS = ['CASH', 'BANK_TRANSFER', 'OTHER'];

export interface TermRef {
  id: string;
  name: string | null;
  /** The session the term belongs to; used by ANNUAL dues. */
  sessionId: string | null;
}

export interface DuesRecord {
  term: { id: string; name: string | null };
  amountDue: number;
  amountPaid: number;
  status: 'PAID' | 'PARTIAL' | 'UNPAID' | 'WAIVED';
  paidDate: string | null;
  method: string | null;
  recordedBy: { id: string; model: string } | null;
  notes: string | null;
}

export interface ClubDues {
  duesAmount?: unknown;
  duesFrequency?: unknown;
}

/** The club's dues amount when it has one above zero, else null (no dues set). */
export function duesAmountOf(club: ClubDues): number | null {
  const amount = Number(club.duesAmount);
  return club.duesAmount != null && Number.isFinite(amount) && amount > 0 ? amount : null;
}

const termIdOf = (record: DuesRecord) => record.term?.id;

/**
 * What a member owes for `term` under the club's amount and frequency, given the member's dues
 * records of other terms (`sessionOf` names a term's session, for ANNUAL dues).
 */
export function amountDueIn(
  club: ClubDues,
  term: TermRef,
  records: readonly DuesRecord[],
  sessionOf: (termId: string) => string | null,
): number {
  const amount = duesAmountOf(club);
  if (amount === null) return 0;
  const earlier = records.filter((record) => termIdOf(record) !== term.id && record.amountDue > 0);
  if (club.duesFrequency === 'ONE_TIME') return earlier.length > 0 ? 0 : amount;
  if (club.duesFrequency === 'ANNUAL') {
    const sameSession = earlier.some((record) => term.sessionId && sessionOf(termIdOf(record)) === term.sessionId);
    return sameSession ? 0 : amount;
  }
  return amount;
}

/** The status a dues record's amounts give it; a waiver stands whatever the amounts. */
export function duesStatus(record: Pick<DuesRecord, 'amountDue' | 'amountPaid' | 'status'>): DuesRecord['status'] {
  if (record.status === 'WAIVED') return 'WAIVED';
  if (record.amountDue <= 0 || record.amountPaid >= record.amountDue) return 'PAID';
  return record.amountPaid > 0 ? 'PARTIAL' : 'UNPAID';
}

/**
 * The member's records with the one of `term` brought up to date: made (UNPAID) when the club has
 * dues and the member none for the term, its amount due set again from the club's rule unless
 * waived. Answers the records and the term's record, or null when the club has no dues and the
 * member no record for the term.
 */
export function withTermDues(
  club: ClubDues,
  term: TermRef,
  records: readonly DuesRecord[],
  sessionOf: (termId: string) => string | null,
): { records: DuesRecord[]; current: DuesRecord | null } {
  const existing = records.find((record) => termIdOf(record) === term.id) ?? null;
  if (!existing && duesAmountOf(club) === null) return { records: [...records], current: null };
  const base: DuesRecord = existing ?? {
    term: { id: term.id, name: term.name },
    amountDue: 0,
    amountPaid: 0,
    status: 'UNPAID',
    paidDate: null,
    method: null,
    recordedBy: null,
    notes: null,
  };
  const amountDue = base.status === 'WAIVED' ? base.amountDue : amountDueIn(club, term, records, sessionOf);
  const current: DuesRecord = { ...base, term: { id: term.id, name: term.name }, amountDue };
  current.status = duesStatus(current);
  const others = records.filter((record) => termIdOf(record) !== term.id);
  return { records: [...others, current], current };
}
