/**
 * The server's check of a school's records: opens an item for each problem it finds (a class register
 * not taken today, a staff sign-up waiting, a lesson of a teacher marked away with no cover) and closes
 * the open items whose record has been put right since.
 */
import type { Services } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { recordOfLesson } from '../attendance/index.js';
import { refOf } from '../../shared/records.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import {
  approvedLessons,
  isWeekday,
  live,
  liveRecord,
  localInstant,
  localMoment,
  midnightOf,
  schoolDayOf,
  schoolTimeZone,
  termOfDay,
  type Lesson,
} from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { effectiveKind, settingsOf, SETTINGS, waitMs } from './opsKinds.js';
import { advanceItems, closeItem, itemsOf, openItem, openItemByKey, saveItem, type NewItem } from './opsItems.js';

const ATTENDANCE = STORES.get('attendance')?.collection ?? 'attendance';
const STAFF_ATTENDANCE = STORES.get('staff_attendance')?.collection ?? 'staff_attendance';
/** Statuses of a staff member's day that mean they are not in school. */
export const AWAY_STATUSES = ['ABSENT', 'ON_LEAVE', 'EXCUSED'];
/** When the school day starts, in minutes after the school's midnight. */
const DAY_STARTS = 8 * 60;

const fullName = (data: Record<string, unknown>) =>
  [data.firstName, data.lastName].filter((p) => typeof p === 'string' && p).join(' ');

/** The teachers marked away on a day. */
export function awayTeacherIds(storage: Storage, schoolId: string, dateKey: string): Set<string> {
  return new Set(
    live(storage, STAFF_ATTENDANCE, schoolId)
      .filter(
        (r) => String(r.data.date ?? '').slice(0, 10) === dateKey && AWAY_STATUSES.includes(String(r.data.status)),
      )
      .map((r) => refId(r.data.staff) ?? refId(r.data.staffId))
      .filter((id): id is string => !!id && !!liveRecord(storage, 'teachers', schoolId, id)),
  );
}

/** The period attendance record of a lesson on a day, made when there is none yet. */
export function lessonRecord(services: Services, schoolId: string, dateKey: string, lesson: Lesson): StoredRecord {
  const { storage } = services;
  const found = storage
    .listLive({
      collection: PERIOD_ATTENDANCE,
      schoolId,
      where: [{ paths: ['$.date'], value: midnightOf(dateKey) }],
      offset: 0,
      limit: 100_000,
    })
    .items.find(
      (r) =>
        r.data.teacherId === lesson.teacherId &&
        r.data.classSectionId === lesson.classSectionId &&
        r.data.period === lesson.period,
    );
  if (found) return found;
  const termId = termOfDay(storage, schoolId, dateKey)?.id ?? null;
  return saveDocument(services, {
    collection: PERIOD_ATTENDANCE,
    schoolId,
    data: recordOfLesson(schoolId, termId, dateKey, lesson),
  });
}

/** "JSS 1 A" for a class section. */
export function sectionLabel(storage: Storage, schoolId: string, sectionId: string | null): string {
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const level = liveRecord(storage, 'classes', schoolId, refOf(section?.data, 'class'));
  return [level?.data.name, section?.data.section].filter(Boolean).join(' ') || 'A class';
}

/** What a COVER item says about one lesson. */
export function coverItem(
  storage: Storage,
  schoolId: string,
  dateKey: string,
  record: StoredRecord,
  dueAt: string,
): NewItem {
  const d = record.data;
  const teacher = liveRecord(storage, 'teachers', schoolId, String(d.teacherId));
  const subject = liveRecord(storage, 'subjects', schoolId, typeof d.subjectId === 'string' ? d.subjectId : null);
  const what = String(subject?.data.name ?? d.event ?? 'Lesson');
  return {
    kind: 'COVER',
    target: { kind: 'COVER', id: record.id },
    title: `${sectionLabel(storage, schoolId, String(d.classSectionId))}, period ${String(d.period)}: ${what} needs a cover teacher`,
    detail: `${fullName(teacher?.data ?? {}) || 'The teacher'} is away today. The lesson runs ${String(d.timeStart ?? '?')}–${String(d.timeEnd ?? '?')}.`,
    subjectLabel: what,
    ownerId: null,
    dueAt,
    day: dateKey,
    key: `COVER:${record.id}`,
  };
}

/** How an item whose record was put right is closed. */
const FIXED = (nowMs: number) => ({
  status: 'RESOLVED',
  how: 'FIXED',
  byName: null,
  action: 'RESOLVED',
  text: 'The record behind it was put right.',
  nowMs,
});

/** The class sections whose register holds at least one record for the day. */
export function registersTaken(storage: Storage, schoolId: string, dateKey: string): Set<string | null> {
  return new Set(
    storage
      .listLive({
        collection: ATTENDANCE,
        schoolId,
        where: [{ paths: ['$.date'], value: midnightOf(dateKey) }],
        offset: 0,
        limit: 100_000,
      })
      .items.map((r) => refId(r.data.class) ?? refId(r.data.classId)),
  );
}

/**
 * Closes the open register items whose register has been taken since, whatever opened them. It
 * needs no full check of the school, so every reading of the items runs it before time moves them
 * on: a register saved is never passed on as not taken.
 */
function closeTakenRegisters(storage: Storage, schoolId: string, nowMs: number): void {
  const open = itemsOf(storage, schoolId, true).filter((r) => r.data.kind === 'CLASS_ATTENDANCE');
  if (open.length === 0) return;
  const takenOn = new Map<string, Set<string | null>>();
  const taken = (day: string) => {
    let sections = takenOn.get(day);
    if (!sections) takenOn.set(day, (sections = registersTaken(storage, schoolId, day)));
    return sections;
  };
  storage.transaction(() => {
    for (const record of open) {
      const section = (record.data.target as { id?: string | null } | undefined)?.id ?? null;
      if (!section || !taken(String(record.data.day)).has(section)) continue;
      saveItem(storage, schoolId, closeItem(record.data, FIXED(nowMs)), record.id);
    }
  });
}

