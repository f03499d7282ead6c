/**
 * The public "/results" page's check: a parent's student ID, card serial and PIN open one of that
 * student's published report cards, counting a use. Wrong entries count no use and are marked for
 * the caller's throttle; a card the school stopped is refused before any use is counted.
 */
import { timingSafeEqual } from 'node:crypto';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { RESULT_PIN_BATCHES, RESULT_PINS, scrypt, type BatchData, type PinData, termName } from './resultPinRecords.js';

const PUBLISHED_REPORT = new Set(['REVIEWED', 'ACKNOWLEDGED']);
const TERMINAL_REPORTS = 'terminal_reports';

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
