/**
 * Staff sign-in and the staff attendance roster. A teacher or non-teaching staff member signs in
 * and out for themself (inside the school's radius when it asks for one), or marks themself on
 * leave or excused for today; the administrator marks anyone. The server sets the day, the
 * times, lateness and hours worked, judged by the school's own clock and time zone.
 */
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { toItem } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { planCoverIfAway } from '../cover/index.js';
import { refOf } from '../../shared/records.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { live, localMoment, midnightOf, schoolNow, schoolTimeZone, termOfDay } from '../../shared/schoolDay.js';
import { attendanceDay, dayKey } from './rules.js';

export const STAFF_ATTENDANCE = STORES.get('staff_attendance')!.collection;
const TEACHERS = STORES.get('teachers')!.collection;
const NON_TEACHING_STAFF = STORES.get('non_teaching_staff')!.collection;

/** What the administrator sets; a person marks themself only away. */
export const ROSTER_STATUSES = ['PRESENT', 'ABSENT', 'EXCUSED', 'ON_LEAVE'] as const;
const SELF_STATUSES = ['ON_LEAVE', 'EXCUSED'];
const STATUS_LABELS: Record<string, string> = {
  PRESENT: 'Present',
  LATE: 'Late',
  ABSENT: 'Absent',
  EXCUSED: 'Excused',
  ON_LEAVE: 'On Leave',
};

const DEFAULT_RADIUS_METERS = 100;
const DEFAULT_LATE_AFTER = '7:40 AM';
const EARTH_RADIUS_METERS = 6_371_000;
const MAX_HISTORY = 366;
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

type Data = Record<string, unknown>;
interface Fix {
  latitude: number;
  longitude: number;
}

/** Metres between two points on the earth's surface (haversine). */
export function distanceMeters(a: Fix, b: Fix): number {
  const rad = (deg: number) => (deg * Math.PI) / 180;
  const dLat = rad(b.latitude - a.latitude);
  const dLon = rad(b.longitude - a.longitude);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.latitude)) * Math.cos(rad(b.latitude)) * Math.sin(dLon / 2) ** 2;
  return 2 * EARTH_RADIUS_METERS * Math.asin(Math.min(1, Math.sqrt(h)));
}

function fixOf(value: unknown): Fix | null {
  if (value == null) return null;
  const { latitude, longitude } = value as Partial<Fix>;
  if (
    typeof latitude !== 'number' ||
    typeof longitude !== 'number' ||
    !Number.isFinite(latitude) ||
    !Number.isFinite(longitude) ||
    Math.abs(latitude) > 90 ||
    Math.abs(longitude) > 180
  ) {
    throw badInput('A location is a latitude between -90 and 90 and a longitude between -180 and 180.');
  }
  return { latitude, longitude };
}

function schoolOf(storage: Storage, schoolId: string): Data {
  return storage.getRecord('schools', schoolId)?.data ?? {};
}

function staffSettings(school: Data): Data {
  const settings = school.staffAttendanceSettings;
  return settings && typeof settings === 'object' ? (settings as Data) : {};
}

/** The school's grounds when staff must sign in on them: its location and radius. */
function geofenceOf(school: Data): { centre: Fix; radius: number } | null {
  const settings = staffSettings(school);
  if (settings.geofencingEnabled !== true) return null;
  const { latitude, longitude } = (school.location ?? {}) as Partial<Fix>;
  // Without a place to measure from there is no fence to test.
  if (typeof latitude !== 'number' || typeof longitude !== 'number' || !latitude || !longitude) return null;
  const radius =
    typeof settings.radiusMeters === 'number' && settings.radiusMeters > 0
      ? settings.radiusMeters
      : DEFAULT_RADIUS_METERS;
  return { centre: { latitude, longitude }, radius };
}

interface SchoolClock {
  now: number;
  zone: string;
  /** Today's date in the school's zone. */
  todayKey: string;
  /** Minutes since the school's midnight. */
  minutes: number;
}

function schoolClock(services: Services, schoolId: string): SchoolClock {
  const now = schoolNow(services);
  const zone = schoolTimeZone(services.storage, schoolId);
  const moment = localMoment(now, zone);
  return { now, zone, todayKey: moment.dateKey, minutes: moment.minutes };
}

/** The later of the school's date and the UTC date: a page counts days in UTC, the school in its zone. */
const latestToday = (clock: SchoolClock) => {
  const utc = new Date(clock.now).toISOString().slice(0, 10);
  return utc > clock.todayKey ? utc : clock.todayKey;
};

