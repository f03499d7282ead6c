/**
 * Reading staff attendance: a person's own history (by dates, term or session, paged) and the
 * administrator's counts over a range of days against the staff on the roster.
 */
import { storedDayKey } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { refOf } from '../../shared/records.js';
import { live } from '../../shared/schoolDay.js';
import { attendanceDay } from './rules.js';
import {
  NON_TEACHING_STAFF,
  STAFF_ATTENDANCE,
  TEACHERS,
  answer,
  ownSchool,
  recordsOf,
  schoolClock,
  staffIdOf,
  type Data,
} from './staffDayRecords.js';

const MAX_HISTORY = 366;

/** The day keys a term holds; a term of another school or none at all holds nothing. */
function termRanges(storage: Storage, schoolId: string, input: { term?: string | null; session?: string | null }) {
  const terms = live(storage, 'terms', schoolId).filter((term) =>
    input.term ? term.id === input.term : refOf(term.data, 'session') === input.session,
  );
  return terms.map((term) => [String(term.data.start ?? '').slice(0, 10), String(term.data.end ?? '').slice(0, 10)]);
}

export function myAttendanceHistory(
  _: unknown,
  args: {
    input: {
      limit?: number | null;
      page?: number | null;
      sortOrder?: string | null;
      term?: string | null;
      session?: string | null;
      dateFrom?: string | null;
      dateTo?: string | null;
    };
  },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['teacher', 'non-teaching-staff']);
  const { input } = args;
  const { services } = ctx;
  const limit = input.limit ?? 30;
  const page = input.page ?? 1;
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  if (!Number.isInteger(page) || page < 1) throw badInput('page must be a positive whole number.');
  const from = input.dateFrom ? storedDayKey(attendanceDay(input.dateFrom)) : null;
  const to = input.dateTo ? storedDayKey(attendanceDay(input.dateTo)) : null;
  const ranges = input.term || input.session ? termRanges(services.storage, identity.schoolId, input) : null;
  const records = recordsOf(services.storage, identity.schoolId, identity.userId)
    .map((record) => ({ record, key: storedDayKey(String(record.data.date ?? '')) }))
    .filter(
      ({ key }) =>
        (!from || key >= from) &&
        (!to || key <= to) &&
        (!ranges || ranges.some(([start, end]) => !!start && !!end && start <= key && key <= end)),
    )
    .sort((a, b) => (input.sortOrder === 'ASC' ? a.key.localeCompare(b.key) : b.key.localeCompare(a.key)));
  const size = Math.min(limit, MAX_HISTORY);
  return {
    items: records.slice((page - 1) * size, page * size).map(({ record }) => answer(services, record)),
    total: records.length,
  };
}

export function adminStaffAttendanceStats(
  _: unknown,
  args: { schoolId: string; startDate?: string | null; endDate?: string | null },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  ownSchool(identity, args.schoolId);
  const { services } = ctx;
  const { storage } = services;
  const today = schoolClock(services, identity.schoolId).todayKey;
  const start = args.startDate ? storedDayKey(attendanceDay(args.startDate)) : today;
  const end = args.endDate ? storedDayKey(attendanceDay(args.endDate)) : start;
  // Not yet approved, or removed from the staff (their records stay): not on the roster.
  const staff = [
    ...live(storage, TEACHERS, identity.schoolId),
    ...live(storage, NON_TEACHING_STAFF, identity.schoolId),
  ].filter((person) => person.data.status !== 'PENDING' && person.data.status !== 'INACTIVE');
  const records = live(storage, STAFF_ATTENDANCE, identity.schoolId).filter((record) => {
    const key = storedDayKey(String(record.data.date ?? ''));
    return key >= start && key <= end;
  });
  const count = (test: (data: Data) => boolean) => records.filter((r) => test(r.data)).length;
  const present = count((d) => d.status === 'PRESENT');
  const marked = new Set(records.map(staffIdOf)).size;
  return {
    totalStaff: staff.length,
    present,
    absent: count((d) => d.status === 'ABSENT'),
    excused: count((d) => d.status === 'EXCUSED'),
    onLeave: count((d) => d.status === 'ON_LEAVE'),
    notMarked: Math.max(0, staff.length - marked),
    presentPercentage: staff.length > 0 ? Math.round((present / staff.length) * 100) : 0,
    lateCount: count((d) => d.status === 'LATE' || d.late === true),
    earlyDepartureCount: count((d) => d.earlyDeparture === true),
  };
}
