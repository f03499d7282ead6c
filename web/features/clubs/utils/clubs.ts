/** Clubs as the clubs and membership screens read, show and write them. */
import { withoutTypenames } from '@/features/awards';
import type {
  Club,
  ClubFormState,
  ClubFormValues,
  DuesRecord,
  MembershipEntry,
  NamedPerson,
  Officer,
  StudentRef,
} from '../types';

export const DUES_FREQUENCIES: ReadonlyArray<[string, string]> = [
  ['ONE_TIME', 'One-time'],
  ['TERM', 'Per term'],
  ['ANNUAL', 'Annual'],
];

export const PAYMENT_METHODS: ReadonlyArray<[string, string]> = [
  ['CASH', 'Cash'],
  ['BANK_TRANSFER', 'Bank transfer'],
  ['OTHER', 'Other'],
];

export const ACTIVITY_TYPES: ReadonlyArray<[string, string]> = [
  ['MEETING', 'Meeting'],
  ['ACTIVITY', 'Activity'],
  ['OTHER', 'Other'],
];

export const refId = (value: unknown): string | null => {
  if (typeof value === 'string') return value || null;
  if (value && typeof value === 'object') {
    const id = (value as { id?: unknown }).id;
    return typeof id === 'string' ? id : null;
  }
  return null;
};

/** A JSON column read as its value: text is parsed, anything unreadable is the fallback. */
export function parsed<T>(value: unknown, fallback: T): T {
  if (typeof value !== 'string') return (value ?? fallback) as T;
  try {
    return (JSON.parse(value) ?? fallback) as T;
  } catch {
    return fallback;
  }
}

const isOn = (value: unknown) => value === true || value === 1 || value === '1';

export const isDeleted = (club: Pick<Club, '_deleted'>) => isOn(club._deleted);
export const isActiveClub = (club: Pick<Club, 'isActive'>) => club.isActive == null || isOn(club.isActive);
export const isPendingSync = (record: { isDirty?: boolean | number | null }) => isOn(record.isDirty);

