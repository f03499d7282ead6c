import type { DemoTimes } from './demoTimetables.js';

const SCHOOL_DAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'];
const at = (hour: number, minute = 0) => hour * 60 + minute;

/** The demo school's shared facilities; the lab is kept for practicals on Fridays. */
export const DEMO_FACILITIES: ReadonlyArray<Record<string, unknown>> = [
  {
    name: 'Main Hall',
    type: 'HALL',
    location: 'Block A',
    capacity: 400,
    status: 'AVAILABLE',
    lessonRestricted: false,
    lessonWindows: [],
  },
  {
    name: 'Science Lab',
    type: 'LABORATORY',
    location: 'Block C',
    capacity: 40,
    status: 'AVAILABLE',
    lessonRestricted: true,
    lessonWindows: SCHOOL_DAYS.slice(0, 4).map((day) => ({ day, start: at(8), end: at(14) })),
  },
  {
    name: 'Sports Field',
    type: 'FIELD',
    location: 'Behind Block B',
    capacity: 600,
    status: 'AVAILABLE',
    lessonRestricted: false,
    lessonWindows: [],
  },
];

/** Two part-time teachers work mornings, before the break. */
const MORNING_TEACHERS = ['Folasade', 'Anne'];
/**
 * Claire's Friday ends at 12:40, set after her timetables were approved: her Friday lesson from
 * 12:20 is only partly inside, so the availability page has a lesson outside to show.
 */
const CUT_SHORT = 'Claire';

/** The set times of the demo teachers who have them, by teacher id. */
export function demoTeacherTimes(teachers: ReadonlyArray<{ id: string; firstName: string }>): Map<string, DemoTimes> {
  const times = new Map<string, DemoTimes>();
  for (const { id, firstName } of teachers) {
    if (MORNING_TEACHERS.includes(firstName)) {
      times.set(id, {
        windows: SCHOOL_DAYS.map((day) => ({ day, start: at(8), end: at(10, 40) })),
        keepLessonsInside: true,
      });
    } else if (firstName === CUT_SHORT) {
      times.set(id, {
        windows: SCHOOL_DAYS.map((day) => ({ day, start: at(8), end: day === 'FRIDAY' ? at(12, 40) : at(14) })),
        keepLessonsInside: false,
      });
    }
  }
  return times;
}