function formattedTime(value: unknown, zone: string): string | null {
  if (typeof value !== 'string' || !value) return null;
  const ms = Date.parse(value);
  if (Number.isNaN(ms)) return null;
  return new Intl.DateTimeFormat('en-US', { timeZone: zone, hour: '2-digit', minute: '2-digit' }).format(ms);
}

/** The staff record of a teacher or non-teaching staff member of the school, with its type. */
function staffMember(storage: Storage, schoolId: string, id: string): { record: StoredRecord; type: string } | null {
  for (const [collection, type] of [
    [TEACHERS, 'Teacher'],
    [NON_TEACHING_STAFF, 'NonTeachingStaff'],
  ] as const) {
    const record = storage.getRecord(collection, id);
    if (record && !record.deleted && record.schoolId === schoolId) return { record, type };
  }
  return null;
}

const staffIdOf = (record: StoredRecord) => refId(record.data.staff) ?? refId(record.data.staffId);

function answer(services: Services, record: StoredRecord): Data {
  const { storage } = services;
  const zone = schoolTimeZone(storage, record.schoolId!);
  const staffId = staffIdOf(record);
  const person = staffId ? staffMember(storage, record.schoolId!, staffId)?.record : null;
  return {
    ...toItem(record),
    school: { id: record.schoolId },
    staff: staffId
      ? { id: staffId, firstName: person?.data.firstName ?? null, lastName: person?.data.lastName ?? null }
      : null,
    late: record.data.late === true,
    earlyDeparture: record.data.earlyDeparture === true,
    hoursWorked: typeof record.data.hoursWorked === 'number' ? record.data.hoursWorked : null,
    formattedSignIn: formattedTime(record.data.signInTime, zone),
    formattedSignOut: formattedTime(record.data.signOutTime, zone),
  };
}

function recordsOf(storage: Storage, schoolId: string, staffId: string, day?: string): StoredRecord[] {
  return storage.listLive({
    collection: STAFF_ATTENDANCE,
    schoolId,
    where: [
      { paths: ['$.staff.id', '$.staffId', '$.staff'], value: staffId },
      ...(day ? [{ paths: ['$.date'], value: day }] : []),
    ],
    offset: 0,
    limit: day ? 1 : 10_000,
  }).items;
}

function save(services: Services, schoolId: string, data: Data, id?: string): StoredRecord {
  return saveDocument(services, { collection: STAFF_ATTENDANCE, schoolId, id, data });
}

/** A new record of one person's day, with every field the local table asks for. */
function newDay(services: Services, identity: Identity, staff: { record: StoredRecord; type: string }, day: string) {
  const term = termOfDay(services.storage, identity.schoolId, dayKey(day));
  return {
    schoolId: identity.schoolId,
    school: { id: identity.schoolId },
    staff: { id: staff.record.id },
    staffType: staff.type,
    term: term ? { id: term.id } : null,
    date: day,
    status: 'NOT_MARKED',
    late: false,
    earlyDeparture: false,
    signInTime: null,
    signOutTime: null,
    reason: null,
    notes: null,
    markedBy: 'SELF',
    location: null,
    hoursWorked: null,
  };
}

const ownSchool = (identity: Identity, schoolId: unknown) => {
  if (schoolId != null && schoolId !== identity.schoolId)
    throw forbidden('You may record attendance only for your own school.');
};

function staffSignIn(
  _: unknown,
  args: { input: { staffId: string; schoolId?: string | null; location?: unknown } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['teacher', 'non-teaching-staff']);
  const { input } = args;
  ownSchool(identity, input.schoolId);
  if (input.staffId !== identity.userId) throw forbidden('You may sign in only yourself.');
  const { services } = ctx;
  const staff = staffMember(services.storage, identity.schoolId, identity.userId);
  if (!staff) throw notFound('Your staff record was not found.');
  const fix = fixOf(input.location);
  const school = schoolOf(services.storage, identity.schoolId);
  const fence = geofenceOf(school);
  if (fence) {
    if (!fix) throw badInput('Your location is required to sign in');
    if (distanceMeters(fix, fence.centre) > fence.radius) {
      throw badInput(`You must be within ${fence.radius} meters of the school to sign in`);
    }
  }
  const clock = schoolClock(services, identity.schoolId);
  const day = midnightOf(clock.todayKey);
  const existing = recordsOf(services.storage, identity.schoolId, identity.userId, day)[0];
  if (existing) {
    throw badInput(
      existing.data.signInTime
        ? 'You have already signed in today.'
        : `You are already marked ${STATUS_LABELS[String(existing.data.status)] ?? 'for today'} today.`,
    );
  }
  const lateAfter = clockMinutes(String(staffSettings(school).markLateAfter ?? DEFAULT_LATE_AFTER));
  const late = lateAfter !== null && clock.minutes > lateAfter;
  const record = save(services, identity.schoolId, {
    ...newDay(services, identity, staff, day),
    status: late ? 'LATE' : 'PRESENT',
    late,
    signInTime: new Date(clock.now).toISOString(),
    location: fix,
  });
  return answer(services, record);
}

