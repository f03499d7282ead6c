/**
 * Result checker cards: batches of cards the administrator generates, each a serial and a PIN
 * that a parent types on the public site's "/results" page (`resultCheck.ts`), with a student's ID,
 * to open that student's published report cards. The PIN exists in clear only in the answer that
 * generated it: the server keeps a salted scrypt hash of it (`resultPinRecords.ts`). Generating,
 * listing and disabling batches, and the demo school's batch, are here; serials, hashes, use
 * counts and the student a card is tied to are set by these files alone.
 */
import { randomBytes, scryptSync } from 'node:crypto';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import {
  RESULT_PIN_BATCHES,
  RESULT_PINS,
  PIN_DIGITS,
  SCRYPT,
  KEY_BYTES,
  scrypt,
  digits,
  type BatchData,
  type PinData,
  newBatchId,
  unusedCard,
  storeBatch,
  freshSerials,
  termName,
} from './resultPinRecords.js';

export const PIN_COUNT_MAX = 2000;
export const PIN_USES_MAX = 100;
export const PIN_LABEL_MAX = 80;

export interface GenerateInput {
  count: number;
  maxUses: number;
  termId?: string | null;
  expiresAt?: string | null;
  label?: string | null;
}

const wholeIn = (value: unknown, min: number, max: number) =>
  typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

/** The input as kept, or BAD_USER_INPUT naming what is wrong. */
function checkedInput(storage: Storage, schoolId: string, input: GenerateInput, nowMs: number) {
  if (!wholeIn(input.count, 1, PIN_COUNT_MAX)) throw badInput(`Make between 1 and ${PIN_COUNT_MAX} cards at a time.`);
  if (!wholeIn(input.maxUses, 1, PIN_USES_MAX)) throw badInput(`Uses per card must be between 1 and ${PIN_USES_MAX}.`);
  const label = (input.label ?? '').trim() || null;
  if (label && label.length > PIN_LABEL_MAX) throw badInput(`A label can be at most ${PIN_LABEL_MAX} characters.`);
  let termId: string | null = null;
  if (input.termId) {
    const term = storage.getRecord('terms', input.termId);
    if (!term || term.deleted || term.schoolId !== schoolId) throw badInput('That term is not one of your school’s.');
    termId = term.id;
  }
  let expiresAt: string | null = null;
  if (input.expiresAt) {
    const ms = Date.parse(input.expiresAt);
    if (Number.isNaN(ms)) throw badInput('The expiry must be a date and time.');
    if (ms <= nowMs) throw badInput('The expiry day has already passed.');
    expiresAt = new Date(ms).toISOString();
  }
  return { count: input.count, maxUses: input.maxUses, label, termId, expiresAt };
}

/** One use of a demo card: the student record and when. */
export interface DemoCardUse {
  studentId: string;
  uses: number;
  lastUsedAt: string;
}

/**
 * A batch as the demo school has it, made in one go with PINs nobody is shown (hashed as any card's):
 * the first cards already used by the students given.
 */
export function seedResultPinBatch(
  storage: Storage,
  schoolId: string,
  batch: { label: string; count: number; maxUses: number; termId: string | null; isActive: boolean; createdAt: string },
  uses: readonly DemoCardUse[],
): string {
  const createdAt = Date.parse(batch.createdAt);
  const id = newBatchId(storage, createdAt);
  const cards = freshSerials(storage, batch.count).map((serial, i): PinData => {
    const salt = randomBytes(16);
    const card = unusedCard(id, {
      serial,
      salt: salt.toString('base64'),
      pinHash: scryptSync(digits(PIN_DIGITS), salt, KEY_BYTES, SCRYPT).toString('base64'),
    });
    const use = uses[i];
    return use ? { ...card, usesCount: use.uses, studentId: use.studentId, lastUsedAt: use.lastUsedAt } : card;
  });
  storeBatch(
    storage,
    schoolId,
    {
      batch: id,
      label: batch.label,
      count: batch.count,
      maxUses: batch.maxUses,
      termId: batch.termId,
      expiresAt: null,
      isActive: batch.isActive,
      createdBy: schoolId,
      createdAt: batch.createdAt,
    },
    cards,
  );
  return id;
}

