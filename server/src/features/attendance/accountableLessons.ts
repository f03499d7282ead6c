/**
 * The lessons the accountability screens read: who may read them, the school's grace and rep
 * rules, a lesson's view with its proof, rep's answer and excuse, and the status it has now (a
 * lesson still SCHEDULED after its check-in closed counts as missed). Today's view and the report
 * both count from these, so they agree on what "missed" means.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { live, liveRecord } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { answerOf } from './periodAttendance.js';

export const MONITOR_KEYS = ['MONITOR_ATTENDANCE'];
const DEFAULT_GRACE_MINUTES = 10;

export function graceOf(storage: Storage, schoolId: string): number {
  const grace = (storage.getRecord('schools', schoolId)?.data.teacherAttendancePolicy as { graceMinutes?: unknown })
    ?.graceMinutes;
  return Number.isInteger(grace) ? (grace as number) : DEFAULT_GRACE_MINUTES;
}

export const repRequired = (storage: Storage, schoolId: string) =>
  (storage.getRecord('schools', schoolId)?.data.teacherAttendancePolicy as { requireRepConfirmation?: unknown })
    ?.requireRepConfirmation === true;

/** A lesson as the accountability screens read it: its class, proof, rep's answer and excuse. */
export function lessonView(storage: Storage, record: StoredRecord, status?: string) {
  const d = record.data;
  const schoolId = record.schoolId!;
  const section = liveRecord(storage, 'class_sections', schoolId, (d.classSectionId as string) ?? null);
  const classId = section ? (refId(section.data.classId) ?? refId(section.data.class)) : null;
  const klass = classId ? liveRecord(storage, 'classes', schoolId, classId) : null;
  return {
    ...answerOf(storage, record),
    status: status ?? d.status ?? 'SCHEDULED',
    evidence: d.evidence ?? null,
    repConfirmation: d.repConfirmation ?? null,
    excuse: d.excuse ?? null,
    checkInAttempts: Array.isArray(d.checkInAttempts) ? d.checkInAttempts : [],
    classSection: section
      ? {
          id: section.id,
          section: section.data.section ?? null,
          class: classId ? { id: classId, name: (klass?.data.name as string) ?? null } : null,
        }
      : null,
  };
}

/** A lesson still SCHEDULED after its check-in closed was missed; before that it is upcoming. */
export function lessonStatusNow(
  data: Record<string, unknown>,
  dateKey: string,
  todayKey: string,
  nowMinutes: number,
  grace: number,
) {
  const status = String(data.status ?? 'SCHEDULED');
  if (status !== 'SCHEDULED') return status;
  if (dateKey < todayKey) return 'MISSED';
  const start = clockMinutes(data.timeStart as string | null);
  return dateKey === todayKey && start !== null && nowMinutes > start + grace ? 'MISSED' : status;
}

export const lessonsBetween = (storage: Storage, schoolId: string, from: string, to: string) =>
  live(storage, PERIOD_ATTENDANCE, schoolId).filter((r) => {
    const key = String(r.data.date ?? '').slice(0, 10);
    return key >= from && key <= to;
  });
