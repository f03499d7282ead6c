/**
 * The administrator's list of double-booked teachers and the choice of which class keeps a slot:
 * the losing timetable goes back to its class teacher as DISAPPROVED with syncStatus CONFLICT (and
 * a notification saying why), and the winner loses its mark once no other clash names it.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { addNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import { refOf } from '../../shared/records.js';
import { classTeachersOf } from './availability.js';
import { live, liveRecord, classOf, classLabelOf } from './timetableRecords.js';
import { named } from './timetableAnswer.js';
import { FACILITIES, SECTIONS, TIMETABLES, person, statusOf, syncStatusOf, type Data } from './reviewAnswer.js';
import { CONFLICTS, conflictRecordOf, slotsOf } from './clashRecords.js';
import { applyStatus } from './approval.js';

function sideAnswer(storage: Storage, schoolId: string, side: Data | null | undefined) {
  if (!side) return null;
  const timetableId = refId(side.timetable);
  const timetable = timetableId ? liveRecord(storage, TIMETABLES, schoolId, timetableId) : null;
  const section = liveRecord(storage, SECTIONS, schoolId, refId(side.classSection));
  const klass = section ? classOf(storage, schoolId, section) : null;
  return {
    timeStart: side.timeStart ?? null,
    timeEnd: side.timeEnd ?? null,
    sourceTimetable: timetable ? { id: timetable.id, status: statusOf(timetable) } : null,
    classSection: section
      ? {
          id: section.id,
          section: section.data.section ?? null,
          class: klass ? { id: klass.id, name: klass.data.name ?? null } : null,
        }
      : null,
    subject: named(storage, schoolId, 'subjects', side.subject, ['name']),
    facility: named(storage, schoolId, FACILITIES, side.facility, ['name']),
  };
}

export function availabilityConflicts(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return live(storage, CONFLICTS, schoolId)
    .filter((record) => slotsOf(record).length > 0)
    .map((record) => ({
      id: record.id,
      syncStatus: record.data.syncStatus ?? 'PENDING',
      teacher: person(storage, schoolId, refOf(record.data, 'teacher')),
      conflictSlots: slotsOf(record).map((slot) => ({
        day: slot.day,
        period: slot.period,
        detectedAt: slot.detectedAt ?? null,
        existing: sideAnswer(storage, schoolId, slot.existing),
        incoming: sideAnswer(storage, schoolId, slot.incoming),
      })),
    }));
}

function tellLoser(storage: Storage, schoolId: string, loser: StoredRecord, day: string, period: number) {
  const sectionId = refOf(loser.data, 'class');
  if (!sectionId) return;
  const label = classLabelOf(storage, schoolId, liveRecord(storage, SECTIONS, schoolId, sectionId)) ?? 'your class';
  const dayName = day.charAt(0) + day.slice(1).toLowerCase();
  for (const recipientId of classTeachersOf(storage, schoolId, sectionId)) {
    const created = addNotification(storage, {
      schoolId,
      recipientId,
      title: 'Timetable returned',
      message: `Another class keeps the teacher of ${label}'s ${dayName} period ${period + 1}. Pick another teacher or time for that lesson and submit the timetable again.`,
      type: 'ALERT',
      channel: 'IN_APP',
      entity: { model: 'Timetable', id: loser.id },
    });
    announce(storage, recipientId, created);
  }
}

export function resolveTeacherAvailabilityConflict(
  _: unknown,
  args: { teacherId: string; day: string; period: number; winningTimetableId: string },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const record = conflictRecordOf(storage, schoolId, args.teacherId);
    const slots = slotsOf(record);
    const slot = slots.find((s) => s.day === args.day && s.period === args.period);
    if (!record || !slot) throw notFound('This clash has already been resolved.');
    const existingId = refId(slot.existing?.timetable);
    const incomingId = refId(slot.incoming?.timetable);
    if (args.winningTimetableId !== existingId && args.winningTimetableId !== incomingId)
      throw badInput('The class that keeps the slot must be one of its two bookings.');
    const loserId = args.winningTimetableId === existingId ? incomingId : existingId;
    const rest = slots.filter((s) => s !== slot);
    saveDocument(ctx.services, {
      collection: CONFLICTS,
      schoolId,
      id: record.id,
      data: { ...record.data, conflictSlots: rest },
    });
    const stillClashing = (id: string) =>
      live(storage, CONFLICTS, schoolId).some((r) =>
        slotsOf(r).some((s) => refId(s.existing?.timetable) === id || refId(s.incoming?.timetable) === id),
      );
    const loser = loserId ? liveRecord(storage, TIMETABLES, schoolId, loserId) : null;
    if (loser) {
      // Back to its class teacher: disapproved, so no clash check counts its lessons, and marked so
      // the class page says why; its own lessons stay for the teacher to move.
      applyStatus(ctx, schoolId, loser, 'DISAPPROVED', 'CONFLICT');
      tellLoser(storage, schoolId, loser, slot.day, slot.period);
    }
    const winner = liveRecord(storage, TIMETABLES, schoolId, args.winningTimetableId);
    if (winner && syncStatusOf(winner) === 'CONFLICT' && !stillClashing(winner.id)) {
      saveDocument(ctx.services, {
        collection: TIMETABLES,
        schoolId,
        id: winner.id,
        data: { ...winner.data, syncStatus: 'SYNCED' },
      });
    }
    return { teacher: args.teacherId, winningTimetableId: args.winningTimetableId, loserTimetableId: loserId ?? '' };
  });
}
