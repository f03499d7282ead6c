/**
 * Cover plans: an absent teacher's day, one entry a lesson, each with the server's proposed cover
 * teacher and the planner's choice. Making a plan proposes, lesson by lesson, the first teacher free
 * then and within the cover rules, never one teacher for two lessons at once (across plans too);
 * accepting gives out the covers and tells each cover teacher; cancelling an accepted plan takes
 * them back and tells those teachers. Shared by the operations and the demo school.
 */
import type { Services } from '../../graphql/context.js';
import { badInput, coded } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { recordOfLesson } from '../attendance/index.js';
import {
  AWAY_STATUSES,
  awayTeacherIds,
  closeItem,
  openItem,
  openItemByKey,
  saveItem,
  type HistoryLine,
  effectiveKind,
  settingsOf,
} from '../control-room/index.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import {
  live,
  liveRecord,
  localInstant,
  midnightOf,
  schoolTimeZone,
  termOfDay,
  weekdayOfKey,
} from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { span, type Data } from './coverShared.js';
import { assessTeachers, PLANS, type Booking } from './freeTeachers.js';
import { MAX_NOTE, ITEM_KIND, type CoverWrites, writesOf, coverNote, iso, giveCover } from './coverWrites.js';
import {
  type PlanLesson,
  keyOf,
  lessonsOf,
  historyOf,
  timetabledLessons,
  teacherName,
  lessonOptions,
  proposeLessons,
  livePlanOf,
} from './planLessons.js';

/** Makes the plan of a teacher and day, or finds the one still proposed or accepted. */
export function planFor(w: CoverWrites, teacherId: string, dateKey: string): StoredRecord {
  const found = livePlanOf(w.storage, w.schoolId, teacherId, dateKey);
  if (found) return found;
  const id = newId();
  const away = awayTeacherIds(w.storage, w.schoolId, dateKey).has(teacherId);
  const data: Data = {
    teacherId,
    date: dateKey,
    weekday: weekdayOfKey(dateKey),
    reason: away ? 'STAFF_ATTENDANCE' : 'PLANNED',
    status: 'PROPOSED',
    acceptedAt: null,
    acceptedByName: null,
  };
  const lessons = proposeLessons(w.storage, w.schoolId, id, data);
  const proposed = lessons.filter((l) => l.chosenId).length;
  data.lessons = lessons;
  data.history = [
    {
      at: iso(w.nowMs),
      action: 'PROPOSED',
      byName: null,
      text: lessons.length
        ? `A cover teacher proposed for ${proposed} of ${lessons.length} lessons.`
        : 'No lessons on this day.',
    },
  ];
  return w.storage.saveDocument(PLANS, id, w.schoolId, data);
}

/**
 * Opens the plan's Control Room item (when the Control Room and its cover-plan kind are on and the plan
 * has lessons and none is open yet), due at the start of the first lesson.
 */
export function openPlanItem(w: CoverWrites, plan: StoredRecord): void {
  const settings = settingsOf(w.storage, w.schoolId);
  const lessons = lessonsOf(plan.data);
  const key = `${ITEM_KIND}:${plan.id}`;
  if (!settings.enabled || !effectiveKind(settings, ITEM_KIND).enabled || lessons.length === 0) return;
  if (openItemByKey(w.storage, w.schoolId, key)) return;
  const date = String(plan.data.date);
  const first = Math.min(...lessons.map((l) => clockMinutes(l.timeStart) ?? 8 * 60));
  const name = teacherName(w.storage, w.schoolId, plan.data.teacherId) ?? 'A teacher';
  openItem(
    w.storage,
    w.schoolId,
    {
      kind: ITEM_KIND,
      target: { kind: ITEM_KIND, id: plan.id },
      title: `Cover plan for ${name}, ${weekdayOfKey(date).toLowerCase()} ${date}`,
      detail: `${name} is away with ${lessons.length} lessons to cover. Check the proposed cover teachers and accept the plan.`,
      ownerId: null,
      dueAt: iso(localInstant(date, first, schoolTimeZone(w.storage, w.schoolId))),
      day: date,
      key,
    },
    w.nowMs,
  );
}

/** What marking a teacher away does: the day's plan is made (or found) and its item opened. */
export function planForAbsence(w: CoverWrites, teacherId: string, dateKey: string): StoredRecord {
  const plan = planFor(w, teacherId, dateKey);
  if (plan.data.status === 'PROPOSED') openPlanItem(w, plan);
  return plan;
}

function closePlanItem(
  w: CoverWrites,
  planId: string,
  close: { status: string; action: string; text: string; byName: string },
) {
  const item = openItemByKey(w.storage, w.schoolId, `${ITEM_KIND}:${planId}`);
  if (!item) return;
  const closed = closeItem(item.data, {
    ...close,
    how: close.status === 'RESOLVED' ? 'FIXED' : 'BY_HAND',
    nowMs: w.nowMs,
  });
  saveItem(w.storage, w.schoolId, closed, item.id);
}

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
function checkFree(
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

/** A plan as the operations answer it: names read now, a proposed plan's options worked out now. */
export function planAnswer(storage: Storage, plan: StoredRecord): Data {
  const d = plan.data;
  const proposed = d.status === 'PROPOSED';
  const onTimetable = new Set(
    timetabledLessons(storage, plan.schoolId!, String(d.teacherId), String(d.date)).map((l) => keyOf(l)),
  );
  const lessons = lessonsOf(d).map((l) => ({
    ...l,
    status: proposed && !onTimetable.has(l.key) ? 'MOVED' : l.status,
  }));
  const shown = { id: plan.id, data: { ...d, lessons } };
  return {
    id: plan.id,
    date: d.date,
    weekday: d.weekday,
    teacherId: d.teacherId,
    teacherName: teacherName(storage, plan.schoolId!, d.teacherId),
    reason: d.reason ?? null,
    status: d.status,
    acceptedAt: d.acceptedAt ?? null,
    acceptedByName: d.acceptedByName ?? null,
    lessons: lessons.map((l) => ({
      ...l,
      options: proposed && l.status !== 'MOVED' ? lessonOptions(storage, plan.schoolId!, shown, l) : [],
    })),
    history: historyOf(d),
  };
}

/**
 * What the staff register does after saving a day: a teacher marked away gets the day's cover plan
 * and its Control Room item. Anyone else, or any other status, is left alone.
 */
export function planCoverIfAway(services: Services, schoolId: string, day: Data): void {
  if (!AWAY_STATUSES.includes(String(day.status))) return;
  const staffId = refId(day.staff) ?? refId(day.staffId);
  if (!staffId || !liveRecord(services.storage, 'teachers', schoolId, staffId)) return;
  const dateKey = String(day.date ?? '').slice(0, 10);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(dateKey)) return;
  planForAbsence(writesOf(services, schoolId), staffId, dateKey);
}
