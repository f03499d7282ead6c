/**
 * One person's day of staff attendance as stored and answered: the staff member behind it, the
 * school's clock and time zone that decide the day, finding, writing and answering a record, and a
 * new day's record with every field the local table asks for. Sign-in, marking and the reads share
 * these, so every record has the same shape whoever wrote it.
 */
import { storedDayKey } from '@qen/contract';
import type { Identity, Services } from '../../graphql/context.js';
import { forbidden } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { toItem } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { localMoment, schoolNow, schoolTimeZone, termOfDay } from '../../shared/schoolDay.js';

export const STAFF_ATTENDANCE = STORES.get('staff_attendance')!.collection;
export const TEACHERS = STORES.get('teachers')!.collection;
export const NON_TEACHING_STAFF = STORES.get('non_teaching_staff')!.collection;

export type Data = Record<string, unknown>;

interface SchoolClock {
  now: number;
  zone: string;
  /** Today's date in the school's zone. */
  todayKey: string;
  /** Minutes since the school's midnight. */
  minutes: number;
}

export function schoolClock(services: Services, schoolId: string): SchoolClock {
  const now = schoolNow(services);
  const zone = schoolTimeZone(services.storage, schoolId);
  const moment = localMoment(now, zone);
  return { now, zone, todayKey: moment.dateKey, minutes: moment.minutes };
}

/** The later of the school's date and the UTC date: a page counts days in UTC, the school in its zone. */
export const latestToday = (clock: SchoolClock) => {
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
export function staffMember(
  storage: Storage,
  schoolId: string,
  id: string,
): { record: StoredRecord; type: string } | null {
  for (const [collection, type] of [
    [TEACHERS, 'Teacher'],
    [NON_TEACHING_STAFF, 'NonTeachingStaff'],
  ] as const) {
    const record = storage.getRecord(collection, id);
    if (record && !record.deleted && record.schoolId === schoolId) return { record, type };
  }
  return null;
}

export const staffIdOf = (record: StoredRecord) => refId(record.data.staff) ?? refId(record.data.staffId);

export function answer(services: Services, record: StoredRecord): Data {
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

export function recordsOf(storage: Storage, schoolId: string, staffId: string, day?: string): StoredRecord[] {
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

export function save(services: Services, schoolId: string, data: Data, id?: string): StoredRecord {
  return saveDocument(services, { collection: STAFF_ATTENDANCE, schoolId, id, data });
}

/** A new record of one person's day, with every field the local table asks for. */
export function newDay(
  services: Services,
  identity: Identity,
  staff: { record: StoredRecord; type: string },
  day: string,
) {
  const term = termOfDay(services.storage, identity.schoolId, storedDayKey(day));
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

export const ownSchool = (identity: Identity, schoolId: unknown) => {
  if (schoolId != null && schoolId !== identity.schoolId)
    throw forbidden('You may record attendance only for your own school.');
};
