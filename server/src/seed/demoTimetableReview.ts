import { DAY_MS } from '@qen/contract';
import type { Storage, StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { refId } from '../sync/projection.js';
import { CONFLICTS } from '../features/timetable/clashRecords.js';
import type { WeekDay, WeekEvent } from '../shared/constraintWeek.js';

const timetables = (storage: Storage, schoolId: string) =>
  storage.listLive({ collection: 'timetables', schoolId, where: [], offset: 0, limit: 1000 }).items;

const sectionOf = (record: StoredRecord) => refId(record.data.class);
const weekOf = (record: StoredRecord) => (record.data.constraints ?? []) as WeekDay[];

interface Booking {
  day: string;
  number: number;
  event: WeekEvent;
  timeStart: string;
  timeEnd: string;
}

function lessonsOf(record: StoredRecord): Booking[] {
  return weekOf(record).flatMap((day) =>
    day.periods.flatMap((period) =>
      period.fixed
        ? []
        : period.events.map((event) => ({
            day: day.day,
            number: period.number,
            event,
            timeStart: period.timeStart,
            timeEnd: period.timeEnd,
          })),
    ),
  );
}

function withLesson(record: StoredRecord, day: string, number: number, event: WeekEvent): StoredRecord {
  const constraints = weekOf(record).map((d) => ({
    ...d,
    periods: d.periods.map((p) => (d.day === day && p.number === number ? { ...p, events: [event] } : p)),
  }));
  return { ...record, data: { ...record.data, constraints } };
}

/**
 * Work for the administrator's timetable review: the two classes of the first level, both waiting for
 * review, each give the first teacher one lesson at the same time (approving one leaves the other
 * blocked), and the last waiting timetable books a teacher already taken on an approved one, a clash
 * recorded a week ago that waits in the conflict queue.
 */
export function seedDemoTimetableReview(
  storage: Storage,
  schoolId: string,
  {
    teacherId,
    subjectId,
    clashSections,
    queuedSection,
    today,
  }: {
    teacherId: string;
    subjectId: string;
    clashSections: readonly [string, string];
    queuedSection: string;
    today: Date;
  },
): void {
  const all = timetables(storage, schoolId);
  const pair = clashSections.map((id) => all.find((record) => sectionOf(record) === id));
  const [first, second] = pair;
  if (!first || !second) return;

  // The earliest free period of the first class where the teacher has no lesson anywhere.
  const taken = new Set(
    all.flatMap((record) =>
      lessonsOf(record)
        .filter((lesson) => refId(lesson.event.teacher) === teacherId)
        .map((lesson) => `${lesson.day}:${lesson.number}`),
    ),
  );
  const slot = weekOf(first)
    .flatMap((day) => day.periods.filter((p) => !p.fixed).map((p) => ({ day: day.day, number: p.number })))
    .find((s) => !taken.has(`${s.day}:${s.number}`));
  if (slot) {
    const lesson: WeekEvent = { event: '', type: 'lecture', subject: { id: subjectId }, teacher: { id: teacherId } };
    for (const record of [first, second]) storage.putRecord(withLesson(record, slot.day, slot.number, lesson));
  }

  const queued = all.find((record) => sectionOf(record) === queuedSection);
  const category = queued?.data.category;
  // A lesson of an approved timetable on the same periods, whose teacher the queued one books too.
  const held = all
    .filter((record) => record.data.status === 'APPROVED' && record.data.category === category)
    .flatMap((record) => lessonsOf(record).map((lesson) => ({ record, lesson })))
    .find(({ lesson }) => refId(lesson.event.teacher) && refId(lesson.event.teacher) !== teacherId);
  if (!queued || !held) return;
  const heldTeacher = refId(held.lesson.event.teacher)!;
  const { day, number } = held.lesson;
  const booked = withLesson(queued, day, number, { ...held.lesson.event });
  storage.putRecord({ ...booked, data: { ...booked.data, syncStatus: 'CONFLICT' } });
  const side = (record: StoredRecord) => ({
    timetable: record.id,
    classSection: sectionOf(record),
    subject: refId(held.lesson.event.subject),
    facility: refId(held.lesson.event.facility),
    timeStart: held.lesson.timeStart,
    timeEnd: held.lesson.timeEnd,
  });
  storage.saveDocument(CONFLICTS, newId(), schoolId, {
    schoolId,
    teacher: { id: heldTeacher },
    teacherId: heldTeacher,
    syncStatus: 'PENDING',
    conflictSlots: [
      {
        day,
        period: number,
        detectedAt: new Date(today.getTime() - 7 * DAY_MS).toISOString(),
        existing: side(held.record),
        incoming: side(queued),
      },
    ],
  });
}
