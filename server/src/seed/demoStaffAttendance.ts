/**
 * The demo school's staff sign-ins: the last three weeks of school days before today for every
 * teacher and non-teaching staff member, so the roster's trend and each person's history have
 * something to show. Mostly on time, some late, one teacher on leave for two days, one excused
 * absence; each signed-in day signed out with its hours worked. Today is left open for signing in.
 */
import { schoolDays, type DemoAttendanceInput } from './demoAttendanceRegister.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

const DAYS_SHOWN = 15;
/** The demo school's clock is Lagos time, an hour ahead of UTC all year. */
const lagos = (key: string, minutes: number) =>
  new Date(Date.parse(`${key}T00:00:00+01:00`) + minutes * 60_000).toISOString();
const LATE_AFTER = 7 * 60 + 30;

export interface DemoStaffAttendanceInput extends Omit<DemoAttendanceInput, 'sections'> {
  teacherIds: readonly string[];
  staffIds: readonly string[];
}

export function seedDemoStaffAttendance(put: Put, input: DemoStaffAttendanceInput): void {
  const days = schoolDays(input).slice(-DAYS_SHOWN);
  const people = [
    ...input.teacherIds.map((id) => ({ id, staffType: 'Teacher' })),
    ...input.staffIds.map((id) => ({ id, staffType: 'NonTeachingStaff' })),
  ];
  // The fourth teacher was on leave for the two days before the last; the last staff member excused once.
  const onLeave = new Set([`${input.teacherIds[3]}|${days.at(-3)}`, `${input.teacherIds[3]}|${days.at(-2)}`]);
  const excused = `${input.staffIds.at(-1)}|${days.at(-4)}`;
  const { random } = input;

  for (const key of days) {
    for (const person of people) {
      const base = {
        staff: { id: person.id },
        staffType: person.staffType,
        term: { id: input.termId },
        date: `${key}T00:00:00.000Z`,
        earlyDeparture: false,
        markedBy: 'SELF',
        notes: null,
        location: null,
      };
      const away = onLeave.has(`${person.id}|${key}`)
        ? ['ON_LEAVE', 'Annual leave']
        : `${person.id}|${key}` === excused
          ? ['EXCUSED', 'Medical appointment']
          : null;
      if (away) {
        put('staff_attendance', {
          ...base,
          status: away[0],
          late: false,
          reason: away[1],
          signInTime: null,
          signOutTime: null,
          hoursWorked: null,
        });
        continue;
      }
      // One sign-in in eight comes after the cut-off.
      const arrival =
        random() < 0.875 ? 7 * 60 + Math.floor(random() * 30) : LATE_AFTER + 5 + Math.floor(random() * 40);
      const departure = 15 * 60 + Math.floor(random() * 60);
      const late = arrival > LATE_AFTER;
      put('staff_attendance', {
        ...base,
        status: late ? 'LATE' : 'PRESENT',
        late,
        reason: null,
        signInTime: lagos(key, arrival),
        signOutTime: lagos(key, departure),
        hoursWorked: Math.round(((departure - arrival) / 60) * 100) / 100,
      });
    }
  }
}
