import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { currentTerm } from '../../shared/schoolDay.js';
import { DUES_FREQUENCIES, withTermDues, type DuesRecord, type TermRef } from './dues.js';

/** What the club form sets, online through the mutations or pushed from an offline save. */
export const CLUB_FORM_FIELDS = [
  'name',
  'description',
  'category',
  'staffInCharge',
  'isActive',
  'maxMembers',
  'duesAmount',
  'duesFrequency',
  'leadershipTeam',
];

/**
 * The club's roster, dues and activities: changed only by the membership operations. An offline
 * save sends them back as it last saw them; the server keeps its own copy instead.
 */
export const CLUB_SERVER_FIELDS = ['membership', 'members', 'leader', 'activities'];

export interface OfficerInput {
  role?: string | null;
  student?: unknown;
}

export interface ClubInput {
  id?: string;
  name?: string | null;
  description?: string | null;
  category?: string | null;
  staffInCharge?: unknown;
  isActive?: boolean | null;
  maxMembers?: unknown;
  duesAmount?: unknown;
  duesFrequency?: string | null;
  leadershipTeam?: OfficerInput[] | null;
  school?: string | null;
}

export interface MembershipEntry {
  id: string;
  student: { id: string };
  status: string;
  requestedDate: string | null;
  decidedDate: string | null;
  decidedBy: { id: string; model: string } | null;
  duesByTerm: DuesRecord[];
  currentTermDues: DuesRecord | null;
}

export const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

// The same checks as the calendar's: a club's activities are its events.
export { ownLive, ownSchool } from '../events/index.js';

