/**
 * Failures of the computer's storage under the local database, told in plain
 * words: the user can act on "the disk is full", not on SQLite's result text.
 */

export const DISK_FULL_MESSAGE =
  "This computer's disk is full: QEN could not save the school's records. Free some space; nothing already saved is lost.";
export const STORAGE_FAILED_MESSAGE =
  "This computer's storage failed while QEN was saving the school's records. Nothing already saved is lost; try again, and check the disk if it keeps happening.";

export type StorageFailureCode = 'DISK_FULL' | 'STORAGE_FAILED';

// SQLite's primary result codes that mean the storage, not the statement, failed.
const SQLITE_READONLY = 8;
const SQLITE_IOERR = 10;
const SQLITE_FULL = 13;
const SQLITE_CANTOPEN = 14;

const CODE_OF_RESULT = new Map<number, StorageFailureCode>([
  [SQLITE_FULL, 'DISK_FULL'],
  [SQLITE_IOERR, 'STORAGE_FAILED'],
  [SQLITE_CANTOPEN, 'STORAGE_FAILED'],
  [SQLITE_READONLY, 'STORAGE_FAILED'],
]);

/** The local database could not write (or read) because of the storage beneath it. */
export class StorageFailureError extends Error {
  readonly code: StorageFailureCode;
  /** SQLite's own text, for the console. */
  readonly detail: string;

  constructor(code: StorageFailureCode, detail: string) {
    super(code === 'DISK_FULL' ? DISK_FULL_MESSAGE : STORAGE_FAILED_MESSAGE);
    this.name = 'StorageFailureError';
    this.code = code;
    this.detail = detail;
  }
}

/** The storage failure a SQLite result code stands for; extended codes count by their primary code. */
export function storageFailureOfResult(resultCode: number | null): StorageFailureCode | null {
  if (resultCode === null) return null;
  return CODE_OF_RESULT.get(resultCode & 0xff) ?? null;
}

export function isStorageFailure(error: unknown): error is StorageFailureError {
  return error instanceof StorageFailureError;
}
