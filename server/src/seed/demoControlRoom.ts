/**
 * The demo school's Control Room, switched on with the cover rules at their defaults: today two class
 * registers overdue (the second already passed to the attendance monitors), one staff sign-up waiting,
 * one teacher marked away with two lessons still without cover; and three items closed yesterday.
 */
import { recordOfLesson } from '../features/attendance/periodAttendance.js';
import { coverItem, sectionLabel } from '../features/control-room/detection.js';
import { closeItem, openItem, saveItem, withHistory, type NewItem } from '../features/control-room/opsItems.js';
import { SETTINGS } from '../features/control-room/opsKinds.js';
import { seedCoverRules } from '../features/cover/index.js';
import { seedDemoCoverPlans } from './demoCoverPlans.js';
import { clockMinutes } from '../shared/constraintWeek.js';
import {
  approvedLessons,
  isWeekday,
  localInstant,
  localMoment,
  schoolTimeZone,
  weekdayOfKey,
} from '../shared/schoolDay.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoControlRoomInput {
  schoolId: string;
  termId: string;
  /** The sections whose register is late today, each with its class teacher. */
  lateRegisters: ReadonlyArray<{ sectionId: string; teacherId: string }>;
  /** Teachers who may be the one away today; the first with two lessons on today's weekday is. */
  awayCandidates: readonly string[];
  pendingTeacher: { id: string; name: string };
  /** A section whose register was taken late yesterday. */
  yesterdaySection: string;
  today: Date;
}

const MINUTE = 60_000;