function staffSignOut(_: unknown, args: { input: { attendanceId: string; location?: unknown } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'non-teaching-staff']);
  const { services } = ctx;
  fixOf(args.input.location);
  const record = services.storage.getRecord(STAFF_ATTENDANCE, args.input.attendanceId);
  if (!record || record.deleted) throw notFound('That attendance record was not found.');
  if (record.schoolId !== identity.schoolId || staffIdOf(record) !== identity.userId) {
    throw forbidden('You may sign out only from your own record.');
  }
  if (!record.data.signInTime) throw badInput('You have not signed in on that day.');
  if (record.data.signOutTime) throw badInput('You have already signed out.');
  const clock = schoolClock(services, identity.schoolId);
  const signedIn = Date.parse(String(record.data.signInTime));
  const closeTime = clockMinutes(String(staffSettings(schoolOf(services.storage, identity.schoolId)).closeTime ?? ''));
  const saved = save(
    services,
    identity.schoolId,
    {
      ...record.data,
      signOutTime: new Date(clock.now).toISOString(),
      hoursWorked: Math.round(Math.max(0, clock.now - signedIn) / 36_000) / 100,
      earlyDeparture:
        closeTime !== null && dayKey(String(record.data.date)) === clock.todayKey && clock.minutes < closeTime,
    },
    record.id,
  );
  return answer(services, saved);
}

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
    if (dayKey(day) > latestToday(clock)) throw badInput('Attendance cannot be marked for a day after today.');
  } else if (dayKey(day) !== clock.todayKey && dayKey(day) !== new Date(clock.now).toISOString().slice(0, 10)) {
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

/** The day keys a term holds; a term of another school or none at all holds nothing. */
function termRanges(storage: Storage, schoolId: string, input: { term?: string | null; session?: string | null }) {
  const terms = live(storage, 'terms', schoolId).filter((term) =>
    input.term ? term.id === input.term : refOf(term.data, 'session') === input.session,
  );
  return terms.map((term) => [String(term.data.start ?? '').slice(0, 10), String(term.data.end ?? '').slice(0, 10)]);
}

function myAttendanceHistory(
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
  const from = input.dateFrom ? dayKey(attendanceDay(input.dateFrom)) : null;
  const to = input.dateTo ? dayKey(attendanceDay(input.dateTo)) : null;
  const ranges = input.term || input.session ? termRanges(services.storage, identity.schoolId, input) : null;
  const records = recordsOf(services.storage, identity.schoolId, identity.userId)
    .map((record) => ({ record, key: dayKey(String(record.data.date ?? '')) }))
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

function adminStaffAttendanceStats(
  _: unknown,
  args: { schoolId: string; startDate?: string | null; endDate?: string | null },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  ownSchool(identity, args.schoolId);
  const { services } = ctx;
  const { storage } = services;
  const today = schoolClock(services, identity.schoolId).todayKey;
  const start = args.startDate ? dayKey(attendanceDay(args.startDate)) : today;
  const end = args.endDate ? dayKey(attendanceDay(args.endDate)) : start;
  // Not yet approved, or removed from the staff (their records stay): not on the roster.
  const staff = [
    ...live(storage, TEACHERS, identity.schoolId),
    ...live(storage, NON_TEACHING_STAFF, identity.schoolId),
  ].filter((person) => person.data.status !== 'PENDING' && person.data.status !== 'INACTIVE');
  const records = live(storage, STAFF_ATTENDANCE, identity.schoolId).filter((record) => {
    const key = dayKey(String(record.data.date ?? ''));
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

export function staffAttendanceModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { myAttendanceHistory, adminStaffAttendanceStats },
      Mutation: { staffSignIn, staffSignOut, markStaffAttendance, updateStaffAttendance },
    },
  };
}
