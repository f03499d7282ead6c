/**
 * Cover plans: an absent teacher's day, one entry a lesson, each with the server's proposed cover
 * teacher and the planner's choice. Making a plan proposes, lesson by lesson, the first teacher free
 * then and within the cover rules, never one teacher for two lessons at once (across plans too);
 * accepting gives out the covers and tells each cover teacher; cancelling an accepted plan takes
 * them back and tells those teachers (`planDecisions.ts`, with the planner's choices checked in
 * `planChoices.ts`). Shared by the operations and the demo school.
 */
import type { Services } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import {
  AWAY_STATUSES,
  awayTeacherIds,
  closeItem,
  openItem,
  openItemByKey,
  saveItem,
  effectiveKind,
  settingsOf,
} from '../control-room/index.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { liveRecord, localInstant, schoolTimeZone, weekdayOfKey } from '../../shared/schoolDay.js';
import type { Data } from './coverShared.js';
import { PLANS } from './freeTeachers.js';
import { ITEM_KIND, type CoverWrites, writesOf, iso } from './coverWrites.js';
import {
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

export function closePlanItem(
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