export function seedDemoControlRoom(storage: Storage, put: Put, input: DemoControlRoomInput): void {
  const { schoolId, today } = input;
  const nowMs = today.getTime();
  const zone = schoolTimeZone(storage, schoolId);
  const here = localMoment(nowMs, zone);
  const iso = (ms: number) => new Date(ms).toISOString();
  storage.saveDocument(SETTINGS, schoolId, schoolId, { enabled: true, kinds: {}, lastRunAt: iso(nowMs) });
  seedCoverRules(storage, schoolId);

  // Two registers overdue; the one due 50 minutes ago has passed its 30-minute wait.
  input.lateRegisters.forEach(({ sectionId, teacherId }, i) => {
    const dueMs = nowMs - (i === 0 ? 20 : 50) * MINUTE;
    const record = openItem(
      storage,
      schoolId,
      {
        kind: 'CLASS_ATTENDANCE',
        target: { kind: 'CLASS_ATTENDANCE', id: sectionId },
        title: `${sectionLabel(storage, schoolId, sectionId)}: register not taken`,
        detail: "Today's class register has not been taken yet.",
        ownerId: teacherId,
        dueAt: iso(dueMs),
        day: here.dateKey,
        key: `CLASS_ATTENDANCE:${sectionId}:${here.dateKey}`,
      },
      dueMs - 60 * MINUTE,
    );
    let data = withHistory(
      { ...record.data, overdueNoted: true },
      { at: iso(dueMs + MINUTE), action: 'OVERDUE', byName: null, text: 'The deadline passed.' },
    );
    if (i === 1) {
      data = withHistory(
        { ...data, escalationLevel: 1 },
        { at: iso(dueMs + 30 * MINUTE), action: 'ESCALATED', byName: null, text: 'Passed to Attendance monitors.' },
      );
    }
    saveItem(storage, schoolId, data, record.id);
  });

  const pending: NewItem = {
    kind: 'STAFF_PENDING',
    target: { kind: 'STAFF_PENDING', id: input.pendingTeacher.id },
    title: `${input.pendingTeacher.name} is waiting to join as a teacher`,
    detail: 'Approve or decline the sign-up.',
    ownerId: null,
    dueAt: iso(nowMs + 3 * 60 * MINUTE),
    day: here.dateKey,
    key: `STAFF_PENDING:${input.pendingTeacher.id}:${here.dateKey}`,
  };
  openItem(storage, schoolId, pending, nowMs - 60 * MINUTE);

  // One teacher away today: the last two lessons of the day (Monday's on a weekend) wait for cover.
  const weekday = isWeekday(here.day) ? here.day : 'MONDAY';
  const lessons = approvedLessons(storage, schoolId, weekday);
  const byStart = (teacherId: string) =>
    lessons
      .filter((l) => l.teacherId === teacherId && clockMinutes(l.timeStart) !== null)
      .sort((a, b) => clockMinutes(a.timeStart)! - clockMinutes(b.timeStart)!);
  const awayId = input.awayCandidates.find((id) => byStart(id).length >= 2);
  if (awayId) {
    put('staff_attendance', {
      staff: { id: awayId },
      staffType: 'Teacher',
      term: { id: input.termId },
      date: `${here.dateKey}T00:00:00.000Z`,
      status: 'ABSENT',
      late: false,
      reason: 'Unwell',
      markedBy: 'ADMIN',
      signInTime: null,
      signOutTime: null,
      earlyDeparture: false,
      hoursWorked: null,
      notes: null,
      location: null,
    });
    for (const lesson of byStart(awayId).slice(-2)) {
      const id = newId();
      const record = storage.saveDocument('period_attendance', id, schoolId, {
        ...recordOfLesson(schoolId, input.termId, here.dateKey, { ...lesson, day: weekday }),
      });
      const dueAt = iso(localInstant(here.dateKey, clockMinutes(lesson.timeStart)!, zone));
      openItem(storage, schoolId, coverItem(storage, schoolId, here.dateKey, record, dueAt), nowMs - 30 * MINUTE);
    }
  }
  seedDemoCoverPlans(storage, { schoolId, awayId: awayId ?? null, today });

  // Yesterday: a register taken late, a sign-up closed unfixed, a lesson left without cover.
  const yesterdayMs = nowMs - 86_400_000;
  const yesterday = localMoment(yesterdayMs, zone).dateKey;
  const closedYesterday = (item: NewItem, close: Parameters<typeof closeItem>[1]) => {
    const record = openItem(storage, schoolId, item, close.nowMs - 90 * MINUTE);
    saveItem(storage, schoolId, closeItem(record.data, close), record.id);
  };
  const at = (minutes: number) => localInstant(yesterday, minutes, zone);
  closedYesterday(
    {
      kind: 'CLASS_ATTENDANCE',
      target: { kind: 'CLASS_ATTENDANCE', id: input.yesterdaySection },
      title: `${sectionLabel(storage, schoolId, input.yesterdaySection)}: register not taken`,
      ownerId: null,
      dueAt: iso(at(9 * 60)),
      day: yesterday,
      key: `CLASS_ATTENDANCE:${input.yesterdaySection}:${yesterday}`,
    },
    {
      status: 'RESOLVED',
      how: 'FIXED',
      byName: null,
      action: 'RESOLVED',
      text: 'The record behind it was put right.',
      nowMs: at(9 * 60 + 40),
    },
  );
  closedYesterday(
    {
      kind: 'STAFF_PENDING',
      target: { kind: 'STAFF_PENDING_NON_TEACHING', id: null },
      title: 'A duplicate staff sign-up',
      ownerId: null,
      dueAt: iso(at(12 * 60)),
      day: yesterday,
      key: `STAFF_PENDING:duplicate:${yesterday}`,
    },
    {
      status: 'DISMISSED',
      how: 'BY_HAND',
      byName: 'Administrator',
      action: 'DISMISSED',
      text: 'The same person signed up twice; the other sign-up was approved.',
      nowMs: at(11 * 60),
    },
  );
  closedYesterday(
    {
      kind: 'COVER',
      target: { kind: 'COVER', id: null },
      title: `A lesson of ${weekdayOfKey(yesterday).toLowerCase()} afternoon needed a cover teacher`,
      ownerId: null,
      dueAt: iso(at(13 * 60)),
      day: yesterday,
      key: `COVER:yesterday:${yesterday}`,
    },
    {
      status: 'EXPIRED',
      how: 'EXPIRED',
      byName: null,
      action: 'EXPIRED',
      text: 'Its day ended before it was dealt with.',
      nowMs: at(23 * 60 + 59),
    },
  );
}
