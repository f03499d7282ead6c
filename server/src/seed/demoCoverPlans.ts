/**
 * The demo school's cover plans: today's proposal for the teacher the Control Room seed marks away
 * (with its Control Room item), and an accepted plan for the teacher on leave earlier in the
 * fortnight, its covers given out with a note and its history. Nobody is told: the demo's feeds
 * start empty.
 */
import { type CoverWrites } from '../features/cover/coverWrites.js';
import { lessonsOf } from '../features/cover/planLessons.js';
import { planFor, planForAbsence } from '../features/cover/coverPlanCore.js';
import { acceptPlan, historyLine, savePlan } from '../features/cover/planDecisions.js';
import { isWeekday, live, localInstant, localMoment, schoolTimeZone, weekdayOfKey } from '../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../shared/teacherSchedule.js';
import { refId } from '../sync/projection.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

const MINUTE = 60_000;

function nextMonday(dateKey: string): string {
  const ms = Date.parse(`${dateKey}T00:00:00.000Z`);
  const ahead = (8 - new Date(ms).getUTCDay()) % 7 || 7;
  return new Date(ms + ahead * 86_400_000).toISOString().slice(0, 10);
}

export function seedDemoCoverPlans(storage: Storage, input: { schoolId: string; awayId: string | null; today: Date }) {
  const { schoolId } = input;
  const nowMs = input.today.getTime();
  const zone = schoolTimeZone(storage, schoolId);
  const todayKey = localMoment(nowMs, zone).dateKey;
  const writes = (at: number): CoverWrites => ({
    storage,
    schoolId,
    nowMs: at,
    saveLesson: (data, id) => storage.saveDocument(PERIOD_ATTENDANCE, id ?? newId(), schoolId, data),
    tell: () => undefined,
  });

  // On a weekend the demo's teacher away has Monday's plan waiting, as the Control Room shows Monday's lessons.
  const planDay = isWeekday(weekdayOfKey(todayKey)) ? todayKey : nextMonday(todayKey);
  if (input.awayId) planForAbsence(writes(nowMs - 25 * MINUTE), input.awayId, planDay);

  // The first day of leave taken by a teacher before today.
  const leave = live(storage, 'staff_attendance', schoolId)
    .filter((r) => r.data.status === 'ON_LEAVE' && String(r.data.date).slice(0, 10) < todayKey)
    .map((r) => ({ teacherId: refId(r.data.staff), dateKey: String(r.data.date).slice(0, 10) }))
    .filter(
      (l): l is { teacherId: string; dateKey: string } => !!l.teacherId && !!storage.getRecord('teachers', l.teacherId),
    )
    .sort((a, b) => a.dateKey.localeCompare(b.dateKey))[0];
  if (!leave) return;
  const morning = localInstant(leave.dateKey, 7 * 60 + 10, zone);
  const plan = planFor(writes(morning), leave.teacherId, leave.dateKey);
  const lessons = lessonsOf(plan.data);
  if (lessons.length === 0) return;
  const changed = writes(morning + 8 * MINUTE);
  const noted = savePlan(
    changed,
    plan,
    {
      ...plan.data,
      lessons: lessons.map((l, i) => (i === 0 ? { ...l, note: 'Go over exercise 4 and mark the homework.' } : l)),
    },
    historyLine(changed, 'CHANGED', 'Administrator', '1 lesson changed.'),
  );
  acceptPlan(writes(morning + 12 * MINUTE), noted, null, 'Administrator');
}
