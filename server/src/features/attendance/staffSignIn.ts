/**
 * Staff sign-in and sign-out for oneself: inside the school's radius when it asks for one, late
 * after the school's time, and the hours worked and an early departure worked out at sign-out.
 */
import { storedDayKey } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { midnightOf } from '../../shared/schoolDay.js';
import {
  STAFF_ATTENDANCE,
  answer,
  newDay,
  ownSchool,
  recordsOf,
  save,
  schoolClock,
  staffIdOf,
  staffMember,
  type Data,
} from './staffDayRecords.js';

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

export function staffSignIn(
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

export function staffSignOut(_: unknown, args: { input: { attendanceId: string; location?: unknown } }, ctx: Context) {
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
        closeTime !== null && storedDayKey(String(record.data.date)) === clock.todayKey && clock.minutes < closeTime,
    },
    record.id,
  );
  return answer(services, saved);
}
