/** Writing attendance records: the register's bulk save, one mark, an administrator's correction, a gate scan. */
import { storedDayKey } from '@qen/contract';
import type { Identity, Services } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { feedsOf, type ClassAttendanceStats } from './live.js';
import {
  attendanceDay,
  checkStatus,
  clockInstant,
  isLockedRecord,
  markedByFor,
  sourceOf,
  type Status,
} from './rules.js';

export const ATTENDANCE = STORES.get('attendance')!.collection;

type Data = Record<string, unknown>;
type WriteServices = Pick<Services, 'storage' | 'bus' | 'emitToSchool'>;

export interface EntryInput {
  student: string;
  class?: string | null;
  term?: string | null;
  school?: string | null;
  date: string;
  status: string;
  late?: boolean | null;
  timein?: string | null;
  timeout?: string | null;
  reason?: string | null;
  markedBy?: string | null;
}

function live(services: WriteServices, collection: string, id: string | null | undefined, schoolId: string) {
  const record = id ? services.storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

const studentClass = (student: StoredRecord) => refId(student.data.classId) ?? refId(student.data.class);
const sectionTeacher = (section: StoredRecord) =>
  refId(section.data.classTeacherId) ?? refId(section.data.classTeacher);

/** The class section, refused unless the caller is the administrator or the teacher who leads it. */
export function sectionFor(services: WriteServices, identity: Identity, sectionId: string | null | undefined) {
  const section = live(services, 'class_sections', sectionId, identity.schoolId);
  if (!section) throw notFound('There is no such class in your school.');
  if (identity.role !== 'admin' && sectionTeacher(section) !== identity.userId) {
    throw forbidden('You may mark attendance only for the class you lead.');
  }
  return section;
}

function studentIn(services: WriteServices, identity: Identity, studentId: string, sectionId?: string | null) {
  const student = live(services, 'students', studentId, identity.schoolId);
  if (!student) throw notFound('There is no such student in your school.');
  if (sectionId && studentClass(student) !== sectionId) throw badInput('That student is not in this class.');
  return student;
}

/** The term given, else the school's term whose dates hold the day. */
function termFor(services: WriteServices, schoolId: string, termId: string | null | undefined, isoDay: string) {
  if (termId) {
    const term = live(services, 'terms', termId, schoolId);
    if (!term) throw notFound('There is no such term in your school.');
    return term;
  }
  const key = storedDayKey(isoDay);
  const { items } = services.storage.listLive({ collection: 'terms', schoolId, where: [], offset: 0, limit: 1000 });
  const holding = items.find((term) => {
    const start = String(term.data.start ?? '').slice(0, 10);
    const end = String(term.data.end ?? '').slice(0, 10);
    return start && end && start <= key && key <= end;
  });
  if (!holding) throw badInput(`No term of your school holds ${key}.`);
  return holding;
}

/** The student's record of the day, if any. */
export function recordOfDay(services: WriteServices, schoolId: string, studentId: string, isoDay: string) {
  const { items } = services.storage.listLive({
    collection: ATTENDANCE,
    schoolId,
    where: [
      { paths: ['$.student.id', '$.studentId', '$.student'], value: studentId },
      { paths: ['$.date'], value: isoDay },
    ],
    offset: 0,
    limit: 1,
  });
  return items[0] ?? null;
}

/** A stored record as the operations answer it: references spelled out with the names the screens show. */
export function answerOf(services: WriteServices, record: StoredRecord): Data {
  const { storage } = services;
  const studentId = refId(record.data.student) ?? refId(record.data.studentId);
  const student = studentId ? storage.getRecord('students', studentId) : null;
  const sectionId = refId(record.data.class) ?? refId(record.data.classId);
  const section = sectionId ? storage.getRecord('class_sections', sectionId) : null;
  const termId = refId(record.data.term) ?? refId(record.data.termId);
  const term = termId ? storage.getRecord('terms', termId) : null;
  return {
    ...record.data,
    id: record.id,
    student: studentId
      ? {
          id: studentId,
          firstName: student?.data.firstName ?? null,
          lastName: student?.data.lastName ?? null,
          studentId: student?.data.studentId ?? null,
        }
      : null,
    class: sectionId ? { id: sectionId, section: section?.data.section ?? null } : null,
    term: termId ? { id: termId, name: term?.data.name ?? null } : null,
    school: { id: record.schoolId },
  };
}

/** The day's figures of a class: late arrivals apart from the present, the rate to one decimal. */
export function classDayStats(services: WriteServices, schoolId: string, sectionId: string, isoDay: string) {
  const { storage } = services;
  const students = storage.listLive({
    collection: 'students',
    schoolId,
    where: [{ paths: ['$.classId', '$.class', '$.class.id'], value: sectionId }],
    offset: 0,
    limit: 0,
  }).total;
  const records = storage.listLive({
    collection: ATTENDANCE,
    schoolId,
    where: [
      { paths: ['$.class.id', '$.classId', '$.class'], value: sectionId },
      { paths: ['$.date'], value: isoDay },
    ],
    offset: 0,
    limit: 10_000,
  }).items;
  const late = records.filter((r) => r.data.status === 'LATE' || (r.data.status === 'PRESENT' && r.data.late === true));
  const present = records.filter((r) => r.data.status === 'PRESENT' && r.data.late !== true).length;
  const total = Math.max(students, records.length);
  const stats: ClassAttendanceStats = {
    classId: sectionId,
    date: isoDay,
    total,
    present,
    absent: records.filter((r) => r.data.status === 'ABSENT').length,
    late: late.length,
    excused: records.filter((r) => r.data.status === 'EXCUSED').length,
    presentPercentage: total > 0 ? Math.round(((present + late.length) / total) * 1000) / 10 : 0,
  };
  return stats;
}

/** Tells each class's subscribers of its written records and of the day's new figures. */
export function announce(services: WriteServices, schoolId: string, written: StoredRecord[]) {
  const feeds = feedsOf(services.storage);
  const byClass = new Map<string, StoredRecord[]>();
  for (const record of written) {
    const sectionId = refId(record.data.class) ?? refId(record.data.classId);
    if (!sectionId) continue;
    byClass.set(sectionId, [...(byClass.get(sectionId) ?? []), record]);
  }
  for (const [sectionId, records] of byClass) {
    feeds.records.publish(
      sectionId,
      records.map((r) => answerOf(services, r)),
    );
    for (const day of new Set(records.map((r) => String(r.data.date)))) {
      feeds.stats.publish(sectionId, classDayStats(services, schoolId, sectionId, day));
    }
  }
}

function save(services: WriteServices, schoolId: string, id: string | undefined, data: Data) {
  return saveDocument(services, { collection: ATTENDANCE, schoolId, id, data });
}

/**
 * The register's save: one record per student and day, written over the day's record when there is
 * one. A teacher's entry leaves a gate or kiosk record as it is, and the answer carries it unchanged.
 */
export function bulkMark(services: WriteServices, identity: Identity, entries: EntryInput[]): Data[] {
  if (!Array.isArray(entries) || entries.length === 0) throw badInput('Send at least one entry.');
  if (entries.length > 2000) throw badInput('Send at most 2000 entries at once.');
  const written: StoredRecord[] = [];
  const answered = services.storage.transaction(() =>
    entries.map((entry) => {
      const section = sectionFor(services, identity, entry.class);
      studentIn(services, identity, entry.student, section.id);
      const day = attendanceDay(entry.date);
      const status = checkStatus(entry.status);
      const term = termFor(services, identity.schoolId, entry.term, day);
      const existing = recordOfDay(services, identity.schoolId, entry.student, day);
      if (existing && identity.role !== 'admin' && isLockedRecord(existing.data)) return existing;
      const markedBy = markedByFor(identity.role, entry.markedBy);
      const reason = typeof entry.reason === 'string' ? entry.reason.trim().slice(0, 500) : '';
      const keepsTimes = status !== 'ABSENT' && status !== 'EXCUSED';
      const record = save(services, identity.schoolId, existing?.id, {
        ...(existing?.data ?? {}),
        school: { id: identity.schoolId },
        student: { id: entry.student },
        class: { id: section.id },
        term: { id: term.id },
        date: day,
        status,
        late: status === 'LATE' || (status === 'PRESENT' && entry.late === true),
        markedBy,
        source: sourceOf(markedBy),
        reason: reason || null,
        timein: keepsTimes ? clockInstant(entry.timein, 'timein') : null,
        timeout: keepsTimes ? clockInstant(entry.timeout, 'timeout') : null,
      });
      written.push(record);
      return record;
    }),
  );
  announce(services, identity.schoolId, written);
  return answered.map((record) => answerOf(services, record));
}

/** The administrator's correction of one record's status. */
export function updateStatus(services: WriteServices, identity: Identity, id: string, status: string): Data {
  const checked: Status = checkStatus(status);
  const existing = live(services, ATTENDANCE, id, identity.schoolId);
  if (!existing) throw notFound('There is no such attendance record.');
  const keepsTimes = checked !== 'ABSENT' && checked !== 'EXCUSED';
  const record = save(services, identity.schoolId, existing.id, {
    ...existing.data,
    status: checked,
    late: checked === 'LATE',
    markedBy: 'ADMIN',
    source: 'ADMIN_OVERRIDE',
    timein: keepsTimes ? (existing.data.timein ?? null) : null,
    timeout: keepsTimes ? (existing.data.timeout ?? null) : null,
  });
  announce(services, identity.schoolId, [record]);
  return answerOf(services, record);
}

export interface MarkInput {
  student: string;
  date: string;
  status: string;
  term?: string | null;
  reason?: string | null;
  timein?: string | null;
  timeout?: string | null;
  markedBy?: string | null;
}

/** One student's mark for a day; a day that has a record already is refused. */
export function markOne(services: WriteServices, identity: Identity, input: MarkInput): Data {
  const student = studentIn(services, identity, input.student);
  const section = sectionFor(services, identity, studentClass(student));
  const day = attendanceDay(input.date);
  const status = checkStatus(input.status);
  const term = termFor(services, identity.schoolId, input.term, day);
  const record = services.storage.transaction(() => {
    if (recordOfDay(services, identity.schoolId, student.id, day)) {
      throw coded('CONFLICT', 'This student already has an attendance record for that day.');
    }
    const markedBy = markedByFor(identity.role, input.markedBy);
    const reason = typeof input.reason === 'string' ? input.reason.trim().slice(0, 500) : '';
    const keepsTimes = status !== 'ABSENT' && status !== 'EXCUSED';
    return save(services, identity.schoolId, undefined, {
      school: { id: identity.schoolId },
      student: { id: student.id },
      class: { id: section.id },
      term: { id: term.id },
      date: day,
      status,
      late: status === 'LATE',
      markedBy,
      source: sourceOf(markedBy),
      reason: reason || null,
      timein: keepsTimes ? clockInstant(input.timein, 'timein') : null,
      timeout: keepsTimes ? clockInstant(input.timeout, 'timeout') : null,
    });
  });
  announce(services, identity.schoolId, [record]);
  return answerOf(services, record);
}

/**
 * A gate scan as the phone app records it: the student present today, scanned at the gate, marked
 * by the system; a record of the day already there is kept. Answers the record, or an error text.
 */
export function recordGateScan(services: WriteServices, body: unknown): { record: Data } | { error: string } {
  const studentId = (body as { studentId?: unknown } | null)?.studentId;
  if (typeof studentId !== 'string' || !studentId) return { error: 'Send {"studentId": "…"}.' };
  const student = services.storage.getRecord('students', studentId);
  if (!student || student.deleted || !student.schoolId) return { error: 'There is no such student.' };
  const schoolId = student.schoolId;
  const sectionId = studentClass(student);
  const day = attendanceDay(new Date().toISOString());
  const existing = recordOfDay(services, schoolId, studentId, day);
  if (existing) return { record: answerOf(services, existing) };
  let term: StoredRecord;
  try {
    term = termFor(services, schoolId, null, day);
  } catch (error) {
    return { error: (error as Error).message };
  }
  const now = new Date().toISOString();
  const record = save(services, schoolId, undefined, {
    school: { id: schoolId },
    student: { id: studentId },
    class: sectionId ? { id: sectionId } : null,
    term: { id: term.id },
    date: day,
    status: 'PRESENT',
    late: false,
    markedBy: 'SYSTEM',
    source: 'GATE_QR',
    reason: null,
    timein: now,
    timeout: null,
  });
  announce(services, schoolId, [record]);
  return { record: answerOf(services, record) };
}
