/**
 * The class side of lesson check-in kept by the server: each class section's printed code and
 * the classroom screens with their secret keys. Tokens and keys are made here only.
 */
import { createHash, createHmac, randomBytes } from 'node:crypto';
import { classroomCodeCounter, classroomCodeFromMac } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { liveRecords } from '../../sync/references.js';

/** Each class section's reps, under the section's id. */
export const CLASS_REPS = 'class_reps';
export const CLASSROOM_QR_CODES = 'classroom_qr_codes';
export const SCHOOL_DEVICES = 'school_devices';
/** Devices by the SHA-256 of their key, so a screen is found by its key without a scan of every school. */
export const DEVICE_KEYS = 'school_device_keys';

/** A secret for a link or a printed code: 192 random bits, URL-safe. */
export const newSecret = (): string => randomBytes(24).toString('base64url');

const keyDigest = (key: string): string => createHash('sha256').update(key, 'utf8').digest('hex');

/** The live class sections of a school. */
export const schoolSections = (storage: Storage, schoolId: string): StoredRecord[] =>
  storage.listLive({ collection: 'class_sections', schoolId, where: [], offset: 0, limit: 10_000 }).items;

/** The section's printed-code token, made the first time it is asked for. */
export function sectionToken(storage: Storage, schoolId: string, sectionId: string): string {
  const stored = storage.getRecord(CLASSROOM_QR_CODES, sectionId);
  if (stored && !stored.deleted && typeof stored.data.token === 'string') return stored.data.token;
  const token = newSecret();
  storage.saveDocument(CLASSROOM_QR_CODES, sectionId, schoolId, { classSection: sectionId, token });
  return token;
}

/** New tokens for every section of the school: the old printouts stop working at once. */
export function rotateTokens(storage: Storage, schoolId: string): void {
  storage.transaction(() => {
    for (const section of schoolSections(storage, schoolId)) {
      storage.saveDocument(CLASSROOM_QR_CODES, section.id, schoolId, { classSection: section.id, token: newSecret() });
    }
  });
}

/** The class section a scanned printed code belongs to, or null when no section has it now. */
export function checkClassroomToken(storage: Storage, schoolId: string, token: string): string | null {
  const found = liveRecords(storage, CLASSROOM_QR_CODES, schoolId, 'token', token)[0];
  return found ? String(found.data.classSection) : null;
}

/** Stores a new classroom screen of the school with a fresh key. */
export function createClassroomDevice(
  storage: Storage,
  schoolId: string,
  fields: { label: string; classSection: string },
): StoredRecord {
  const key = newSecret();
  const id = randomBytes(12).toString('hex');
  return storage.transaction(() => {
    storage.saveDocument(DEVICE_KEYS, keyDigest(key), schoolId, { device: id });
    return storage.saveDocument(SCHOOL_DEVICES, id, schoolId, {
      school: schoolId,
      key,
      label: fields.label,
      type: 'CLASSROOM',
      isActive: true,
      lastSeenAt: null,
      classSection: { id: fields.classSection },
    });
  });
}

/** The live, switched-on device a key opens, or null. */
export function deviceOfKey(storage: Storage, key: string): StoredRecord | null {
  if (!key) return null;
  const entry = storage.getRecord(DEVICE_KEYS, keyDigest(key));
  const device = entry && !entry.deleted ? storage.getRecord(SCHOOL_DEVICES, String(entry.data.device)) : null;
  if (!device || device.deleted || device.data.isActive !== true || device.data.key !== key) return null;
  return device;
}

/** The code a classroom screen with this key shows during `counter`. */
export const deviceCode = (key: string, counter: number): string =>
  classroomCodeFromMac(createHmac('sha256', Buffer.from(key, 'utf8')).update(String(counter)).digest());

/**
 * Checks what a teacher scanned off a classroom screen ("SCD1.<device id>.<code>") at `nowMs`:
 * the device's section when the code is the one shown now, or in the step just before (a scan
 * taken as the code changed); else null.
 */
export function checkClassroomScan(storage: Storage, text: string, nowMs: number): string | null {
  const match = /^SCD1\.([A-Za-z0-9_-]+)\.([0-9A-Z]{6})$/.exec(text);
  if (!match) return null;
  const device = storage.getRecord(SCHOOL_DEVICES, match[1]);
  if (!device || device.deleted || device.data.isActive !== true || typeof device.data.key !== 'string') return null;
  const counter = classroomCodeCounter(nowMs);
  const key = device.data.key;
  const shown = [counter, counter - 1].some((step) => deviceCode(key, step) === match[2]);
  return shown ? String((device.data.classSection as { id?: unknown } | null)?.id ?? '') || null : null;
}
