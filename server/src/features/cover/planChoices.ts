/** The planner's choices on a plan's lessons, each chosen cover teacher checked as free then. */
import { badInput, coded } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { span, type Data } from './coverShared.js';
import { assessTeachers, type Booking } from './freeTeachers.js';
import { MAX_NOTE, coverNote } from './coverWrites.js';
import { type PlanLesson, lessonsOf, teacherName } from './planLessons.js';

export interface Choice {
  key: string;
  noCover?: boolean | null;
  teacher?: string | null;
  note?: string | null;
}

/**
 * A plan's lessons with the choices applied, each chosen teacher checked against the plan's other
 * choices as they stand afterwards, other plans and the day's covers. Throws BAD_USER_INPUT for a key
 * not in the plan, a lesson given twice, a choice for a lesson no longer on the timetable, or a choice
 * that names both no cover and a teacher; NOT_FOUND for no such teacher; CONFLICT for one away or
 * busy then.
 */
export function applyChoices(
  storage: Storage,
  schoolId: string,
  plan: StoredRecord,
  choices: readonly Choice[],
): PlanLesson[] {
  const lessons = lessonsOf(plan.data).map((l) => ({ ...l }));
  const seen = new Set<string>();
  const touched: PlanLesson[] = [];
  for (const choice of choices) {
    const key = String(choice.key ?? '');
    const lesson = lessons.find((l) => l.key === key);
    if (!lesson) throw badInput(`This plan has no lesson ${key.slice(0, 60)}.`);
    if (seen.has(key)) throw badInput('Give each lesson one choice.');
    seen.add(key);
    if (lesson.status === 'MOVED') throw badInput('That lesson is no longer on the timetable.');
    if (choice.noCover && choice.teacher) throw badInput('Choose either a teacher or no cover, not both.');
    if (
      choice.note !== undefined &&
      choice.note !== null &&
      typeof choice.note === 'string' &&
      choice.note.length > MAX_NOTE
    ) {
      throw badInput(`A note is at most ${MAX_NOTE} characters.`);
    }
    if (choice.note !== undefined) lesson.note = coverNote(choice.note);
    if (choice.noCover) Object.assign(lesson, { noCover: true, chosenId: null, chosenName: null, status: 'NO_COVER' });
    else if (choice.teacher !== undefined) {
      const name = choice.teacher ? teacherName(storage, schoolId, choice.teacher) : null;
      if (choice.teacher && name === null) throw coded('NOT_FOUND', 'There is no such teacher.');
      Object.assign(lesson, { noCover: false, chosenId: choice.teacher ?? null, chosenName: name, status: 'OPEN' });
      if (lesson.chosenId) touched.push(lesson);
    }
  }
  checkFree(storage, schoolId, { id: plan.id, data: { ...plan.data, lessons } }, touched);
  return lessons;
}

/** Refuses (CONFLICT) a chosen teacher who is away, busy then, or the absent teacher. */
export function checkFree(
  storage: Storage,
  schoolId: string,
  plan: { id: string; data: Data },
  lessons: readonly PlanLesson[],
) {
  for (const lesson of lessons) {
    if (!lesson.chosenId) continue;
    if (lesson.chosenId === plan.data.teacherId)
      throw coded('CONFLICT', 'The absent teacher cannot cover their own lesson.');
    const planBookings: Booking[] = lessonsOf(plan.data)
      .filter((l) => l.key !== lesson.key && l.chosenId && l.status !== 'MOVED')
      .map((l) => ({ teacherId: l.chosenId!, span: span(l) }));
    const found = assessTeachers(storage, schoolId, {
      dateKey: String(plan.data.date),
      span: span(lesson),
      subjectId: lesson.subjectId,
      teacherId: String(plan.data.teacherId),
      skipPlanId: plan.id,
      planBookings,
    }).find((c) => c.candidate.id === lesson.chosenId);
    if (!found) throw coded('NOT_FOUND', 'There is no such teacher.');
    const when = `period ${lesson.period}`;
    if (found.away) throw coded('CONFLICT', `${found.candidate.name} is away on that day.`);
    if (found.busy) throw coded('CONFLICT', `${found.candidate.name} already has a lesson at ${when}.`);
  }
}
