/**
 * Students' use of the student app as this server keeps it: one record per student (its id is the
 * student's) with the last day they were active, their XP in a term, their level and whether they
 * just lost a streak. The student app writes it; here it is only read.
 */
import { DAY_MS } from '@qen/contract';
import type { Services } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { studentDirectory } from '../analytics/index.js';
import { currentTerm, live, localMoment, schoolNow, schoolTimeZone } from '../../shared/schoolDay.js';

export const STUDENT_APP_ACTIVITY = 'student_app_activity';
/** How many of the students inactive for over a week the overview lists. */
export const DISENGAGED_LISTED = 20;
const WEEK_DAYS = 7;

export interface Activity {
  lastActiveDay: string | null;
  /** Points earned in the current term; 0 when the record is of another term. */
  xp: number;
  level: number;
  lostStreak: boolean;
}

const NONE: Activity = { lastActiveDay: null, xp: 0, level: 1, lostStreak: false };
const DAY_KEY = /^\d{4}-\d{2}-\d{2}$/;
const whole = (value: unknown, fallback: number) =>
  typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : fallback;

/** Every student's activity by student id, with XP counted only for the current term. */
export function activityByStudent(storage: Storage, schoolId: string): Map<string, Activity> {
  const termId = currentTerm(storage, schoolId)?.id ?? null;
  return new Map(
    live(storage, STUDENT_APP_ACTIVITY, schoolId).map((record): [string, Activity] => {
      const { data } = record;
      const day =
        typeof data.lastActiveDay === 'string' && DAY_KEY.test(data.lastActiveDay) ? data.lastActiveDay : null;
      return [
        refId(data.studentId) ?? record.id,
        {
          lastActiveDay: day,
          xp: termId && data.termId === termId ? Math.max(0, whole(data.xp, 0)) : 0,
          level: Math.max(1, whole(data.level, 1)),
          lostStreak: data.lostStreak === true,
        },
      ];
    }),
  );
}

export const activityOf = (map: Map<string, Activity>, studentId: string) => map.get(studentId) ?? NONE;

/** The school's day now, in its own time zone. */
export function schoolToday(services: Services, schoolId: string): string {
  return localMoment(schoolNow(services), schoolTimeZone(services.storage, schoolId)).dateKey;
}

const daysBetween = (from: string, to: string) =>
  Math.round((Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / DAY_MS);

/** Active in the last seven days, today included. */
const activeWithinWeek = (activity: Activity, today: string) =>
  activity.lastActiveDay !== null && daysBetween(activity.lastActiveDay, today) < WEEK_DAYS;

const sectionIsRetired = (storage: Storage, section: StoredRecord) => {
  const klass = storage.getRecord('classes', refId(section.data.classId) ?? '');
  return section.data.classStatus === 'RETIRED' || klass?.data.status === 'RETIRED';
};

/**
 * The overview of the school's students on the roll (or one class's): how many used the app this
 * week, each class's figures, and the students inactive for over a week, never-active first.
 */
export function engagementOverview(services: Services, schoolId: string, classSectionId: string | null) {
  const { storage } = services;
  const today = schoolToday(services, schoolId);
  const activity = activityByStudent(storage, schoolId);
  const { onRoll, sections, byId } = studentDirectory(storage, schoolId);
  const students = onRoll.filter((s) => !classSectionId || refId(s.data.classId) === classSectionId);
  const shownSections = live(storage, 'class_sections', schoolId).filter((section) =>
    classSectionId ? section.id === classSectionId : !sectionIsRetired(storage, section),
  );
  const classes = shownSections
    .map((section) => {
      const members = students
        .filter((s) => refId(s.data.classId) === section.id)
        .map((s) => activityOf(activity, s.id));
      const xp = members.reduce((sum, a) => sum + a.xp, 0);
      return {
        classSectionId: section.id,
        name: sections.get(section.id) || 'Class',
        students: members.length,
        activeThisWeek: members.filter((a) => activeWithinWeek(a, today)).length,
        averageXp: members.length ? Math.round(xp / members.length) : 0,
      };
    })
    .sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true }));
  const disengaged = students
    .map((s) => ({ student: s, activity: activityOf(activity, s.id) }))
    .filter(({ activity: a }) => !activeWithinWeek(a, today))
    .map(({ student, activity: a }) => ({
      studentId: student.id,
      name: byId.get(student.id)?.name ?? '',
      className: byId.get(student.id)?.classLabel ?? '—',
      lastActiveDay: a.lastActiveDay,
      daysInactive: a.lastActiveDay === null ? null : daysBetween(a.lastActiveDay, today),
      level: a.level,
      lostStreak: a.lostStreak,
    }))
    .sort((a, b) => (b.daysInactive ?? Infinity) - (a.daysInactive ?? Infinity) || a.name.localeCompare(b.name));
  return {
    day: today,
    totalStudents: students.length,
    activeThisWeek: students.filter((s) => activeWithinWeek(activityOf(activity, s.id), today)).length,
    classes,
    disengaged: disengaged.slice(0, DISENGAGED_LISTED),
    disengagedCount: disengaged.length,
  };
}
