import type { Services } from '../graphql/context.js';
import { coded } from '../graphql/errors.js';
import type { StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { iso } from './records.js';
import { STORES } from './stores.js';

/** The socket event a school's room gets when the server saved one of its records. */
export const RECORD_CHANGED_EVENT = 'recordChanged';

/** What `RECORD_CHANGED_EVENT` carries: enough for a screen to know whether to reload. */
export interface RecordChanged {
  collection: string;
  id: string;
  version: number | null;
  updatedAt: string;
}

export interface DocumentSave {
  collection: string;
  schoolId: string;
  /** The record's id; a new one is made when absent. */
  id?: string;
  /** The whole record as it is to be stored; `id`, `updatedAt`, `createdAt` and `version` are the server's. */
  data: Record<string, unknown>;
  /** The version the caller's copy was made on, for a save that must not overwrite a newer one. */
  baseVersion?: number | null;
}

const VERSIONED_COLLECTIONS = new Set([...STORES.values()].filter((s) => s.versioned).map((s) => s.collection));

/**
 * Saves a record an operation computed, as a push would: stamped, its creation time kept, and, in a
 * collection whose records carry a version, its version raised by one. Then announces it: the
 * school's subscribers to changed collections hear of the collection, and the school's socket
 * room gets `RECORD_CHANGED_EVENT`. Throws a CONFLICT error, saving nothing, when `baseVersion` is
 * given and the stored record is at another version, and FORBIDDEN when the id names another
 * school's record.
 */
export function saveDocument(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  save: DocumentSave,
): StoredRecord {
  const { storage } = services;
  const saved = storage.transaction(() => {
    const id = save.id ?? newId();
    const stored = storage.getRecord(save.collection, id);
    if (stored && stored.schoolId !== save.schoolId) throw coded('FORBIDDEN', 'This record belongs to another school.');
    const storedVersion = stored?.version ?? 0;
    if (save.baseVersion != null && save.baseVersion !== storedVersion) {
      throw coded(
        'CONFLICT',
        `The record is at version ${storedVersion}; the change was made on version ${save.baseVersion}.`,
      );
    }
    const now = storage.stamp();
    const version = VERSIONED_COLLECTIONS.has(save.collection) ? storedVersion + 1 : (stored?.version ?? null);
    const data: Record<string, unknown> = {
      ...save.data,
      id,
      createdAt: stored?.data.createdAt ?? save.data.createdAt ?? iso(now),
      updatedAt: iso(now),
    };
    if (version !== null) data.version = version;
    const record: StoredRecord = {
      collection: save.collection,
      id,
      schoolId: save.schoolId,
      updatedMs: now,
      deleted: false,
      version,
      data,
    };
    storage.putRecord(record);
    return record;
  });
  services.bus.publish({ schoolId: save.schoolId, collections: [save.collection] });
  const announced: RecordChanged = {
    collection: saved.collection,
    id: saved.id,
    version: saved.version,
    updatedAt: iso(saved.updatedMs),
  };
  services.emitToSchool(save.schoolId, RECORD_CHANGED_EVENT, { ...announced });
  return saved;
}
