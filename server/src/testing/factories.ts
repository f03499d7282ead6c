import { RECORD_TEMPLATES } from '@qen/contract/testing';
import { writtenBeforeLedger } from '../features/ledger/index.js';
import type { StoredRecord, Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

/** Counts made records, so names and numbers differ from one record to the next. */
let made = 0;

/** The references each template leaves out, filled with fresh ids unless the overrides name them. */
const REFERENCES: Readonly<Record<string, readonly string[]>> = {
  class_sections: ['classId'],
  terms: ['sessionId'],
};

/**
 * The data of a new record of `collection` with `overrides` over the shared templates; collections
 * without a template get the overrides alone. No id: `makeRecord` gives one, or the caller does.
 */
export function recordData(collection: string, overrides: Record<string, unknown> = {}): Record<string, unknown> {
  made += 1;
  const references = Object.fromEntries((REFERENCES[collection] ?? []).map((field) => [field, newId()]));
  return { ...(RECORD_TEMPLATES[collection]?.(made) ?? {}), ...references, ...overrides };
}

/**
 * Stores a new record of one school, as the server's own writes do, and answers it. It stands for
 * what the school already held, so the ledger gets no entry for it.
 */
export function makeRecord(
  storage: Storage,
  schoolId: string,
  collection: string,
  overrides: Record<string, unknown> = {},
): StoredRecord {
  const id = typeof overrides.id === 'string' ? overrides.id : newId();
  const data = { schoolId, ...recordData(collection, overrides) };
  return writtenBeforeLedger(() => storage.saveDocument(collection, id, schoolId, data));
}