/**
 * Brings the school's open items up to date before anyone reads them: the ones whose record is
 * put right close first, then time moves the rest on (overdue, passed on, expired).
 */
export function settleItems(storage: Storage, schoolId: string, nowMs: number): void {
  closeTakenRegisters(storage, schoolId, nowMs);
  advanceItems(storage, schoolId, nowMs);
}

/** Problems found now, each as the item it would open and whether its record is already put right. */
function findings(services: Services, schoolId: string, nowMs: number): NewItem[] {
  const { storage } = services;
  const zone = schoolTimeZone(storage, schoolId);
  const here = localMoment(nowMs, zone);
  const settings = settingsOf(storage, schoolId);
  const found: NewItem[] = [];
  const registers = effectiveKind(settings, 'CLASS_ATTENDANCE');
  const pending = effectiveKind(settings, 'STAFF_PENDING');
  const cover = effectiveKind(settings, 'COVER');

  if (pending.enabled) {
    const due = new Date(nowMs + waitMs(pending, pending.dueAfter)).toISOString();
    for (const [collection, targetKind, role] of [
      ['teachers', 'STAFF_PENDING', 'teacher'],
      ['non_teaching_staff', 'STAFF_PENDING_NON_TEACHING', 'staff member'],
    ] as const) {
      for (const person of live(storage, collection, schoolId).filter((r) => r.data.status === 'PENDING')) {
        found.push({
          kind: 'STAFF_PENDING',
          target: { kind: targetKind, id: person.id },
          title: `${fullName(person.data)} is waiting to join as a ${role}`,
          detail: 'Approve or decline the sign-up.',
          ownerId: null,
          dueAt: due,
          day: here.dateKey,
          key: `STAFF_PENDING:${person.id}:${here.dateKey}`,
        });
      }
    }
  }
  if (!schoolDayOf(storage, schoolId, here.dateKey).isSchoolDay) return found;

  if (registers.enabled) {
    const taken = registersTaken(storage, schoolId, here.dateKey);
    const withStudents = new Set(
      live(storage, 'students', schoolId)
        .filter((s) => s.data.isActive !== false)
        .map((s) => refOf(s.data, 'class')),
    );
    const due = new Date(localInstant(here.dateKey, DAY_STARTS, zone) + waitMs(registers, registers.dueAfter));
    for (const section of live(storage, 'class_sections', schoolId)) {
      const teacherId = refOf(section.data, 'classTeacher');
      if (!teacherId || !withStudents.has(section.id) || taken.has(section.id)) continue;
      found.push({
        kind: 'CLASS_ATTENDANCE',
        target: { kind: 'CLASS_ATTENDANCE', id: section.id },
        title: `${sectionLabel(storage, schoolId, section.id)}: register not taken`,
        detail: "Today's class register has not been taken yet.",
        ownerId: teacherId,
        dueAt: due.toISOString(),
        day: here.dateKey,
        key: `CLASS_ATTENDANCE:${section.id}:${here.dateKey}`,
      });
    }
  }

  if (cover.enabled && isWeekday(here.day)) {
    const away = awayTeacherIds(storage, schoolId, here.dateKey);
    for (const lesson of approvedLessons(storage, schoolId, here.day)) {
      const start = clockMinutes(lesson.timeStart);
      if (!away.has(lesson.teacherId) || start === null || start <= here.minutes) continue;
      const record = lessonRecord(services, schoolId, here.dateKey, lesson);
      if (record.data.cover) continue;
      const dueAt = new Date(localInstant(here.dateKey, start, zone)).toISOString();
      found.push(coverItem(storage, schoolId, here.dateKey, record, dueAt));
    }
  }
  return found;
}

/** Whether the record behind an open item has been put right. */
function isFixed(storage: Storage, schoolId: string, data: Record<string, unknown>, stillFound: Set<string>): boolean {
  const kind = String(data.kind);
  const target = (data.target ?? {}) as { id?: string | null };
  if (kind === 'COVER') {
    const lesson = liveRecord(storage, PERIOD_ATTENDANCE, schoolId, target.id ?? null);
    return !!lesson?.data.cover;
  }
  if (kind === 'CLASS_ATTENDANCE' || kind === 'STAFF_PENDING') return !stillFound.has(String(data.key));
  return false;
}

/**
 * Runs the check for a school: time first (expiry, overdue, passing on), then the records. Answers
 * nothing; the items are stored. A school with the Control Room switched off is left alone.
 */
export function checkSchool(services: Services, schoolId: string, nowMs: number): void {
  const { storage } = services;
  const settings = settingsOf(storage, schoolId);
  if (!settings.enabled) return;
  settleItems(storage, schoolId, nowMs);
  storage.transaction(() => {
    const found = findings(services, schoolId, nowMs);
    const keys = new Set(found.map((f) => f.key));
    for (const item of found) {
      if (!openItemByKey(storage, schoolId, item.key)) openItem(storage, schoolId, item, nowMs);
    }
    for (const record of itemsOf(storage, schoolId, true)) {
      if (!isFixed(storage, schoolId, record.data, keys)) continue;
      saveItem(storage, schoolId, closeItem(record.data, FIXED(nowMs)), record.id);
    }
    const stored = storage.getRecord(SETTINGS, schoolId)?.data ?? {};
    storage.saveDocument(SETTINGS, schoolId, schoolId, { ...stored, lastRunAt: new Date(nowMs).toISOString() });
  });
}
