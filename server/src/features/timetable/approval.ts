/**
 * Setting a timetable's status: APPROVED copies each lesson into its teacher's fixed schedule and
 * its facility's bookings (or, while a teacher is taken by another approved class then, records the
 * clashes and changes no status); leaving APPROVED takes the copies out again. Statuses, fixed
 * schedules and facility bookings are written only here.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { live, liveRecord } from './timetableRecords.js';
import { lessonsOf, availabilityOf } from './timetableClashes.js';
import {
  AVAILABILITY,
  FACILITIES,
  TIMETABLES,
  entryOf,
  reviewAnswer,
  statusOf,
  syncStatusOf,
  type Data,
} from './reviewAnswer.js';
import { approvalClashes, recordClashes } from './clashRecords.js';

const STATUSES = ['PENDING', 'APPROVED', 'DISAPPROVED'] as const;
type Status = (typeof STATUSES)[number];

const fromTimetable = (timetableId: string) => (entry: unknown) =>
  refId((entry as Data | null)?.sourceTimetable) !== timetableId;

/** Takes this timetable's entries out of every fixed schedule and facility booking list that has any. */
function removeEntries(ctx: Context, schoolId: string, timetableId: string) {
  const { storage } = ctx.services;
  for (const [collection, field] of [
    [AVAILABILITY, 'fixedSchedules'],
    [FACILITIES, 'fixedBookings'],
  ] as const) {
    for (const record of live(storage, collection, schoolId)) {
      const entries = Array.isArray(record.data[field]) ? (record.data[field] as unknown[]) : [];
      const kept = entries.filter(fromTimetable(timetableId));
      if (kept.length === entries.length) continue;
      saveDocument(ctx.services, { collection, schoolId, id: record.id, data: { ...record.data, [field]: kept } });
    }
  }
}

/** Copies every lesson into its teacher's fixed schedule and its facility's bookings, replacing older copies. */
function writeEntries(ctx: Context, schoolId: string, timetable: StoredRecord) {
  const { storage } = ctx.services;
  removeEntries(ctx, schoolId, timetable.id);
  const byTeacher = new Map<string, Data[]>();
  const byFacility = new Map<string, Data[]>();
  for (const lesson of lessonsOf(timetable.data.constraints)) {
    const teacher = refId(lesson.event.teacher);
    const facility = refId(lesson.event.facility);
    if (teacher) byTeacher.set(teacher, [...(byTeacher.get(teacher) ?? []), entryOf(timetable, lesson, false)]);
    if (facility) byFacility.set(facility, [...(byFacility.get(facility) ?? []), entryOf(timetable, lesson, true)]);
  }
  for (const [teacherId, entries] of byTeacher) {
    if (!liveRecord(storage, 'teachers', schoolId, teacherId)) continue;
    const record = availabilityOf(storage, schoolId, teacherId);
    const data: Data = record
      ? { ...record.data }
      : {
          schoolId,
          school: { id: schoolId },
          teacher: { id: teacherId },
          teacherId,
          timesRestricted: false,
          timesWindows: [],
        };
    const kept = Array.isArray(data.fixedSchedules) ? (data.fixedSchedules as unknown[]) : [];
    data.fixedSchedules = [...kept, ...entries];
    saveDocument(ctx.services, { collection: AVAILABILITY, schoolId, id: record?.id, data });
  }
  for (const [facilityId, entries] of byFacility) {
    const record = liveRecord(storage, FACILITIES, schoolId, facilityId);
    if (!record) continue;
    const kept = Array.isArray(record.data.fixedBookings) ? (record.data.fixedBookings as unknown[]) : [];
    saveDocument(ctx.services, {
      collection: FACILITIES,
      schoolId,
      id: record.id,
      data: { ...record.data, fixedBookings: [...kept, ...entries] },
    });
  }
}

function timetableOfSchool(ctx: Context, schoolId: string, id: string) {
  const timetable = liveRecord(ctx.services.storage, TIMETABLES, schoolId, id);
  if (!timetable) throw notFound('Timetable not found.');
  return timetable;
}

/** Sets a status, with what leaving or reaching APPROVED does to schedules and bookings. */
export function applyStatus(
  ctx: Context,
  schoolId: string,
  timetable: StoredRecord,
  status: Status,
  syncStatus?: string,
) {
  const wasApproved = statusOf(timetable) === 'APPROVED';
  const saved = saveDocument(ctx.services, {
    collection: TIMETABLES,
    schoolId,
    id: timetable.id,
    data: { ...timetable.data, status, syncStatus: syncStatus ?? syncStatusOf(timetable) },
  });
  if (status === 'APPROVED') writeEntries(ctx, schoolId, saved);
  else if (wasApproved) removeEntries(ctx, schoolId, saved.id);
  return saved;
}

export function setTimetableStatus(_: unknown, args: { id: string; status: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  if (!STATUSES.includes(args.status as Status)) throw badInput('A timetable is PENDING, APPROVED or DISAPPROVED.');
  const status = args.status as Status;
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const timetable = timetableOfSchool(ctx, schoolId, args.id);
    if (status === 'APPROVED') {
      const clashes = approvalClashes(storage, schoolId, timetable);
      if (clashes.length > 0) {
        recordClashes(ctx, schoolId, timetable, clashes);
        // The status stays; the mark sends the review card to the clash list.
        const marked = saveDocument(ctx.services, {
          collection: TIMETABLES,
          schoolId,
          id: timetable.id,
          data: { ...timetable.data, syncStatus: 'CONFLICT' },
        });
        return {
          timetable: reviewAnswer(storage, schoolId, marked),
          conflicts: clashes.map((clash) => ({
            teacher: clash.teacher,
            day: clash.lesson.day,
            period: clash.lesson.number,
          })),
        };
      }
    }
    // An approval that passes the check has no clash left to show.
    const syncStatus = status === 'APPROVED' && syncStatusOf(timetable) === 'CONFLICT' ? 'SYNCED' : undefined;
    const saved = applyStatus(ctx, schoolId, timetable, status, syncStatus);
    return { timetable: reviewAnswer(storage, schoolId, saved), conflicts: [] };
  });
}
