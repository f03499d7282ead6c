/**
 * The double bookings an approval runs into: finding the lessons whose teacher another approved
 * class already has then, and recording them per teacher until the administrator picks which class
 * keeps the slot. The clash records are written only here and by the resolution that clears them.
 */
import type { Context } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refOf } from '../../shared/records.js';
import { live } from './timetableRecords.js';
import { meet, type Lesson, lessonsOf } from './timetableClashes.js';
import { TIMETABLES, periodOf, statusOf, type Data } from './reviewAnswer.js';

/** Server-side only: the page reads clashes through `availabilityConflicts`, never by a pull. */
export const CONFLICTS = 'availability_conflicts';

/** The lessons of a week that book a teacher, as approval copies them. */
const teacherLessons = (week: unknown) => lessonsOf(week).filter((lesson) => refId(lesson.event.teacher));

interface Clash {
  teacher: string;
  lesson: Lesson;
  other: StoredRecord;
  otherLesson: Lesson;
}

/** Lessons of this timetable whose teacher another approved class already has at that time; one per slot. */
export function approvalClashes(storage: Storage, schoolId: string, timetable: StoredRecord): Clash[] {
  const section = refOf(timetable.data, 'class');
  const approved = live(storage, TIMETABLES, schoolId).filter(
    (record) =>
      record.id !== timetable.id && statusOf(record) === 'APPROVED' && refOf(record.data, 'class') !== section,
  );
  const taken = approved.flatMap((other) =>
    teacherLessons(other.data.constraints).map((lesson) => ({ other, lesson })),
  );
  const found = new Map<string, Clash>();
  for (const lesson of teacherLessons(timetable.data.constraints)) {
    const teacher = refId(lesson.event.teacher)!;
    const key = `${teacher}:${lesson.day}:${lesson.number}`;
    if (found.has(key)) continue;
    const hit = taken.find(({ lesson: other }) => refId(other.event.teacher) === teacher && meet(other, lesson));
    if (hit) found.set(key, { teacher, lesson, other: hit.other, otherLesson: hit.lesson });
  }
  return [...found.values()];
}

const sideOf = (timetable: StoredRecord, lesson: Lesson): Data => {
  const period = periodOf(timetable, lesson);
  return {
    timetable: timetable.id,
    classSection: refOf(timetable.data, 'class'),
    subject: refId(lesson.event.subject),
    facility: refId(lesson.event.facility),
    timeStart: period?.timeStart ?? null,
    timeEnd: period?.timeEnd ?? null,
  };
};

export const conflictRecordOf = (storage: Storage, schoolId: string, teacherId: string) =>
  live(storage, CONFLICTS, schoolId).find((record) => refOf(record.data, 'teacher') === teacherId) ?? null;

interface StoredSlot {
  day: string;
  period: number;
  detectedAt: string;
  existing: Data;
  incoming: Data;
}

export const slotsOf = (record: StoredRecord | null): StoredSlot[] =>
  Array.isArray(record?.data.conflictSlots) ? (record.data.conflictSlots as StoredSlot[]) : [];

/** Records each clash on its teacher's list; a slot already listed is brought up to date, not repeated. */
export function recordClashes(ctx: Context, schoolId: string, timetable: StoredRecord, clashes: readonly Clash[]) {
  const { storage } = ctx.services;
  const detectedAt = new Date(storage.stamp()).toISOString();
  for (const teacher of new Set(clashes.map((clash) => clash.teacher))) {
    const existing = conflictRecordOf(storage, schoolId, teacher);
    const slots = [...slotsOf(existing)];
    for (const clash of clashes.filter((c) => c.teacher === teacher)) {
      const slot: StoredSlot = {
        day: clash.lesson.day,
        period: clash.lesson.number,
        detectedAt,
        existing: sideOf(clash.other, clash.otherLesson),
        incoming: sideOf(timetable, clash.lesson),
      };
      const at = slots.findIndex((s) => s.day === slot.day && s.period === slot.period);
      if (at >= 0) slots[at] = slot;
      else slots.push(slot);
    }
    saveDocument(ctx.services, {
      collection: CONFLICTS,
      schoolId,
      id: existing?.id,
      data: {
        ...(existing?.data ?? {}),
        schoolId,
        teacher: { id: teacher },
        teacherId: teacher,
        syncStatus: 'PENDING',
        conflictSlots: slots,
      },
    });
  }
}
