/**
 * What the Control Room reads: the administrator's view of the day (`opsRoom`, with today's live
 * figures and the school-day note), the closed items (`opsItems`) and each owner's open items
 * (`myOpsItems`). Each brings the items up to date with the clock first.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { STORES } from '../../sync/stores.js';
import { localMoment, schoolDayOf, schoolNow, schoolTimeZone, live } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { refOf } from '../../shared/records.js';
import { AWAY_STATUSES, checkSchool, registersTaken, settleItems } from './detection.js';
import { OPS_GROUPS, settingsOf } from './opsKinds.js';
import { iso, isOpen, itemAnswer, itemsOf } from './opsItems.js';

type Data = Record<string, unknown>;

const STAFF_ATTENDANCE = STORES.get('staff_attendance')?.collection ?? 'staff_attendance';
const MAX_CLOSED = 200;

function dayNoteOf(reason: string | null, label: string | null): string | null {
  if (reason === 'WEEKEND') return 'It is the weekend: no lessons or registers today.';
  if (reason === 'HOLIDAY') return `Today is a holiday${label ? `: ${label}` : ''}.`;
  if (reason === 'OUTSIDE_TERM') return 'Today falls outside the school terms.';
  return null;
}

/** Today's live figures: registers, lessons not yet checked into, staff away. */
function liveFigures(ctx: Context, schoolId: string, dateKey: string, minutes: number) {
  const { storage } = ctx.services;
  const midnight = `${dateKey}T00:00:00.000Z`;
  const onDay = (collection: string) =>
    storage.listLive({
      collection,
      schoolId,
      where: [{ paths: ['$.date'], value: midnight }],
      offset: 0,
      limit: 100_000,
    }).items;
  const withStudents = new Set(live(storage, 'students', schoolId).map((s) => refOf(s.data, 'class')));
  const sections = live(storage, 'class_sections', schoolId).filter(
    (s) => refOf(s.data, 'classTeacher') && withStudents.has(s.id),
  );
  const taken = registersTaken(storage, schoolId, dateKey);
  return {
    lessonsNotStarted: onDay(PERIOD_ATTENDANCE).filter((r) => {
      const start = clockMinutes(r.data.timeStart as string | null);
      return r.data.status === 'SCHEDULED' && start !== null && start <= minutes;
    }).length,
    registersTaken: sections.filter((s) => taken.has(s.id)).length,
    registersTotal: sections.length,
    staffAway: onDay(STAFF_ATTENDANCE).filter((r) => AWAY_STATUSES.includes(String(r.data.status))).length,
  };
}

export function opsRoom(_: unknown, args: { refresh?: boolean | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  const settings = settingsOf(storage, schoolId);
  if (settings.enabled) {
    if (args.refresh) checkSchool(ctx.services, schoolId, nowMs);
    else settleItems(storage, schoolId, nowMs);
  }
  const zone = schoolTimeZone(storage, schoolId);
  const here = localMoment(nowMs, zone);
  const dayOf = (value: unknown) => (typeof value === 'string' ? localMoment(Date.parse(value), zone).dateKey : '');
  const all = itemsOf(storage, schoolId).map((r) => itemAnswer(storage, r, nowMs));
  const open = all.filter((i) => isOpen(i)).sort((a, b) => String(a.dueAt).localeCompare(String(b.dueAt)));
  const day = schoolDayOf(storage, schoolId, here.dateKey);
  const weekAgo = iso(nowMs - 7 * 86_400_000);
  return {
    enabled: settings.enabled,
    asOf: settings.lastRunAt ?? iso(nowMs),
    isSchoolDay: day.isSchoolDay,
    dayNote: dayNoteOf(day.reason, day.label),
    summary: {
      open: open.length,
      overdue: open.filter((i) => i.overdue).length,
      dueToday: open.filter((i) => !i.overdue && dayOf(i.dueAt) === here.dateKey).length,
      escalated: open.filter((i) => Number(i.escalationLevel) > 0).length,
      fixedToday: all.filter((i) => i.status === 'RESOLVED' && dayOf(i.resolvedAt) === here.dateKey).length,
      notDoneInTime: all.filter((i) => i.status === 'EXPIRED' && String(i.resolvedAt) >= weekAgo).length,
    },
    live: liveFigures(ctx, schoolId, here.dateKey, here.minutes),
    groups: OPS_GROUPS.map((g) => {
      const mine = open.filter((i) => i.group === g.key);
      return { ...g, open: mine.length, overdue: mine.filter((i) => i.overdue).length };
    }),
    items: settings.enabled ? open : [],
  };
}

export function opsItems(_: unknown, args: { limit?: number | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  settleItems(storage, schoolId, nowMs);
  const limit = Math.min(Math.max(Number.isInteger(args.limit) ? (args.limit as number) : 100, 1), MAX_CLOSED);
  return itemsOf(storage, schoolId)
    .filter((r) => !isOpen(r.data))
    .sort((a, b) => String(b.data.resolvedAt ?? '').localeCompare(String(a.data.resolvedAt ?? '')))
    .slice(0, limit)
    .map((r) => itemAnswer(storage, r, nowMs));
}

export function myOpsItems(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx);
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  settleItems(storage, identity.schoolId, nowMs);
  const mine = (data: Data) => (identity.role === 'admin' ? !data.ownerId : data.ownerId === identity.userId);
  return itemsOf(storage, identity.schoolId, true)
    .filter((r) => mine(r.data))
    .sort((a, b) => String(a.data.dueAt).localeCompare(String(b.data.dueAt)))
    .map((r) => itemAnswer(storage, r, nowMs));
}
