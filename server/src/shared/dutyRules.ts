/**
 * What a dated duty is at a moment: its status as the school sees it now, whether it is running,
 * and the permission keys a running weekly duty lends its staff member. Kept apart from the
 * operations so the permission check can read it without importing them.
 */
import type { Storage, StoredRecord } from '../storage/db.js';
import { clockMinutes } from './constraintWeek.js';
import { live, localMoment, schoolTimeZone, type LocalMoment } from './schoolDay.js';

export const STAFF_DUTIES = 'staff_duties';
export const DUTY_ASSIGNMENTS = 'duty_assignments';
export const FINAL_DUTY_STATUSES = ['COMPLETED', 'MISSED', 'CANCELLED'] as const;
const WHOLE_DAY = 24 * 60;

const dayKeyOf = (value: unknown) => (typeof value === 'string' ? value.slice(0, 10) : '');

/** Where a duty's day and times stand against the school's clock: before, during or after it. */
export function dutyPhase(data: Record<string, unknown>, here: LocalMoment): 'before' | 'during' | 'after' {
  const day = dayKeyOf(data.date);
  if (day !== here.dateKey) return day > here.dateKey ? 'before' : 'after';
  const start = clockMinutes(data.startTime as string | null) ?? 0;
  const end = clockMinutes(data.endTime as string | null) ?? WHOLE_DAY;
  if (here.minutes < start) return 'before';
  return here.minutes < end ? 'during' : 'after';
}

/**
 * The status shown for a duty now. A final status stays; otherwise one whose time has passed
 * without the phone recording a start is MISSED, one with a start is IN_PROGRESS until reported.
 */
export function effectiveDutyStatus(data: Record<string, unknown>, here: LocalMoment): string {
  const stored = String(data.status ?? 'SCHEDULED');
  if ((FINAL_DUTY_STATUSES as readonly string[]).includes(stored)) return stored;
  if (data.startEvidence) return 'IN_PROGRESS';
  return dutyPhase(data, here) === 'after' ? 'MISSED' : stored;
}

/** The school's local moment at `nowMs`. */
export const schoolMoment = (storage: Storage, schoolId: string, nowMs: number) =>
  localMoment(nowMs, schoolTimeZone(storage, schoolId));

/**
 * The dated duties of one staff member running now (inside their times today, neither reported
 * nor cancelled).
 */
export function runningDuties(storage: Storage, schoolId: string, staffId: string, nowMs: number): StoredRecord[] {
  const here = schoolMoment(storage, schoolId, nowMs);
  return live(storage, STAFF_DUTIES, schoolId).filter(
    (duty) =>
      duty.data.staffId === staffId &&
      dutyPhase(duty.data, here) === 'during' &&
      !['COMPLETED', 'MISSED', 'CANCELLED'].includes(String(duty.data.status ?? 'SCHEDULED')),
  );
}

/** The keys the running duties of active weekly duties lend this staff member now. */
export function dutyKeys(storage: Storage, schoolId: string, staffId: string, nowMs: number): string[] {
  const keys = new Set<string>();
  for (const duty of runningDuties(storage, schoolId, staffId, nowMs)) {
    const assignmentId = duty.data.assignmentId;
    const assignment = typeof assignmentId === 'string' ? storage.getRecord(DUTY_ASSIGNMENTS, assignmentId) : null;
    if (!assignment || assignment.deleted || assignment.data.isActive === false) continue;
    const granted = assignment.data.permissions;
    if (Array.isArray(granted)) for (const key of granted) keys.add(String(key));
  }
  return [...keys];
}
