/**
 * The user's own record as the sign-in or unlock just read it, handed to the frame that opens
 * next. The frame shows it at once instead of waiting for its own read, which queues behind
 * everything the new frame's screens and the first sync ask of the database; the read still
 * follows and replaces it.
 */
import type { ServerRecord } from '@/core/app/store/records';

let handed: { store: string; id: string; record: ServerRecord } | null = null;

export function handOverFrameRecord(store: string, record: ServerRecord): void {
  handed = record.id == null ? null : { store, id: String(record.id), record };
}

/** The record handed over for this store and user, if any; it stays until `forgetHandedRecord`. */
export function handedFrameRecord(store: string, id: string): ServerRecord | null {
  return handed && handed.store === store && handed.id === id ? handed.record : null;
}

/** The frame read the record itself: what was handed over is no longer needed. */
export function forgetHandedRecord(): void {
  handed = null;
}
