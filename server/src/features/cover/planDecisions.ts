/**
 * Accepting a plan (the covers given out, each cover teacher told) and cancelling one (an accepted
 * plan's covers taken back, those teachers told), each written into the plan's history.
 */
import { badInput } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { recordOfLesson } from '../attendance/index.js';
import type { HistoryLine } from '../control-room/index.js';
import { live, midnightOf, termOfDay, weekdayOfKey } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { closePlanItem } from './coverPlanCore.js';
import type { Data } from './coverShared.js';
import { type CoverWrites, giveCover, iso } from './coverWrites.js';
import { PLANS } from './freeTeachers.js';
import { applyChoices, checkFree, type Choice } from './planChoices.js';
import { type PlanLesson, keyOf, lessonsOf, historyOf, timetabledLessons, teacherName } from './planLessons.js';

export const historyLine = (
  w: CoverWrites,
  action: string,
  byName: string | null,
  text: string | null,
): HistoryLine => ({
  at: iso(w.nowMs),
  action,
  byName,
  text,
});

export function savePlan(w: CoverWrites, plan: StoredRecord, data: Data, line?: HistoryLine): StoredRecord {
  const next = line ? { ...data, history: [...historyOf(data), line] } : data;
  return w.storage.saveDocument(PLANS, plan.id, w.schoolId, next);
}

/** The day record of a plan's lesson, made when there is none yet; null when it left the timetable. */
function dayRecordOf(w: CoverWrites, plan: StoredRecord, lesson: PlanLesson): StoredRecord | null {
  const dateKey = String(plan.data.date);
  const timetabled = timetabledLessons(w.storage, w.schoolId, String(plan.data.teacherId), dateKey).find(
    (l) => keyOf(l) === lesson.key,
  );
  if (!timetabled) return null;
  const found = w.storage
    .listLive({
      collection: PERIOD_ATTENDANCE,
      schoolId: w.schoolId,
      where: [{ paths: ['$.date'], value: midnightOf(dateKey) }],
      offset: 0,
      limit: 100_000,
    })
    .items.find(
      (r) =>
        r.data.teacherId === timetabled.teacherId &&
        r.data.classSectionId === timetabled.classSectionId &&
        r.data.period === timetabled.period,
    );
  if (found) return found;
  const termId = termOfDay(w.storage, w.schoolId, dateKey)?.id ?? null;
  return w.saveLesson(recordOfLesson(w.schoolId, termId, dateKey, timetabled));
}

/**
 * Accepts a proposed plan with any last choices: each chosen lesson's record gets its cover, each
 * cover teacher is told once with their lessons, and the plan's item closes. BAD_USER_INPUT for a
 * plan not proposed.
 */
export function acceptPlan(
  w: CoverWrites,
  plan: StoredRecord,
  choices: readonly Choice[] | null,
  byName: string,
): StoredRecord {
  if (plan.data.status === 'CANCELLED') throw badInput('This cover plan was cancelled. Plan the day again.');
  if (plan.data.status !== 'PROPOSED') throw badInput('This cover plan has already been accepted.');
  const lessons = choices?.length ? applyChoices(w.storage, w.schoolId, plan, choices) : lessonsOf(plan.data);
  // Time has passed since the choices were made: every chosen teacher is checked again.
  checkFree(w.storage, w.schoolId, { id: plan.id, data: { ...plan.data, lessons } }, lessons);
  const absent = teacherName(w.storage, w.schoolId, plan.data.teacherId) ?? 'a colleague';
  const date = String(plan.data.date);
  const told = new Map<string, string[]>();
  let covered = 0;
  for (const lesson of lessons) {
    if (!lesson.chosenId || lesson.status === 'MOVED') continue;
    const record = dayRecordOf(w, plan, lesson);
    if (!record) {
      lesson.status = 'MOVED';
      continue;
    }
    giveCover(w, record, {
      teacherId: lesson.chosenId,
      teacherName: lesson.chosenName,
      note: lesson.note,
      assignedAt: iso(w.nowMs),
      planId: plan.id,
    });
    lesson.status = 'COVERED';
    covered += 1;
    const line = `${lesson.className}, period ${lesson.period} (${lesson.subjectName ?? 'lesson'}${lesson.timeStart ? `, ${lesson.timeStart}` : ''})${lesson.note ? `. Note: ${lesson.note}` : ''}`;
    told.set(lesson.chosenId, [...(told.get(lesson.chosenId) ?? []), line]);
  }
  for (const [teacherId, lines] of told) {
    w.tell(
      teacherId,
      'You are covering a lesson',
      `You cover for ${absent} on ${weekdayOfKey(date).toLowerCase()} ${date}: ${lines.join('; ')}.`,
      plan.id,
    );
  }
  const saved = savePlan(
    w,
    plan,
    { ...plan.data, lessons, status: 'ACCEPTED', acceptedAt: iso(w.nowMs), acceptedByName: byName },
    historyLine(
      w,
      'ACCEPTED',
      byName,
      `${covered} of ${lessons.length} lessons covered; the cover teachers were told.`,
    ),
  );
  closePlanItem(w, plan.id, { status: 'RESOLVED', action: 'RESOLVED', text: 'The cover plan was accepted.', byName });
  return saved;
}

/** Cancels a plan; an accepted one's covers are taken back and those teachers told. */
export function cancelPlan(w: CoverWrites, plan: StoredRecord, byName: string): StoredRecord {
  if (plan.data.status === 'CANCELLED') throw badInput('This cover plan is already cancelled.');
  const taken = new Map<string, string[]>();
  if (plan.data.status === 'ACCEPTED') {
    for (const record of live(w.storage, PERIOD_ATTENDANCE, w.schoolId)) {
      const cover = record.data.cover as Data | null | undefined;
      if (!cover || cover.planId !== plan.id) continue;
      w.saveLesson({ ...record.data, cover: null }, record.id);
      const teacherId = String(cover.teacherId);
      taken.set(teacherId, [...(taken.get(teacherId) ?? []), `period ${String(record.data.period)}`]);
    }
  }
  const date = String(plan.data.date);
  const absent = teacherName(w.storage, w.schoolId, plan.data.teacherId) ?? 'a colleague';
  for (const [teacherId, periods] of taken) {
    w.tell(
      teacherId,
      'A cover was taken back',
      `You no longer cover for ${absent} on ${weekdayOfKey(date).toLowerCase()} ${date} (${periods.join(', ')}): the cover plan was cancelled.`,
      plan.id,
    );
  }
  const lessons = lessonsOf(plan.data).map((l) => (l.status === 'COVERED' ? { ...l, status: 'OPEN' } : l));
  const saved = savePlan(
    w,
    plan,
    { ...plan.data, lessons, status: 'CANCELLED' },
    historyLine(
      w,
      'CANCELLED',
      byName,
      taken.size
        ? `Covers taken back from ${taken.size} ${taken.size === 1 ? 'teacher' : 'teachers'}, who were told.`
        : null,
    ),
  );
  closePlanItem(w, plan.id, {
    status: 'DISMISSED',
    action: 'DISMISSED',
    text: 'The cover plan was cancelled.',
    byName,
  });
  return saved;
}