/**
 * Makes a batch of cards with unique serials and random PINs, stores each PIN's hash only and
 * answers the PINs once. Throws BAD_USER_INPUT for a count, use limit, label, term or expiry out of bounds.
 */
export async function generateResultPins(
  storage: Storage,
  schoolId: string,
  input: GenerateInput,
  createdBy: string,
  nowMs: number,
) {
  const checked = checkedInput(storage, schoolId, input, nowMs);
  const cards = await Promise.all(
    freshSerials(storage, checked.count).map(async (serial) => {
      const pin = digits(PIN_DIGITS);
      const salt = randomBytes(16);
      return { serial, pin, salt: salt.toString('base64'), pinHash: (await scrypt(pin, salt)).toString('base64') };
    }),
  );
  const batch = newBatchId(storage, nowMs);
  storeBatch(
    storage,
    schoolId,
    { batch, ...checked, isActive: true, createdBy, createdAt: new Date(nowMs).toISOString() },
    cards,
  );
  return {
    batch,
    label: checked.label,
    count: checked.count,
    pins: cards.map(({ serial, pin }) => ({ serial, pin })),
  };
}

const pinsOf = (storage: Storage, schoolId: string, batch: string) =>
  storage.listLive({
    collection: RESULT_PINS,
    schoolId,
    where: [{ paths: ['$.batch'], value: batch }],
    offset: 0,
    limit: 100_000,
  }).items;

/** The school's batches, newest first, with how many cards of each have been used. */
export function resultPinBatches(storage: Storage, schoolId: string) {
  const { items } = storage.listLive({
    collection: RESULT_PIN_BATCHES,
    schoolId,
    where: [],
    offset: 0,
    limit: 100_000,
  });
  return items
    .map((record) => {
      const data = record.data as unknown as BatchData;
      const used = pinsOf(storage, schoolId, data.batch).filter((p) => Number(p.data.usesCount) > 0).length;
      return {
        batch: data.batch,
        label: data.label,
        count: data.count,
        used,
        maxUses: data.maxUses,
        termName: termName(storage, data.termId),
        expiresAt: data.expiresAt,
        isActive: data.isActive,
        createdAt: data.createdAt,
      };
    })
    .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.batch.localeCompare(b.batch));
}

function ownBatch(storage: Storage, schoolId: string, batch: string): StoredRecord {
  const record = storage.getRecord(RESULT_PIN_BATCHES, batch);
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound('Batch not found.');
  return record;
}

/** The cards of one of the school's batches by serial, with their use and student, never their PIN. */
export function resultPins(storage: Storage, schoolId: string, batch: string) {
  const data = ownBatch(storage, schoolId, batch).data as unknown as BatchData;
  return pinsOf(storage, schoolId, batch)
    .map((record) => {
      const pin = record.data as unknown as PinData;
      const student = pin.studentId ? storage.getRecord('students', pin.studentId) : null;
      return {
        serial: pin.serial,
        usesCount: pin.usesCount,
        maxUses: data.maxUses,
        studentName: student
          ? `${String(student.data.firstName ?? '')} ${String(student.data.lastName ?? '')}`.trim()
          : null,
        studentId: student ? String(student.data.studentId ?? '') || null : null,
        lastUsedAt: pin.lastUsedAt,
        isActive: data.isActive,
      };
    })
    .sort((a, b) => a.serial.localeCompare(b.serial));
}

/** Disables or enables a whole batch, as often as wanted. */
export function setResultPinBatchActive(storage: Storage, schoolId: string, batch: string, isActive: boolean): boolean {
  const record = ownBatch(storage, schoolId, batch);
  storage.saveDocument(RESULT_PIN_BATCHES, record.id, schoolId, { ...record.data, isActive });
  return true;
}
