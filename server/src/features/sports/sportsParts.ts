/**
 * Reaching one meet, or one record inside a meet, for a change: the caller must be able to run
 * meets, and a meet or record that is gone or another school's reads as missing.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { requireSportsOperator, requireSportsSetup } from './sportsAccess.js';
import { meetAnswer, meetOfSchool, MEET_NOT_FOUND, partsOf } from './sportsRecords.js';

export interface MeetReach {
  identity: Identity;
  meet: StoredRecord;
}

/** Who may run meets, and the meet they name; NOT_FOUND for one they cannot open. */
export function operatorMeet(ctx: Context, meetId: string, setup = false): MeetReach {
  const identity = setup ? requireSportsSetup(ctx) : requireSportsOperator(ctx);
  const meet = meetOfSchool(ctx.services.storage, identity.schoolId, meetId);
  if (!meet) throw notFound(MEET_NOT_FOUND);
  return { identity, meet };
}

/**
 * Who may run meets, the live record of a meet's part and its meet; NOT_FOUND with `missing` when
 * the record or its meet is gone or another school's.
 */
export function operatorPart(
  ctx: Context,
  collection: string,
  id: string,
  missing: string,
  setup = false,
): MeetReach & { record: StoredRecord } {
  const identity = setup ? requireSportsSetup(ctx) : requireSportsOperator(ctx);
  const { storage } = ctx.services;
  const record = storage.getRecord(collection, id);
  if (!record || record.deleted || record.schoolId !== identity.schoolId) throw notFound(missing);
  const meet = meetOfSchool(storage, identity.schoolId, String(record.data.meetId ?? ''));
  if (!meet) throw notFound(missing);
  return { identity, meet, record };
}

/** The meet's live records of a collection that belong to one of its events. */
export const eventPartsOf = (storage: Storage, collection: string, meet: StoredRecord, eventId: string) =>
  partsOf(storage, collection, meet).filter((record) => record.data.eventId === eventId);

/** Marks records deleted. */
export function removeAll(storage: Storage, records: readonly StoredRecord[]) {
  for (const record of records) storage.putRecord({ ...record, deleted: true, updatedMs: storage.stamp() });
}

/** The event as the meet's answer gives it, scored with the meet's points table as it is now. */
export function eventAnswerOf(storage: Storage, meet: StoredRecord, eventId: string, viewerId: string) {
  const fresh = storage.getRecord(meet.collection, meet.id) ?? meet;
  const event = meetAnswer(storage, fresh, viewerId).events.find((e) => e.id === eventId);
  if (!event) throw notFound('That event is no longer in this meet.');
  return event;
}
