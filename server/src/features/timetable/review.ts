/**
 * The administrator's review of class timetables: the schema, the paged list, and the resolvers
 * gathered from the files beside it (`reviewAnswer.ts` the card each timetable shows, `approval.ts`
 * the status change, `clashRecords.ts` and `clashResolution.ts` the double bookings an approval
 * runs into).
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { live } from './timetableRecords.js';
import { TIMETABLES, reviewAnswer, statusOf, syncStatusOf } from './reviewAnswer.js';
import { setTimetableStatus } from './approval.js';
import { availabilityConflicts, resolveTeacherAvailabilityConflict } from './clashResolution.js';

const MAX_PAGE_SIZE = 100;

export const reviewTypeDefs = `
enum Timetable_Status_Enum { PENDING, APPROVED, DISAPPROVED }
type ReviewPerson { id: ID!, firstName: String, lastName: String, email: String }
type ReviewNamed { id: ID!, name: String }
extend type Timetable_school { name: String }
extend type Timetable_class { department: String, classTeacher: ReviewPerson }
extend type ClassTimetableLevel { class: Int, classNum: Int, status: String }
type ScheduleEntryChange { id: ID!, day: String!, period: Int!, timeStart: String, timeEnd: String, event: String, type: String, note: String }
type TeacherScheduleChange { id: ID!, teacher: ReviewPerson!, fixedSchedules: [ScheduleEntryChange!]! }
type FacilityBookingChange { id: ID!, facility: ReviewNamed!, fixedBookings: [ScheduleEntryChange!]! }
extend type Timetable {
  "The fixed schedule entries approval would write, per teacher."
  teacherScheduleChanges: [TeacherScheduleChange!]
  "The facility bookings approval would write, per facility."
  facilityBookingChanges: [FacilityBookingChange!]
}
"school is accepted for older clients and ignored: the school is the caller's."
input TimetableQueryInput { school: ID, status: Timetable_Status_Enum, syncStatus: String, page: Int, limit: Int, sortBy: String, sortOrder: String }
type TimetablePage { items: [Timetable!]!, total: Int!, hasMore: Boolean!, page: Int!, limit: Int! }
type TimetableStatusChange { timetable: Timetable!, conflicts: [TimetableSlotConflict!]! }
type ConflictTimetableRef { id: ID!, status: String }
type ConflictSectionClass { id: ID, name: String }
type ConflictSection { id: ID!, section: String, class: ConflictSectionClass }
type AvailabilityConflictSide { timeStart: String, timeEnd: String, sourceTimetable: ConflictTimetableRef, classSection: ConflictSection, subject: ReviewNamed, facility: ReviewNamed }
type AvailabilityConflictSlot { day: String!, period: Int!, detectedAt: String, existing: AvailabilityConflictSide, incoming: AvailabilityConflictSide }
type AvailabilityConflict { id: ID!, syncStatus: String, teacher: ReviewPerson!, conflictSlots: [AvailabilityConflictSlot!]! }
type ResolvedAvailabilityConflict { teacher: ID!, winningTimetableId: ID!, loserTimetableId: ID! }
extend type Query {
  timetables(input: TimetableQueryInput!): TimetablePage!
  "Every teacher with a double-booked slot not yet resolved."
  availabilityConflicts: [AvailabilityConflict!]!
}
extend type Mutation {
  "APPROVED is refused with the clashes in conflicts (the status stays) while a lesson books a teacher another approved class has then."
  setTimetableStatus(id: ID!, status: Timetable_Status_Enum!): TimetableStatusChange!
  "The winner keeps the slot; the other timetable goes back to its class teacher as DISAPPROVED with syncStatus CONFLICT."
  resolveTeacherAvailabilityConflict(teacherId: ID!, day: String!, period: Int!, winningTimetableId: ID!): ResolvedAvailabilityConflict!
}
`;

interface QueryInput {
  status?: string | null;
  syncStatus?: string | null;
  page?: number | null;
  limit?: number | null;
  sortBy?: string | null;
  sortOrder?: string | null;
}

function timetables(_: unknown, args: { input: QueryInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const input = args.input;
  const page = input.page ?? 1;
  const limit = input.limit ?? 20;
  if (!Number.isInteger(page) || page < 1) throw badInput('Pages are counted from 1.');
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_PAGE_SIZE)
    throw badInput(`A page holds 1 to ${MAX_PAGE_SIZE} timetables.`);
  const sortBy = input.sortBy ?? 'updatedAt';
  if (sortBy !== 'updatedAt' && sortBy !== 'createdAt') throw badInput('Timetables sort by updatedAt or createdAt.');
  const direction = (input.sortOrder ?? 'DESC').toUpperCase() === 'ASC' ? 1 : -1;
  const stampOf = (record: StoredRecord) =>
    sortBy === 'updatedAt' ? record.updatedMs : Date.parse(String(record.data.createdAt ?? '')) || 0;
  const matching = live(storage, TIMETABLES, schoolId)
    .filter((record) => !input.status || statusOf(record) === input.status)
    .filter((record) => !input.syncStatus || syncStatusOf(record) === input.syncStatus)
    .sort((a, b) => direction * (stampOf(a) - stampOf(b)) || a.id.localeCompare(b.id));
  const items = matching.slice((page - 1) * limit, page * limit);
  return {
    items: items.map((record) => reviewAnswer(storage, schoolId, record)),
    total: matching.length,
    hasMore: page * limit < matching.length,
    page,
    limit,
  };
}

export const reviewResolvers = {
  Query: { timetables, availabilityConflicts },
  Mutation: { setTimetableStatus, resolveTeacherAvailabilityConflict },
};
