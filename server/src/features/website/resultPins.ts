/**
 * Result checker cards: batches of cards the administrator generates, each a serial and a PIN
 * that a parent types on the public site's "/results" page, with a student's ID, to open that
 * student's published report cards. The PIN exists in clear only in the answer that generated it:
 * the server keeps a salted scrypt hash of it. Batches (`result_pin_batches`) and cards
 * (`result_pins`, under their serial) are server-only records; serials, hashes, use counts and
 * the student a card is tied to are set here alone.
 */
import {
  randomBytes,
  randomInt,
  scrypt as scryptCallback,
  scryptSync,
  timingSafeEqual,
  type ScryptOptions,
} from 'node:crypto';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';

export const RESULT_PIN_BATCHES = 'result_pin_batches';
export const RESULT_PINS = 'result_pins';

export const PIN_COUNT_MAX = 2000;
export const PIN_USES_MAX = 100;
export const PIN_LABEL_MAX = 80;
/** Digits of a PIN: three groups of four on the printed card. */
export const PIN_DIGITS = 12;
const SERIAL_DIGITS = 10;
const PUBLISHED_REPORT = new Set(['REVIEWED', 'ACKNOWLEDGED']);
const TERMINAL_REPORTS = 'terminal_reports';

// Cost 2^11 keeps a batch of 2,000 cards to a few seconds while a guess at a stolen hash stays costly.
const SCRYPT: ScryptOptions = { N: 2048, r: 8, p: 1 };
const KEY_BYTES = 32;

const scrypt = (secret: string, salt: Buffer) =>
  new Promise<Buffer>((resolve, reject) =>
    scryptCallback(secret, salt, KEY_BYTES, SCRYPT, (err, key) => (err ? reject(err) : resolve(key))),
  );

const digits = (n: number) => Array.from({ length: n }, () => randomInt(0, 10)).join('');
const BATCH_LETTERS = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const letters = (n: number) =>
  Array.from({ length: n }, () => BATCH_LETTERS[randomInt(0, BATCH_LETTERS.length)]).join('');

export interface GenerateInput {
  count: number;
  maxUses: number;
  termId?: string | null;
  expiresAt?: string | null;
  label?: string | null;
}

interface BatchData {
  batch: string;
  label: string | null;
  count: number;
  maxUses: number;
  termId: string | null;
  expiresAt: string | null;
  isActive: boolean;
  createdBy: string;
  createdAt: string;
}

