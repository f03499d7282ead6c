/** A cover plan's lessons: the absent teacher's timetabled lessons, the teachers each could have, and the plan first proposed. */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { sectionLabel, type HistoryLine } from '../control-room/index.js';
import { approvedLessons, live, liveRecord, weekdayOfKey, type Lesson } from '../../shared/schoolDay.js';
import { nameOf, span, type Data } from './coverShared.js';
import { freeTeachers, PLANS, type Booking, type Candidate } from './freeTeachers.js';
import { LIVE_STATUSES } from './coverWrites.js';

export interface PlanLesson {
  key: string;
  classSectionId: string;
  subjectId: string | null;
  period: number;
  timeStart: string | null;
  timeEnd: string | null;
  className: string;
  subjectName: string | null;
  proposedId: string | null;
  proposedName: string | null;
  chosenId: string | null;
  chosenName: string | null;
  noCover: boolean;
  note: string | null;
  status: string;
}

export const keyOf = (l: { classSectionId: string; period: number }) => `${l.classSectionId}:${l.period}`;
export const lessonsOf = (data: Data): PlanLesson[] =>
  Array.isArray(data.lessons) ? (data.lessons as PlanLesson[]) : [];
export const historyOf = (data: Data): HistoryLine[] =>
  Array.isArray(data.history) ? (data.history as HistoryLine[]) : [];

/** The absent teacher's lessons of that day in the approved timetables, in period order. */
export function timetabledLessons(storage: Storage, schoolId: string, teacherId: string, dateKey: string): Lesson[] {
  return approvedLessons(storage, schoolId, weekdayOfKey(dateKey))
    .filter((l) => l.teacherId === teacherId)
    .sort((a, b) => a.period - b.period);
}

export function teacherName(storage: Storage, schoolId: string, teacherId: unknown): string | null {
  const teacher = liveRecord(storage, 'teachers', schoolId, typeof teacherId === 'string' ? teacherId : null);
  return teacher ? nameOf(teacher.data) || null : null;
}

/** The teachers a lesson of a plan could have, given the plan's other choices. */
export function lessonOptions(
  storage: Storage,
  schoolId: string,
  plan: { id: string; data: Data },
  lesson: PlanLesson,
): Candidate[] {
  const planBookings: Booking[] = lessonsOf(plan.data)
    .filter((l) => l.key !== lesson.key && l.chosenId && l.status !== 'MOVED')
    .map((l) => ({ teacherId: l.chosenId!, span: span(l) }));
  return freeTeachers(storage, schoolId, {
    dateKey: String(plan.data.date),
    span: span(lesson),
    subjectId: lesson.subjectId,
    teacherId: String(plan.data.teacherId),
    skipPlanId: plan.id,
    planBookings,
  });
}

/** A new plan's lessons, each proposed the first free teacher within the rules, earlier lessons first. */
export function proposeLessons(storage: Storage, schoolId: string, id: string, data: Data): PlanLesson[] {
  const lessons: PlanLesson[] = timetabledLessons(storage, schoolId, String(data.teacherId), String(data.date)).map(
    (l) => ({
      key: keyOf(l),
      classSectionId: l.classSectionId,
      subjectId: l.subjectId,
      period: l.period,
      timeStart: l.timeStart,
      timeEnd: l.timeEnd,
      className: sectionLabel(storage, schoolId, l.classSectionId),
      subjectName: (liveRecord(storage, 'subjects', schoolId, l.subjectId)?.data.name as string | undefined) ?? l.event,
      proposedId: null,
      proposedName: null,
      chosenId: null,
      chosenName: null,
      noCover: false,
      note: null,
      status: 'OPEN',
    }),
  );
  for (const lesson of lessons) {
    const pick = lessonOptions(storage, schoolId, { id, data: { ...data, lessons } }, lesson).find((o) => !o.overLimit);
    if (!pick) continue;
    Object.assign(lesson, { proposedId: pick.id, proposedName: pick.name, chosenId: pick.id, chosenName: pick.name });
  }
  return lessons;
}

/** The plan of a teacher and day that is still proposed or accepted, if any. */
export function livePlanOf(
  storage: Storage,
  schoolId: string,
  teacherId: string,
  dateKey: string,
): StoredRecord | null {
  return (
    live(storage, PLANS, schoolId).find(
      (p) => p.data.teacherId === teacherId && p.data.date === dateKey && LIVE_STATUSES.includes(String(p.data.status)),
    ) ?? null
  );
}
