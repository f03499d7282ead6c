/**
 * Staff attendance: the schema, and marking the roster. The administrator marks anyone; a teacher
 * or non-teaching staff member marks themself only on leave or excused for today. Sign-in and
 * sign-out are in `staffSignIn.ts`, the history and counts in `staffAttendanceReads.ts`. The server
 * sets the day, the times, lateness and hours worked, judged by the school's own clock and time zone.
 */
import { storedDayKey, utcDayKey } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { planCoverIfAway } from '../cover/index.js';
import { midnightOf } from '../../shared/schoolDay.js';
import { attendanceDay } from './rules.js';
import {
  STAFF_ATTENDANCE,
  answer,
  latestToday,
  newDay,
  ownSchool,
  recordsOf,
  save,
  schoolClock,
  staffMember,
} from './staffDayRecords.js';
import { staffSignIn, staffSignOut } from './staffSignIn.js';
import { adminStaffAttendanceStats, myAttendanceHistory } from './staffAttendanceReads.js';

/** What the administrator sets; a person marks themself only away. */
export const ROSTER_STATUSES = ['PRESENT', 'ABSENT', 'EXCUSED', 'ON_LEAVE'] as const;
const SELF_STATUSES = ['ON_LEAVE', 'EXCUSED'];

const MAX_REASON = 500;

const typeDefs = `
extend type StaffAttendance { hoursWorked: Float, formattedSignIn: String, formattedSignOut: String }
extend type StaffAttendance_staff { firstName: JSON, lastName: JSON }
input StaffLocationInput { latitude: Float!, longitude: Float! }
"staffId and schoolId must be the caller's own."
input SignInInput { staffId: ID!, schoolId: ID, location: StaffLocationInput }
input SignOutInput { attendanceId: ID!, location: StaffLocationInput }
input MarkAttendanceInput { staffId: ID!, status: String!, reason: String, date: String, schoolId: ID }
input UpdateStaffAttendanceInput { id: ID!, status: String! }
input StaffAttendanceQueryInput {
  limit: Int
  page: Int
  sortOrder: String
  term: ID
  session: ID
  dateFrom: String
  dateTo: String
}
type StaffAttendancePage { items: [StaffAttendance!]!, total: Int! }
type StaffAttendanceStats {
  totalStaff: Int!
  present: Int!
  absent: Int!
  excused: Int!
  onLeave: Int!
  notMarked: Int!
  presentPercentage: Int!
  lateCount: Int!
  earlyDepartureCount: Int!
}
extend type Query {
  "The caller's own records, newest first unless sortOrder is ASC."
  myAttendanceHistory(input: StaffAttendanceQueryInput!): StaffAttendancePage!
  adminStaffAttendanceStats(schoolId: ID!, startDate: String, endDate: String): StaffAttendanceStats!
}
extend type Mutation {
  staffSignIn(input: SignInInput!): StaffAttendance!
  staffSignOut(input: SignOutInput!): StaffAttendance!
  markStaffAttendance(input: MarkAttendanceInput!): StaffAttendance!
  updateStaffAttendance(input: UpdateStaffAttendanceInput!): StaffAttendance!
}
`;

function reasonOf(value: unknown): string | null {
  if (typeof value !== 'string' || !value.trim()) return null;
  return value.trim().slice(0, MAX_REASON);
}

function markStaffAttendance(
  _: unknown,
  args: {
    input: { staffId: string; status: string; reason?: string | null; date?: string | null; schoolId?: string | null };
  },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher', 'non-teaching-staff']);
  const { input } = args;
  const { services } = ctx;
  ownSchool(identity, input.schoolId);
  const admin = identity.role === 'admin';
  if (!admin && input.staffId !== identity.userId) throw forbidden('You may mark only your own attendance.');
  const allowed: readonly string[] = admin ? ROSTER_STATUSES : SELF_STATUSES;
  if (!allowed.includes(input.status)) throw badInput(`A status is one of ${allowed.join(', ')}.`);
  const staff = staffMember(services.storage, identity.schoolId, input.staffId);
  if (!staff) throw notFound('There is no such staff member in your school.');
  const clock = schoolClock(services, identity.schoolId);
  const day = input.date ? attendanceDay(input.date) : midnightOf(clock.todayKey);
  if (admin) {
    if (storedDayKey(day) > latestToday(clock)) throw badInput('Attendance cannot be marked for a day after today.');
  } else if (storedDayKey(day) !== clock.todayKey && storedDayKey(day) !== utcDayKey(clock.now)) {
    throw badInput('You may mark yourself only for today.');
  }
  const existing = recordsOf(services.storage, identity.schoolId, input.staffId, day)[0];
  if (existing && !admin) throw badInput('You already have an attendance record for today.');
  const data = {
    ...(existing?.data ?? newDay(services, identity, staff, day)),
    status: input.status,
    late: input.status === 'PRESENT' && existing?.data.late === true,
    reason: reasonOf(input.reason) ?? (existing?.data.reason as string | null | undefined) ?? null,
    markedBy: admin ? 'ADMIN' : 'SELF',
  };
  const saved = save(services, identity.schoolId, data, existing?.id);
  if (admin) planCoverIfAway(services, identity.schoolId, saved.data);
  return answer(services, saved);
}

function updateStaffAttendance(_: unknown, args: { input: { id: string; status: string } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { services } = ctx;
  const record = services.storage.getRecord(STAFF_ATTENDANCE, args.input.id);
  if (!record || record.deleted) throw notFound('That attendance record was not found.');
  if (record.schoolId !== identity.schoolId) throw forbidden('This record belongs to another school.');
  const { status } = args.input;
  if (!(ROSTER_STATUSES as readonly string[]).includes(status)) {
    throw badInput(`A status is one of ${ROSTER_STATUSES.join(', ')}.`);
  }
  const data = { ...record.data, status, late: status === 'PRESENT' && record.data.late === true, markedBy: 'ADMIN' };
  const saved = save(services, identity.schoolId, data, record.id);
  planCoverIfAway(services, identity.schoolId, saved.data);
  return answer(services, saved);
}

export function staffAttendanceModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { myAttendanceHistory, adminStaffAttendanceStats },
      Mutation: { staffSignIn, staffSignOut, markStaffAttendance, updateStaffAttendance },
    },
  };
}