/** A live record of the school, or null. */
export function liveOf(storage: Storage, collection: string, schoolId: string, id: unknown): StoredRecord | null {
  const record = typeof id === 'string' && id ? storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

/** A whole number of 0 or more, or null for none; throws a RangeError naming the field otherwise. */
function countOrNull(value: unknown, what: string): number | null {
  if (value == null || value === '') return null;
  const n = Number(value);
  if (!Number.isInteger(n) || n < 0) throw new RangeError(`${what} must be a whole number of 0 or more.`);
  return n;
}

function amountOrNull(value: unknown, what: string): number | null {
  if (value == null || value === '') return null;
  const n = Number(value);
  if (typeof value === 'boolean' || !Number.isFinite(n) || n < 0) throw new RangeError(`${what} must be 0 or more.`);
  return n;
}

/**
 * The stored form fields of a club, checked; `stored` is the club being changed (its officers keep
 * their ids and dates). Throws a RangeError naming the first problem: the caller turns it into
 * the answer it gives (a GraphQL error, or a refused push).
 */
export function clubValues(
  storage: Storage,
  schoolId: string,
  input: ClubInput,
  stored: StoredRecord | null,
): Record<string, unknown> {
  const name = text(input.name);
  if (!name) throw new RangeError('A club needs a name.');
  const advisorId = refId(input.staffInCharge);
  if (advisorId && !liveOf(storage, 'teachers', schoolId, advisorId))
    throw new RangeError('The faculty advisor is not a teacher of your school.');
  const frequency = text(input.duesFrequency) || null;
  if (frequency && !DUES_FREQUENCIES.includes(frequency))
    throw new RangeError('Dues frequency is ONE_TIME, TERM or ANNUAL.');
  const before = Array.isArray(stored?.data.leadershipTeam) ? (stored.data.leadershipTeam as StoredOfficer[]) : [];
  const officers = (Array.isArray(input.leadershipTeam) ? input.leadershipTeam : []).flatMap((row) => {
    const role = text(row?.role);
    const studentId = refId(row?.student);
    if (!role || !studentId) return [];
    if (!liveOf(storage, 'students', schoolId, studentId))
      throw new RangeError('An officer is not a student of your school.');
    const kept = before.find((officer) => officer.role === role && refId(officer.student) === studentId);
    return [{ id: kept?.id ?? newId(), role, student: { id: studentId }, assignedDate: kept?.assignedDate ?? today() }];
  });
  return {
    name,
    description: text(input.description) || null,
    category: text(input.category) || null,
    staffInCharge: advisorId,
    isActive: input.isActive !== false && (input.isActive as unknown) !== 0,
    maxMembers: countOrNull(input.maxMembers, 'Max members'),
    duesAmount: amountOrNull(input.duesAmount, 'Dues amount'),
    duesFrequency: frequency,
    leadershipTeam: officers,
  };
}

interface StoredOfficer {
  id: string;
  role: string;
  student: unknown;
  assignedDate: string;
}

const today = () => new Date().toISOString();

/** The club's membership entries as stored. */
export function entriesOf(club: Record<string, unknown>): MembershipEntry[] {
  return Array.isArray(club.membership) ? (club.membership as MembershipEntry[]) : [];
}

/** The school's current term with its session, or null when the school has none. */
export function termNow(storage: Storage, schoolId: string): TermRef | null {
  const term = currentTerm(storage, schoolId);
  if (!term) return null;
  return { id: term.id, name: text(term.data.name) || null, sessionId: sessionOfTerm(storage, term.id) };
}

function sessionOfTerm(storage: Storage, termId: string): string | null {
  const data = storage.getRecord('terms', termId)?.data;
  return data ? (refId(data.sessionId) ?? refId(data.session)) : null;
}

/**
 * The roster fields worked out from the entries: `members` the active students, and each entry's
 * dues for the current term brought up to date with the club's amount and frequency.
 */
export function rosterFields(
  storage: Storage,
  schoolId: string,
  club: Record<string, unknown>,
  entries: readonly MembershipEntry[],
): { membership: MembershipEntry[]; members: Array<{ id: string }> } {
  const term = termNow(storage, schoolId);
  const sessionOf = (termId: string) => sessionOfTerm(storage, termId);
  const membership = entries.map((entry) => {
    const records = Array.isArray(entry.duesByTerm) ? entry.duesByTerm : [];
    if (!term) return { ...entry, duesByTerm: records, currentTermDues: null };
    if (entry.status !== 'ACTIVE') {
      const current = records.find((record) => record.term?.id === term.id) ?? null;
      return { ...entry, duesByTerm: records, currentTermDues: current };
    }
    const dues = withTermDues(club, term, records, sessionOf);
    return { ...entry, duesByTerm: dues.records, currentTermDues: dues.current };
  });
  const members = membership.filter((entry) => entry.status === 'ACTIVE').map((entry) => ({ id: entry.student.id }));
  return { membership, members };
}

/** A person's {id, firstName, lastName} from a collection, or {id} when not found. */
function named(storage: Storage, collection: string, ref: unknown) {
  const id = refId(ref);
  if (!id) return null;
  const data = storage.getRecord(collection, id)?.data;
  return { id, firstName: data?.firstName ?? null, lastName: data?.lastName ?? null };
}

/** A club as the operations answer it (`ClubFields`): names filled in for the advisor, officers and members. */
export function clubAnswer(storage: Storage, record: StoredRecord): Record<string, unknown> {
  const data = record.data;
  return {
    ...data,
    id: record.id,
    school: { id: record.schoolId },
    staffInCharge: named(storage, 'teachers', data.staffInCharge),
    leader: refId(data.leader) ? { id: refId(data.leader) } : null,
    leadershipTeam: (Array.isArray(data.leadershipTeam) ? (data.leadershipTeam as StoredOfficer[]) : []).map(
      (officer) => ({ ...officer, student: named(storage, 'students', officer.student) }),
    ),
    membership: entriesOf(data).map((entry) => ({
      ...entry,
      student: named(storage, 'students', entry.student),
    })),
  };
}

/** Refuses a value that is not a number of 0 or more with BAD_USER_INPUT. */
export function checkedAmount(value: unknown, what: string): number {
  const n = typeof value === 'number' ? value : Number.NaN;
  if (!Number.isFinite(n) || n < 0) throw badInput(`${what} must be a number of 0 or more.`);
  return n;
}
