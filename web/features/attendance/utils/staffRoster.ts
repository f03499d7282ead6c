/** The administrator's daily staff roster: who is shown, each person's record, the day's tiles and the cover rule. */
import { rosterFigures } from './figures';
import type { Rec } from './register';

export const ROSTER_STATUSES = ['PRESENT', 'ABSENT', 'EXCUSED', 'ON_LEAVE'] as const;
export type StaffTypeFilter = 'ALL' | 'TEACHERS' | 'NON_TEACHING';

export const isTeacherType = (staffType: unknown) =>
  typeof staffType === 'string' && staffType.toUpperCase() === 'TEACHER';

/** "Teacher", "Non-Teaching", or nothing for a person without a type. */
export function staffTypeLabel(staffType: unknown): string {
  if (typeof staffType !== 'string' || !staffType) return '';
  return isTeacherType(staffType) ? 'Teacher' : 'Non-Teaching';
}

const idOf = (value: unknown): string => {
  if (value && typeof value === 'object') return idOf((value as { id?: unknown }).id);
  return typeof value === 'string' || typeof value === 'number' ? String(value) : '';
};

/** Whose record it is: its staffId, else its staff's id. */
export const recordStaffId = (record: Rec) => idOf(record.staffId) || idOf(record.staff);

export interface RosterRow {
  person: Rec;
  record: Rec | null;
}

/** The roster under the type toggle, each person with their record of the day, by last name. */
export function rosterRows(staff: readonly Rec[], dayRecords: readonly Rec[], filter: StaffTypeFilter): RosterRow[] {
  const byStaff = new Map<string, Rec>();
  for (const record of dayRecords) byStaff.set(recordStaffId(record), record);
  return staff
    .filter((p) => filter === 'ALL' || (filter === 'TEACHERS') === isTeacherType(p.staffType))
    .map((person) => ({ person, record: byStaff.get(String(person.id)) ?? null }))
    .sort((a, b) => String(a.person.lastName ?? '').localeCompare(String(b.person.lastName ?? '')));
}

/** The day's tiles; "Late arrivals" takes the server's count when its statistics arrived. */
export function staffDayFigures(people: number, dayRecords: readonly Rec[], serverLateCount: number | null) {
  const figures = rosterFigures(people, dayRecords);
  return {
    ...figures,
    onLeave: dayRecords.filter((r) => r.status === 'ON_LEAVE').length,
    earlyDeparture: dayRecords.filter((r) => r.earlyDeparture === true || r.earlyDeparture === 1).length,
    lateArrivals: serverLateCount ?? figures.late,
  };
}

const COVERED_STATUSES = new Set(['ABSENT', 'EXCUSED', 'ON_LEAVE']);

/** "Plan cover" is offered for a teacher who is away, online, to someone allowed to plan cover. */
export function mayPlanCover(input: { online: boolean; canPlan: boolean; staffType: unknown; status: unknown }) {
  return input.online && input.canPlan && isTeacherType(input.staffType) && COVERED_STATUSES.has(String(input.status));
}
