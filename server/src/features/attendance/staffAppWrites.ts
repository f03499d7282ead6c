/**
 * What the staff phone app sends, as the test control's stand-in for it: a check-in from a phone
 * (the first registers it, another is refused and waits for the administrator), a class rep's
 * answer, and a teacher's excuse for a lesson. Each answers an id or whether it was refused, or an
 * error text.
 */
import type { Services } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { STAFF_DEVICES } from './staffDevices.js';

type Writer = Pick<Services, 'storage' | 'bus' | 'emitToSchool'>;

function lessonOf(storage: Storage, id: unknown): StoredRecord | null {
  const record = typeof id === 'string' && id ? storage.getRecord(PERIOD_ATTENDANCE, id) : null;
  return record && !record.deleted && record.schoolId ? record : null;
}

const saveLesson = (services: Writer, record: StoredRecord, data: Record<string, unknown>) =>
  saveDocument(services, { collection: PERIOD_ATTENDANCE, schoolId: record.schoolId!, id: record.id, data });

/**
 * The staff phone app's check-in from a phone: the first registers it, another one is refused and
 * waits for the administrator (with a refused attempt on the lesson when one is named). The test
 * control's stand-in for the app; answers whether it was refused, or an error text.
 */
export function recordPhoneCheckIn(services: Writer, body: unknown, nowMs = Date.now()) {
  const b = (body ?? {}) as Record<string, unknown>;
  const staff = ['teachers', 'non_teaching_staff']
    .map((c) => (typeof b.staffId === 'string' && b.staffId ? services.storage.getRecord(c, b.staffId) : null))
    .find((r) => r && !r.deleted && r.schoolId);
  if (!staff) return { error: 'Send {"staffId": "…"} of a staff member.' };
  if (typeof b.deviceId !== 'string' || !/^[\w-]{1,80}$/.test(b.deviceId)) return { error: 'Send a deviceId.' };
  const at = new Date(nowMs).toISOString();
  const schoolId = staff.schoolId!;
  const device = services.storage.getRecord(STAFF_DEVICES, staff.id);
  if (!device || device.deleted) {
    services.storage.saveDocument(STAFF_DEVICES, staff.id, schoolId, { deviceId: b.deviceId, registeredAt: at });
    return { refused: false };
  }
  if (device.data.deviceId === b.deviceId) return { refused: false };
  services.storage.saveDocument(STAFF_DEVICES, staff.id, schoolId, {
    ...device.data,
    pendingDevice: b.deviceId,
    pendingAt: at,
  });
  const lesson = lessonOf(services.storage, b.periodAttendanceId);
  if (lesson && lesson.data.teacherId === staff.id) {
    const attempts = Array.isArray(lesson.data.checkInAttempts) ? lesson.data.checkInAttempts : [];
    const distanceM = typeof b.distanceM === 'number' ? b.distanceM : null;
    saveLesson(services, lesson, { ...lesson.data, checkInAttempts: [...attempts, { at, failed: true, distanceM }] });
  }
  return { refused: true };
}

const REP_ANSWERS = ['YES', 'LATE', 'NO'];

/** A class rep's answer to "did the teacher come?"; a NO on a lesson checked into disputes it. */
export function recordRepAnswer(services: Writer, body: unknown, nowMs = Date.now()) {
  const b = (body ?? {}) as Record<string, unknown>;
  const lesson = lessonOf(services.storage, b.periodAttendanceId);
  if (!lesson) return { error: 'Send {"periodAttendanceId": "…"} of a lesson.' };
  if (typeof b.answer !== 'string' || !REP_ANSWERS.includes(b.answer))
    return { error: 'answer must be YES, LATE or NO.' };
  const disputed = b.answer === 'NO' && lesson.data.status === 'PRESENT';
  saveLesson(services, lesson, {
    ...lesson.data,
    repConfirmation: { answer: b.answer, at: new Date(nowMs).toISOString() },
    repAnswer: b.answer,
    status: disputed ? 'DISPUTED' : lesson.data.status,
  });
  return { id: lesson.id };
}

/** A teacher's excuse for a lesson, as the staff app files it. */
export function recordLessonExcuse(services: Writer, body: unknown, nowMs = Date.now()) {
  const b = (body ?? {}) as Record<string, unknown>;
  const lesson = lessonOf(services.storage, b.periodAttendanceId);
  if (!lesson) return { error: 'Send {"periodAttendanceId": "…"} of a lesson.' };
  const reason = typeof b.reason === 'string' ? b.reason.trim().slice(0, 1000) : '';
  if (!reason) return { error: 'Send a reason.' };
  const status = lesson.data.status === 'SCHEDULED' ? 'MISSED' : lesson.data.status;
  saveLesson(services, lesson, {
    ...lesson.data,
    status,
    excuse: { reason, status: 'PENDING', requestedAt: new Date(nowMs).toISOString() },
    excuseStatus: 'PENDING',
  });
  return { id: lesson.id };
}
