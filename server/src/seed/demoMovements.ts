/**
 * The demo school's month of staff movements (early exits and errands, one request waiting and one
 * declined), this week's gate scans and its text-message allowance with recent texts. All of it
 * stays on the server, so it is kept small.
 */
import { DAY_MS } from '@qen/contract';
import { MOVEMENT_REQUESTS, recordMovement } from '../features/attendance/movements.js';
import { SMS_ALLOWANCE, SMS_TEXTS, recordScan } from '../features/attendance/reports.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

const SMS_KINDS = ['ABSENCE', 'ABSENCE', 'CONSECUTIVE_ABSENCE', 'ARRIVED_AFTER_ABSENCE'];
const SMS_STATUSES = ['SENT', 'SENT', 'SENT', 'FAILED', 'SKIPPED_CAP'];

const isWeekday = (ms: number) => ![0, 6].includes(new Date(ms).getUTCDay());
const at = (dayMs: number, hour: number, minute: number) =>
  new Date(dayMs + (hour * 60 + minute) * 60_000).toISOString();

export function seedDemoMovements(
  storage: Storage,
  input: {
    schoolId: string;
    today: Date;
    staff: ReadonlyArray<{ id: string; name: string; staffType: string }>;
    students: ReadonlyArray<{ id: string; name: string }>;
  },
): void {
  const { schoolId, staff, students } = input;
  const todayMs = Date.UTC(input.today.getUTCFullYear(), input.today.getUTCMonth(), input.today.getUTCDate());
  // Lagos is an hour ahead of UTC: 13:10 UTC is ten past two in the afternoon there.
  const weekdays = Array.from({ length: 30 }, (_, i) => todayMs - (30 - i) * DAY_MS).filter(isWeekday);

  const entries = weekdays
    .filter((_, i) => i % 2 === 0)
    .slice(0, 10)
    .map((dayMs, i) => {
      const who = staff[i % staff.length];
      const early = i % 3 === 0;
      return recordMovement(storage, schoolId, who.id, {
        eventType: early ? 'EARLY_EXIT' : 'EXITED',
        timestamp: at(dayMs, early ? 13 : 10, 10 + i),
        distance: 180 + i * 37,
        excuseReason: early || i === 1 ? null : 'Errand to the bank for the school',
      });
    });

  const request = (entryIndex: number, status: 'PENDING' | 'DECLINED', reason: string, createdAt: string) => {
    const entry = entries[entryIndex];
    const who = staff.find((s) => s.id === entry.data.staffId)!;
    const id = newId();
    storage.saveDocument(MOVEMENT_REQUESTS, id, schoolId, {
      kind: 'RECORDED',
      status,
      reason,
      leaveAt: null,
      returnBy: null,
      staffId: who.id,
      staffName: who.name,
      staffType: who.staffType,
      movementLogId: entry.id,
      movementEvent: entry.data.eventType,
      movementAt: entry.data.timestamp,
      reviewNote: status === 'DECLINED' ? 'Please ask before leaving during lessons.' : null,
      reviewedAt: status === 'DECLINED' ? createdAt : null,
      reviewedByName: status === 'DECLINED' ? 'Admin' : null,
      createdAt,
    });
    storage.saveDocument('staff_movement_logs', entry.id, schoolId, {
      ...entry.data,
      excuseReason: reason,
      reasonAddedAt: createdAt,
      approvalRequest: id,
    });
  };
  if (entries.length > 3) {
    request(0, 'DECLINED', 'Left early for a family matter', String(entries[0].data.timestamp));
    request(entries.length - 1, 'PENDING', 'Took a sick pupil to the clinic', String(entries.at(-1)!.data.timestamp));
  }

  // This week's school days up to today: each of a few students in at the gate, and out after school.
  const monday = todayMs - ((new Date(todayMs).getUTCDay() + 6) % 7) * DAY_MS;
  for (let dayMs = monday; dayMs <= todayMs; dayMs += DAY_MS) {
    if (!isWeekday(dayMs)) continue;
    students.slice(0, 6).forEach((student, i) => {
      recordScan(storage, schoolId, {
        studentId: student.id,
        direction: 'IN',
        scannedAt: at(dayMs, 6, 40 + i * 3),
        late: i === 5,
      });
      if (dayMs < todayMs)
        recordScan(storage, schoolId, { studentId: student.id, direction: 'OUT', scannedAt: at(dayMs, 14, i) });
    });
  }

  storage.saveDocument(SMS_ALLOWANCE, schoolId, schoolId, { allowance: 200 });
  for (let i = 0; i < 30; i += 1) {
    const student = students[i % students.length];
    const status = SMS_STATUSES[i % SMS_STATUSES.length];
    storage.saveDocument(SMS_TEXTS, newId(), schoolId, {
      kind: SMS_KINDS[i % SMS_KINDS.length],
      status,
      to: `+234803555${String(1000 + i)}`,
      units: 1,
      studentName: student.name,
      createdAt: at(todayMs - Math.floor(i / 3) * DAY_MS, 9, i),
      error: status === 'FAILED' ? 'Number not reachable' : null,
    });
  }
}