const nullableNumber = (value: unknown): number | null => {
  if (value == null || value === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
};

/** A server club as the local store keeps it: no `__typename`, references as ids, missing parts filled in. */
export function clubFromServer(server: Record<string, unknown>, schoolId: string): Club & Record<string, unknown> {
  const clean = withoutTypenames(server);
  const now = new Date().toISOString();
  const list = (value: unknown) => (Array.isArray(value) ? value : []);
  return {
    id: String(clean.id),
    schoolId: refId(clean.school) ?? schoolId,
    name: String(clean.name ?? ''),
    description: (clean.description as string | null) ?? null,
    category: (clean.category as string | null) ?? null,
    isActive: clean.isActive == null ? 1 : isOn(clean.isActive) ? 1 : 0,
    maxMembers: nullableNumber(clean.maxMembers),
    duesAmount: nullableNumber(clean.duesAmount),
    duesFrequency: (clean.duesFrequency as string | null) ?? null,
    staffInCharge: refId(clean.staffInCharge),
    leader: refId(clean.leader),
    members: list(clean.members).map(refId).filter(Boolean),
    activities: list(clean.activities),
    leadershipTeam: list(clean.leadershipTeam) as Officer[],
    membership: list(clean.membership) as MembershipEntry[],
    createdAt: (clean.createdAt as string) || now,
    updatedAt: (clean.updatedAt as string) || now,
  };
}

/** The club a form saved offline: the form's fields over the edited club, whose roster stays as it was. */
export function offlineClub(
  values: ClubFormValues,
  edited: Club | null,
  id: string,
  schoolId: string,
): Club & Record<string, unknown> {
  const now = new Date().toISOString();
  return {
    id,
    schoolId,
    ...values,
    isActive: values.isActive ? 1 : 0,
    membership: edited ? parsed<MembershipEntry[]>(edited.membership, []) : [],
    members: edited ? parsed<unknown[]>(edited.members, []) : [],
    leader: edited ? refId(edited.leader) : null,
    activities: edited ? parsed<unknown[]>(edited.activities, []) : [],
    createdAt: edited?.createdAt ?? now,
    updatedAt: now,
  };
}

/** The clubs a search and category leave, sorted by name. */
export function visibleClubs(clubs: readonly Club[], { category, search }: { category: string; search: string }) {
  const needle = search.trim().toLowerCase();
  return clubs
    .filter((club) => !isDeleted(club))
    .filter((club) => !category || club.category === category)
    .filter(
      (club) =>
        !needle || club.name.toLowerCase().includes(needle) || (club.description ?? '').toLowerCase().includes(needle),
    )
    .sort((a, b) => a.name.localeCompare(b.name));
}

export function categoriesOf(clubs: readonly Club[]): string[] {
  return [...new Set(clubs.map((club) => club.category?.trim() ?? '').filter(Boolean))].sort();
}

export function clubCountText(count: number, category: string): string {
  return `${count} ${count === 1 ? 'club' : 'clubs'}${category ? ` in ${category}` : ''}`;
}

const frequencyLabel = (frequency: string | null | undefined) =>
  DUES_FREQUENCIES.find(([value]) => value === frequency)?.[1] ?? frequency ?? '';

/** "Dues: 5000 (Per term)", or null when the club has no dues or dues of 0. */
export function duesLine(club: Pick<Club, 'duesAmount' | 'duesFrequency'>): string | null {
  const amount = nullableNumber(club.duesAmount);
  if (!amount) return null;
  return `Dues: ${amount} (${frequencyLabel(club.duesFrequency)})`;
}

/** The advising teacher: the view's `patron`, else the local teacher of `patronId`, else none. */
export function advisorOf(club: Club, teachers: ReadonlyMap<string, NamedPerson>): NamedPerson | null {
  const patron = parsed<NamedPerson | null>(club.patron, null);
  if (patron?.id) return patron;
  const id = club.patronId ?? refId(club.staffInCharge);
  return id ? (teachers.get(id) ?? null) : null;
}

export const personName = (person: { firstName?: string | null; lastName?: string | null } | null | undefined) =>
  `${person?.firstName ?? ''} ${person?.lastName ?? ''}`.trim();

/** The form's fields for a new club, or for the club being edited as the list shows it. */
export function formStateOf(club: Club | null): ClubFormState {
  const text = (value: unknown) => (value == null ? '' : String(value));
  return {
    name: club?.name ?? '',
    description: club?.description ?? '',
    category: club?.category ?? '',
    // The stored advisor, so saving without touching it keeps it.
    advisor: club ? (club.patronId ?? refId(parsed(club.patron, null)) ?? refId(club.staffInCharge) ?? '') : '',
    maxMembers: text(club?.maxMembers),
    duesAmount: text(club?.duesAmount),
    duesFrequency: club?.duesFrequency || 'TERM',
    isActive: club ? isActiveClub(club) : true,
    officers: parsed<Officer[]>(club?.leadershipTeam, []).map((officer) => ({
      role: officer.role ?? '',
      student: refId(officer.student) ?? '',
    })),
  };
}

/** What the form sends: trimmed texts, empty numbers as null, only complete officer rows. */
export function formValuesOf(state: ClubFormState): ClubFormValues {
  const trimmedOrNull = (value: string) => value.trim() || null;
  const numberOrNull = (value: string) => (value.trim() === '' ? null : Number(value));
  return {
    name: state.name.trim(),
    description: trimmedOrNull(state.description),
    category: trimmedOrNull(state.category),
    staffInCharge: state.advisor || null,
    isActive: state.isActive,
    maxMembers: numberOrNull(state.maxMembers),
    duesAmount: numberOrNull(state.duesAmount),
    duesFrequency: state.duesFrequency || null,
    leadershipTeam: state.officers
      .filter((row) => row.role.trim() && row.student)
      .map((row) => ({ role: row.role.trim(), student: row.student })),
  };
}

/** Why the form's numbers cannot be saved, or null. */
export function formProblem(state: ClubFormState): string | null {
  for (const [label, value] of [
    ['Max members', state.maxMembers],
    ['Dues amount', state.duesAmount],
  ] as const) {
    if (value.trim() === '') continue;
    const n = Number(value);
    if (!Number.isFinite(n) || n < 0) return `${label} must be 0 or more.`;
    if (label === 'Max members' && !Number.isInteger(n)) return 'Max members must be a whole number.';
  }
  return null;
}

/** A membership entry with its student named from the entry, else the local students, else the id. */
export interface RosterEntry extends MembershipEntry {
  studentId: string;
  studentName: string;
  dues: DuesRecord | null;
}

export function rosterOf(club: Club | null, students: ReadonlyMap<string, NamedPerson>): RosterEntry[] {
  return parsed<MembershipEntry[]>(club?.membership, []).map((entry) => {
    const studentId = refId(entry.student) ?? '';
    const held = typeof entry.student === 'object' ? entry.student : null;
    const person = held?.firstName || held?.lastName ? held : (students.get(studentId) ?? null);
    return {
      ...entry,
      studentId,
      studentName: personName(person) || studentId,
      dues: parsed<DuesRecord | null>(entry.currentTermDues, null),
    };
  });
}

export function officersOf(club: Club | null, students: ReadonlyMap<string, NamedPerson>) {
  return parsed<Officer[]>(club?.leadershipTeam, []).map((officer) => {
    const student = officer.student as StudentRef;
    const id = refId(student) ?? '';
    const held = typeof student === 'object' && (student.firstName || student.lastName) ? student : null;
    return { role: officer.role, name: personName(held ?? students.get(id)) || id };
  });
}

export type BadgeTone = 'good' | 'warning' | 'bad' | 'soft';

/** The dues badge of a member: "No dues set", or the status with the amount paid of the amount due. */
export function duesBadge(dues: DuesRecord | null | undefined): { text: string; tone: BadgeTone } {
  if (!dues) return { text: 'No dues set', tone: 'soft' };
  const status = dues.status ?? '';
  const due = dues.amountDue;
  const amounts = due ? `${dues.amountPaid ?? 0}/${due}` : status;
  const tone: BadgeTone =
    status === 'PAID' ? 'good' : status === 'PARTIAL' ? 'warning' : status === 'UNPAID' ? 'bad' : 'soft';
  return { text: `${status} · ${amounts}`, tone };
}

/** The students the add dialog offers: not active members, matching the search, at most 30. */
export function addCandidates(
  students: readonly NamedPerson[],
  roster: readonly RosterEntry[],
  search: string,
): NamedPerson[] {
  const active = new Set(roster.filter((entry) => entry.status === 'ACTIVE').map((entry) => entry.studentId));
  const needle = search.trim().toLowerCase();
  return students
    .filter((student) => !active.has(student.id))
    .filter((student) => personName(student).toLowerCase().includes(needle))
    .slice(0, 30);
}

/** The date of an activity at 00:00 UTC, as the server takes it. */
export const activityDay = (date: string) => `${date}T00:00:00.000Z`;
