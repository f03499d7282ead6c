import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { clockMinutes, rewriteTimetable, type WeekDay, type WeekEvent } from '../shared/constraintWeek.js';

export interface DemoSection {
  id: string;
  /** The class level index subject assignments name. */
  level: number;
  category: string;
}

export interface DemoAssignment {
  subjectId: string;
  teacherId: string;
  classes: readonly number[];
}

export type DemoTimetableStatus = 'APPROVED' | 'SUBMITTED' | 'DRAFT';

export interface DemoTimes {
  windows: ReadonlyArray<{ day: string; start: number; end: number }>;
  /** True when the times were set before the timetables were made, so no lesson falls outside them. */
  keepLessonsInside: boolean;
}

/** Whether restricted times take a whole period. */
function inside(times: DemoTimes, day: string, timeStart: string, timeEnd: string): boolean {
  const start = clockMinutes(timeStart);
  const end = clockMinutes(timeEnd);
  return start !== null && end !== null && times.windows.some((w) => w.day === day && w.start <= start && w.end >= end);
}

/**
 * The demo school's class timetables: each section's week on its category's periods, two free
 * periods in three given one of the subjects assigned for its level, by a teacher who teaches no
 * other class then. Subjects take turns so a week has a spread of them. An approved timetable's lessons are also
 * on its teachers' fixed schedules, as approval writes them; the others are not.
 */
export function seedDemoTimetables(
  storage: Storage,
  schoolId: string,
  sections: ReadonlyArray<DemoSection & { status: DemoTimetableStatus }>,
  assignments: readonly DemoAssignment[],
  submittedAt: string,
  /** The teachers with set times; everyone else may be given any period. */
  times: ReadonlyMap<string, DemoTimes> = new Map(),
): void {
  const constraints = storage.listLive({
    collection: 'timetable_constraints',
    schoolId,
    where: [],
    offset: 0,
    limit: 100,
  }).items;
  const busy = new Set<string>();
  const fixedSchedules = new Map<string, Array<Record<string, unknown>>>();

  sections.forEach((section, s) => {
    const constraint = constraints.find((c) => c.data.category === section.category);
    const week = rewriteTimetable([], (constraint?.data.constraints as WeekDay[] | undefined) ?? []);
    const offered = assignments.filter((a) => a.classes.includes(section.level));
    const id = newId();
    let turn = s;
    for (const day of week) {
      let free = 0;
      for (const period of day.periods) {
        if (period.fixed) continue;
        free += 1;
        // Every third free period is a study period, at a different time for each section, so the
        // school's teachers can cover all its classes without anyone teaching two at once.
        if ((free + s) % 3 === 0) continue;
        for (let tries = 0; tries < offered.length; tries += 1) {
          const { subjectId, teacherId } = offered[(turn + tries) % offered.length];
          const key = `${teacherId}:${day.day}:${period.number}`;
          if (busy.has(key)) continue;
          const limits = times.get(teacherId);
          if (limits?.keepLessonsInside && !inside(limits, day.day, period.timeStart, period.timeEnd)) continue;
          busy.add(key);
          const lesson: WeekEvent = {
            event: '',
            type: 'lecture',
            subject: { id: subjectId },
            teacher: { id: teacherId },
          };
          period.events = [lesson];
          if (section.status === 'APPROVED') {
            const entries = fixedSchedules.get(teacherId) ?? [];
            entries.push({
              scheduledBy: 'timetable',
              day: day.day,
              period: period.number,
              timeStart: period.timeStart,
              timeEnd: period.timeEnd,
              event: '',
              type: 'lecture',
              subject: { id: subjectId },
              class: { id: section.id },
              sourceTimetable: { id },
            });
            fixedSchedules.set(teacherId, entries);
          }
          break;
        }
        turn += 1;
      }
    }
    const now = storage.stamp();
    const stamp = new Date(now).toISOString();
    storage.putRecord({
      collection: 'timetables',
      id,
      schoolId,
      updatedMs: now,
      deleted: false,
      version: 1,
      data: {
        id,
        schoolId,
        school: { id: schoolId },
        class: { id: section.id },
        category: section.category,
        basedOn: constraint ? { id: constraint.id } : null,
        constraints: week,
        status: section.status === 'APPROVED' ? 'APPROVED' : 'PENDING',
        syncStatus: 'SYNCED',
        pendingConstraintChanges: [],
        version: 1,
        ...(section.status === 'SUBMITTED' ? { submittedAt } : {}),
        createdAt: stamp,
        updatedAt: stamp,
      },
    });
  });

  // Every teacher has an availability record, as the server keeps one per teacher.
  for (const teacherId of new Set(assignments.map((a) => a.teacherId))) {
    const limits = times.get(teacherId);
    storage.saveDocument('teacher_availability', newId(), schoolId, {
      schoolId,
      school: { id: schoolId },
      teacher: { id: teacherId },
      teacherId,
      timesRestricted: !!limits,
      timesWindows: limits ? limits.windows : [],
      fixedSchedules: fixedSchedules.get(teacherId) ?? [],
    });
  }
}
