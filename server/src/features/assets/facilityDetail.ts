/**
 * One facility's page as the server sees it: the record, its school, the events held in it, and
 * the weekly availability and fixed bookings the timetable review wrote into it.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { STORES } from '../../sync/stores.js';
import { facilityProfile, schoolOf } from './facilityRecords.js';

type Data = Record<string, unknown>;

const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;

export const facilityDetailTypeDefs = `
type FacilityDetailSchool { id: ID!, name: String }
type FacilityDetailBooking { id: ID!, title: String, startDate: String, endDate: String, startTime: String, endTime: String, type: String }
type FacilityDetailWeekDay { day: String!, availablePeriods: Int }
type FacilityDetailPerson { id: ID!, firstName: String, lastName: String }
type FacilityDetailNamed { id: ID!, name: String }
type FacilityDetailClassLevel { id: ID!, name: String, classNum: Int }
type FacilityDetailClass { id: ID!, class: FacilityDetailClassLevel }
type FacilityDetailFixedBooking {
  day: String, event: String, note: String, period: Int, timeStart: String, timeEnd: String, type: String,
  class: FacilityDetailClass, teacher: FacilityDetailPerson, subject: FacilityDetailNamed
}
type FacilityDetail {
  id: ID!, name: String, description: String, type: String, capacity: Int, location: String, isAvailable: Boolean,
  status: String, shared: Boolean, group: String, images: [String!]!, features: [String!]!, createdAt: String,
  updatedAt: String, _deleted: Boolean, deletedAt: String, school: FacilityDetailSchool,
  facilityAvailability: [FacilityDetailWeekDay!]!, fixedBookings: [FacilityDetailFixedBooking!]!,
  "Events held in the facility: those to come, earliest first, then those past, latest first."
  bookings: [FacilityDetailBooking!]!
}
`;

const text = (value: unknown) => (typeof value === 'string' && value ? value : null);
const listOf = (value: unknown): Data[] =>
  Array.isArray(value) ? value.filter((v): v is Data => Boolean(v) && typeof v === 'object') : [];

function record(storage: Storage, store: string, schoolId: string, id: string | null): StoredRecord | null {
  const found = id ? storage.getRecord(collectionOf(store), id) : null;
  return found && !found.deleted && found.schoolId === schoolId ? found : null;
}

/** The events held in the facility, to come first (earliest first), then past ones (latest first). */
export function facilityBookings(storage: Storage, schoolId: string, facilityId: string, today: string) {
  const events = storage.listLive({
    collection: collectionOf('events'),
    schoolId,
    where: [{ paths: ['$.facility', '$.facility.id', '$.facilityId'], value: facilityId }],
    offset: 0,
    limit: 100_000,
  }).items;
  const dayOf = (e: StoredRecord) => String(e.data.startDate ?? '').slice(0, 10);
  const coming = events.filter((e) => dayOf(e) >= today).sort((a, b) => dayOf(a).localeCompare(dayOf(b)));
  const past = events.filter((e) => dayOf(e) < today).sort((a, b) => dayOf(b).localeCompare(dayOf(a)));
  return [...coming, ...past].map((e) => ({
    id: e.id,
    title: text(e.data.title),
    startDate: text(e.data.startDate),
    endDate: text(e.data.endDate),
    startTime: text(e.data.startTime),
    endTime: text(e.data.endTime),
    type: text(e.data.type),
  }));
}

/** A fixed booking with its class, teacher and subject named, each left out when unknown. */
function namedBooking(storage: Storage, schoolId: string, entry: Data) {
  const section = record(storage, 'class_sections', schoolId, refId(entry.class));
  const level = section
    ? record(storage, 'classes', schoolId, refId(section.data.class) ?? refId(section.data.classId))
    : null;
  const teacher = record(storage, 'teachers', schoolId, refId(entry.teacher));
  const subject = record(storage, 'subjects', schoolId, refId(entry.subject));
  return {
    day: text(entry.day),
    event: text(entry.event),
    note: text(entry.note),
    period: typeof entry.period === 'number' ? entry.period : null,
    timeStart: text(entry.timeStart),
    timeEnd: text(entry.timeEnd),
    type: text(entry.type),
    class: section
      ? {
          id: section.id,
          class: level ? { id: level.id, name: text(level.data.name), classNum: level.data.classNum ?? null } : null,
        }
      : null,
    teacher: teacher
      ? { id: teacher.id, firstName: text(teacher.data.firstName), lastName: text(teacher.data.lastName) }
      : null,
    subject: subject ? { id: subject.id, name: text(subject.data.name) } : null,
  };
}

/** The detail of a facility of the school; `today` is the school's date as "YYYY-MM-DD". */
export function facilityDetail(storage: Storage, schoolId: string, facility: StoredRecord, today: string) {
  const d = facility.data;
  const school = record(storage, 'school', schoolId, schoolOf(d) ?? schoolId);
  return {
    ...facilityProfile(facility),
    createdAt: text(d.createdAt),
    updatedAt: text(d.updatedAt),
    _deleted: facility.deleted,
    deletedAt: text(d.deletedAt),
    school: school ? { id: school.id, name: text(school.data.name) } : null,
    facilityAvailability: listOf(d.facilityAvailability)
      .filter((entry) => typeof entry.day === 'string')
      .map((entry) => ({
        day: entry.day,
        availablePeriods: typeof entry.availablePeriods === 'number' ? entry.availablePeriods : null,
      })),
    fixedBookings: listOf(d.fixedBookings).map((entry) => namedBooking(storage, schoolId, entry)),
    bookings: facilityBookings(storage, schoolId, facility.id, today),
  };
}
