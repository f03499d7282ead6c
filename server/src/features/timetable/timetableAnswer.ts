/** A stored class timetable as the operations answer it, names and pending changes spelt out. */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { refOf } from '../../shared/records.js';
import { type PendingConstraintChange } from '../../shared/constraintWeek.js';
import { type Data, CONSTRAINTS, SECTIONS, liveRecord, classOf, categoryOfClass, weekOf } from './timetableRecords.js';

export function named(storage: Storage, schoolId: string, collection: string, ref: unknown, fields: string[]) {
  const id = refId(ref);
  if (!id) return null;
  const record = liveRecord(storage, collection, schoolId, id);
  const out: Data = { id };
  for (const field of fields) out[field] = (record?.data[field] as unknown) ?? null;
  return out;
}

function answerChanges(timetable: StoredRecord, category: string | null) {
  const stored = timetable.data.pendingConstraintChanges;
  const list = Array.isArray(stored) ? (stored as PendingConstraintChange[]) : [];
  return {
    hasChanges: list.length > 0,
    enforced: false,
    category,
    constraint: refId(timetable.data.basedOn),
    changes: list.map((change) => ({
      day: change.day,
      kind: change.kind,
      period: change.period?.number ?? null,
      previousPeriod: change.previousPeriod?.number ?? null,
      lessonRemoved: !!change.lessonRemoved,
      lesson: change.lesson ?? null,
      message: change.message,
    })),
  };
}

/** A stored timetable with its class, names of subjects, teachers and facilities, and pending changes spelt out. */
export function answer(storage: Storage, schoolId: string, timetable: StoredRecord) {
  const section = liveRecord(storage, SECTIONS, schoolId, refOf(timetable.data, 'class'));
  const klass = section ? classOf(storage, schoolId, section) : null;
  const category = (timetable.data.category as string | undefined) ?? categoryOfClass(storage, schoolId, klass);
  const basedOnId = refId(timetable.data.basedOn);
  const basedOn = basedOnId ? liveRecord(storage, CONSTRAINTS, schoolId, basedOnId) : null;
  return {
    ...timetable.data,
    id: timetable.id,
    status: timetable.data.status ?? 'PENDING',
    syncStatus: timetable.data.syncStatus ?? 'SYNCED',
    version: timetable.version,
    class: section
      ? {
          id: section.id,
          section: section.data.section ?? null,
          class: klass ? { id: klass.id, name: klass.data.name ?? null } : null,
        }
      : null,
    basedOn: basedOnId ? { id: basedOnId, category, version: basedOn?.version ?? null } : null,
    pendingConstraintChanges: answerChanges(timetable, category),
    constraints: weekOf(timetable.data.constraints).map((day) => ({
      day: day.day,
      periods: (day.periods ?? []).map((period) => ({
        ...period,
        events: (period.events ?? []).map((event) => ({
          ...event,
          subject: named(storage, schoolId, 'subjects', event.subject, ['name']),
          teacher: named(storage, schoolId, 'teachers', event.teacher, ['firstName', 'lastName']),
          facility: named(storage, schoolId, 'facilities', event.facility, ['name']),
        })),
      })),
    })),
  };
}
