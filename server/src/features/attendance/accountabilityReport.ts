/**
 * The accountability report over a date range: each person's lessons and duties tallied, with the
 * flags worth a look (missed lessons, disputes, lateness, check-ins without proof or refused), the
 * flagged people first.
 */
import { DAY_MS } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import { requirePermission } from '../permissions/index.js';
import { live, midnightOf, schoolNow, utcDayKeyOf } from '../../shared/schoolDay.js';
import { schoolMoment, STAFF_DUTIES } from '../../shared/dutyRules.js';
import { dutyView, personOf, staffMember } from './dutyRecords.js';
import { MONITOR_KEYS, graceOf, lessonStatusNow, lessonsBetween } from './accountableLessons.js';

const MAX_REPORT_DAYS = 366;

interface ReportTally {
  staffId: string;
  lessons: number;
  present: number;
  late: number;
  missed: number;
  excused: number;
  disputed: number;
  selfReported: number;
  refused: number;
  duties: number;
  dutiesDone: number;
  dutiesVerified: number;
  dutiesMissed: number;
  dutiesDisputed: number;
  dutiesLate: number;
}

const plural = (n: number, one: string, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;

/** What to check about one person's tally; none of it proves anything on its own. */
export function reportFlags(t: ReportTally): Array<{ code: string; message: string }> {
  const flags: Array<{ code: string; message: string }> = [];
  if (t.missed > 0) flags.push({ code: 'MISSED_LESSONS', message: `Missed ${plural(t.missed, 'lesson')}` });
  if (t.disputed > 0) {
    flags.push({
      code: 'REP_DISPUTED',
      message: `A class rep said they didn't come to ${plural(t.disputed, 'lesson')}`,
    });
  }
  if (t.late >= 3) flags.push({ code: 'OFTEN_LATE', message: `Late to ${t.late} of ${t.lessons} lessons` });
  if (t.selfReported > 0) {
    flags.push({ code: 'SELF_REPORTED', message: `Checked in without proof ${plural(t.selfReported, 'time')}` });
  }
  if (t.refused > 0) flags.push({ code: 'REFUSED_CHECK_INS', message: `${plural(t.refused, 'refused check-in')}` });
  if (t.dutiesMissed > 0)
    flags.push({ code: 'MISSED_DUTIES', message: `Missed ${plural(t.dutiesMissed, 'duty', 'duties')}` });
  if (t.dutiesDisputed > 0) {
    flags.push({ code: 'DISPUTED_DUTIES', message: `${plural(t.dutiesDisputed, 'duty', 'duties')} disputed` });
  }
  return flags;
}

export function staffAccountabilityReport(_: unknown, args: { from: string; to: string }, ctx: Context) {
  const identity = requirePermission(ctx, MONITOR_KEYS);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const from = utcDayKeyOf(args.from);
  const to = utcDayKeyOf(args.to);
  if (!from || !to) throw badInput('Give both dates as dates.');
  if (to < from) throw badInput('The start must be on or before the end.');
  if ((Date.parse(to) - Date.parse(from)) / DAY_MS >= MAX_REPORT_DAYS) throw badInput('Choose a year at most.');
  const here = schoolMoment(storage, schoolId, schoolNow(ctx.services));
  const grace = graceOf(storage, schoolId);
  const tallies = new Map<string, ReportTally>();
  const tally = (staffId: string) => {
    let t = tallies.get(staffId);
    if (!t) {
      t = {
        staffId,
        lessons: 0,
        present: 0,
        late: 0,
        missed: 0,
        excused: 0,
        disputed: 0,
        selfReported: 0,
        refused: 0,
        duties: 0,
        dutiesDone: 0,
        dutiesVerified: 0,
        dutiesMissed: 0,
        dutiesDisputed: 0,
        dutiesLate: 0,
      };
      tallies.set(staffId, t);
    }
    return t;
  };
  for (const lesson of lessonsBetween(storage, schoolId, from, to)) {
    const status = lessonStatusNow(
      lesson.data,
      String(lesson.data.date).slice(0, 10),
      here.dateKey,
      here.minutes,
      grace,
    );
    if (status === 'SCHEDULED' || status === 'CANCELLED') continue;
    const t = tally(String(lesson.data.teacherId));
    t.lessons += 1;
    if (status === 'PRESENT') t.present += 1;
    if (status === 'MISSED' || status === 'ABSENT') t.missed += 1;
    if (status === 'EXCUSED') t.excused += 1;
    if (status === 'DISPUTED') t.disputed += 1;
    if (lesson.data.late === true) t.late += 1;
    const methods = (lesson.data.evidence as { methods?: unknown } | undefined)?.methods;
    if (Array.isArray(methods) && methods.includes('SELF')) t.selfReported += 1;
    const attempts = lesson.data.checkInAttempts;
    if (Array.isArray(attempts)) t.refused += attempts.filter((a) => (a as { failed?: unknown }).failed).length;
  }
  for (const record of live(storage, STAFF_DUTIES, schoolId)) {
    const key = String(record.data.date ?? '').slice(0, 10);
    if (key < from || key > to) continue;
    const duty = dutyView(ctx.services, record);
    if (duty.status === 'CANCELLED' || duty.status === 'SCHEDULED') continue;
    const t = tally(String(record.data.staffId));
    t.duties += 1;
    if (duty.status === 'COMPLETED') t.dutiesDone += 1;
    if (duty.status === 'MISSED') t.dutiesMissed += 1;
    const verdict = (record.data.review as { verdict?: string } | null)?.verdict;
    if (verdict === 'VERIFIED') t.dutiesVerified += 1;
    if (verdict === 'DISPUTED') t.dutiesDisputed += 1;
  }
  const rows = [...tallies.values()]
    .filter((t) => staffMember(storage, schoolId, t.staffId))
    .map((t) => {
      const counted = t.lessons - t.excused;
      return {
        staff: personOf(storage, schoolId, t.staffId)!,
        lessons: t.lessons,
        present: t.present,
        late: t.late,
        missed: t.missed,
        excused: t.excused,
        disputed: t.disputed,
        attendanceRate: counted > 0 ? Math.round((100 * t.present) / counted) : null,
        duties: t.duties,
        dutiesDone: t.dutiesDone,
        dutiesVerified: t.dutiesVerified,
        dutiesMissed: t.dutiesMissed,
        flags: reportFlags(t),
      };
    })
    .sort(
      (a, b) =>
        Number(b.flags.length > 0) - Number(a.flags.length > 0) ||
        `${a.staff.lastName} ${a.staff.firstName}`.localeCompare(`${b.staff.lastName} ${b.staff.firstName}`),
    );
  return { from: midnightOf(from), to: midnightOf(to), rows };
}