interface PinData {
  serial: string;
  batch: string;
  salt: string;
  pinHash: string;
  usesCount: number;
  /** The student record the card was first used for. */
  studentId: string | null;
  lastUsedAt: string | null;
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

/** A batch identifier no batch has: the day it was made and four random characters. */
function newBatchId(storage: Storage, nowMs: number): string {
  const day = new Date(nowMs).toISOString().slice(2, 10).replace(/-/g, '');
  for (;;) {
    const id = `RC${day}-${letters(4)}`;
    if (!storage.getRecord(RESULT_PIN_BATCHES, id)) return id;
  }
}

/** A card's stored form before its first use. */
function unusedCard(batch: string, card: { serial: string; salt: string; pinHash: string }): PinData {
  // Field by field: the generated card beside it also carries its PIN, which is never stored.
  return {
    serial: card.serial,
    batch,
    salt: card.salt,
    pinHash: card.pinHash,
    usesCount: 0,
    studentId: null,
    lastUsedAt: null,
  };
}

/** Writes a batch and its cards in one transaction. */
function storeBatch(
  storage: Storage,
  schoolId: string,
  data: BatchData,
  cards: PinData[] | Array<{ serial: string; salt: string; pinHash: string }>,
) {
  storage.transaction(() => {
    storage.saveDocument(RESULT_PIN_BATCHES, data.batch, schoolId, { ...data });
    for (const card of cards) {
      // Serials were free when drawn; one taken since (while PINs were hashed) fails the whole batch.
      if (storage.getRecord(RESULT_PINS, card.serial)) throw coded('CONFLICT', 'Please try again.');
      const pin = 'batch' in card ? card : unusedCard(data.batch, card);
      storage.saveDocument(RESULT_PINS, pin.serial, schoolId, { ...pin });
    }
  });
}

/** `count` serials that no card has. */
function freshSerials(storage: Storage, count: number): string[] {
  const serials = new Set<string>();
  while (serials.size < count) {
    const serial = `S${digits(SERIAL_DIGITS)}`;
    if (!storage.getRecord(RESULT_PINS, serial)) serials.add(serial);
  }
  return [...serials];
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

const termName = (storage: Storage, termId: string | null) =>
  termId ? String(storage.getRecord('terms', termId)?.data.name ?? '') || null : null;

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

/** What the "/results" page answers: a result opened, or why not, with the HTTP status it goes with. */
export type ResultCheck =
  | {
      ok: true;
      usesCount: number;
      maxUses: number;
      student: { name: string; studentId: string };
      result: Record<string, unknown>;
      terms: Array<{ id: string; name: string }>;
    }
  | {
      ok: false;
      status: number;
      code: string;
      message: string;
      /** Whether the check counts against the caller's throttle: a guess, not a card the school stopped. */
      counted: boolean;
    };

const refused = (status: number, code: string, message: string, counted = false): ResultCheck => ({
  ok: false,
  status,
  code,
  message,
  counted,
});

async function pinMatches(pin: string, card: PinData): Promise<boolean> {
  const expected = Buffer.from(card.pinHash, 'base64');
  const actual = await scrypt(pin, Buffer.from(card.salt, 'base64'));
  return actual.length === expected.length && timingSafeEqual(actual, expected);
}

const normalisedId = (value: string) => value.trim().toUpperCase();

/** The student of the school with this student ID (any capitals), or null. */
function studentByNumber(storage: Storage, schoolId: string, typed: string): StoredRecord | null {
  const row = storage.db
    .prepare(
      `SELECT id FROM records WHERE collection = 'students' AND school_id = ? AND deleted = 0
         AND upper(trim(json_extract(data, '$.studentId'))) = ? LIMIT 1`,
    )
    .get(schoolId, normalisedId(typed)) as { id: string } | undefined;
  return row ? storage.getRecord('students', row.id) : null;
}

/** The student's published terminal reports, the latest term first. */
function publishedReports(storage: Storage, schoolId: string, studentId: string): StoredRecord[] {
  const termStart = (report: StoredRecord) =>
    String(storage.getRecord('terms', String(report.data.termId ?? ''))?.data.start ?? '');
  return storage
    .listLive({
      collection: TERMINAL_REPORTS,
      schoolId,
      where: [{ paths: ['$.studentId'], value: studentId }],
      offset: 0,
      limit: 1000,
    })
    .items.filter((r) => PUBLISHED_REPORT.has(String(r.data.status)))
    .sort((a, b) => termStart(b).localeCompare(termStart(a)));
}

/** A published report as the public page shows it: the term, the average, the position and each subject. */
function resultOf(storage: Storage, report: StoredRecord) {
  const progress = Array.isArray(report.data.academicProgress)
    ? (report.data.academicProgress as Array<Record<string, unknown>>)
    : [];
  return {
    termId: report.data.termId,
    termName: termName(storage, String(report.data.termId ?? '')),
    overallAverage: report.data.overallAverage ?? null,
    position: report.data.position ?? null,
    subjects: progress.map((p) => ({ subject: p.subjectName ?? null, average: p.cumulativeAverage ?? null })),
  };
}

/**
 * Checks a parent's entry and opens one result with it: the card's term when the card is bound to
 * one, else the term asked for, else the latest published. One use is counted per result opened,
 * and the first use ties the card to the student. A wrong serial or PIN counts no use (and is
 * `counted` for the caller's throttle); a disabled, expired or used-up card is refused before any
 * use is counted. A student ID the card cannot open answers alike whether or not a student has it
 * (and is `counted` too), so a card cannot be used to learn which IDs exist.
 */
export async function checkResult(
  storage: Storage,
  entry: { studentId: string; serial: string; pin: string; termId?: string | null },
  nowMs: number,
): Promise<ResultCheck> {
  const serial = normalisedId(entry.serial);
  const pin = entry.pin.replace(/\s+/g, '');
  const first = storage.getRecord(RESULT_PINS, serial);
  if (!first || first.deleted || !/^\d+$/.test(pin) || !(await pinMatches(pin, first.data as unknown as PinData))) {
    return refused(404, 'WRONG_CARD', 'The serial number or PIN is not right.', true);
  }
  // Read again after the hash: a check that finished meanwhile may have counted a use.
  const stored = storage.getRecord(RESULT_PINS, serial)!;
  const card = stored.data as unknown as PinData;
  const schoolId = stored.schoolId ?? '';
  const batch = storage.getRecord(RESULT_PIN_BATCHES, card.batch)?.data as unknown as BatchData | undefined;
  if (!batch || !batch.isActive) return refused(403, 'CARD_DISABLED', 'This card has been disabled by the school.');
  if (batch.expiresAt && Date.parse(batch.expiresAt) <= nowMs)
    return refused(403, 'CARD_EXPIRED', 'This card has expired.');
  if (card.usesCount >= batch.maxUses) return refused(403, 'CARD_USED_UP', 'This card has been used up.');
  const student = studentByNumber(storage, schoolId, entry.studentId);
  if (card.studentId && card.studentId !== student?.id) {
    return refused(403, 'OTHER_STUDENT', 'This card has already been used for another student.', true);
  }
  const reports = student ? publishedReports(storage, schoolId, student.id) : [];
  const wanted = batch.termId ?? entry.termId ?? null;
  const report = wanted ? reports.find((r) => r.data.termId === wanted) : reports[0];
  if (!student || !report)
    return refused(404, 'NO_RESULT', 'There is no published result for that student ID yet.', true);
  const usesCount = card.usesCount + 1;
  storage.saveDocument(RESULT_PINS, serial, schoolId, {
    ...stored.data,
    usesCount,
    studentId: student.id,
    lastUsedAt: new Date(nowMs).toISOString(),
  });
  return {
    ok: true,
    usesCount,
    maxUses: batch.maxUses,
    student: {
      name: `${String(student.data.firstName ?? '')} ${String(student.data.lastName ?? '')}`.trim(),
      studentId: String(student.data.studentId ?? ''),
    },
    result: resultOf(storage, report),
    terms: (batch.termId ? reports.filter((r) => r.data.termId === batch.termId) : reports).map((r) => ({
      id: String(r.data.termId),
      name: termName(storage, String(r.data.termId ?? '')) ?? '',
    })),
  };
}
