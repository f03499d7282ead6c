/**
 * Each teacher's week as the approved class timetables make it, the term's teaching load of one
 * teacher and of the school, a teacher's lesson attendance rate, and whether today has classes.
 * A teacher reads only their own; the administrator reads any teacher of the school.
 */
import { requireIdentity, type Context, type Identity } from '../graphql/context.js';
import { forbidden, notFound } from '../graphql/errors.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { refOf } from './records.js';
import {
  approvedLessons,
  live,
  liveRecord,
  lessonHours,
  localMoment,
  round2,
  schoolDayOf,
  schoolNow,
  schoolTimeZone,
  termOrCurrent,
  WEEKDAYS,
  type Lesson,
} from './schoolDay.js';

export const PERIOD_ATTENDANCE = 'period_attendance';

export const teacherScheduleTypeDefs = `
type ScheduleRef { id: ID!, name: String }
type ScheduleSectionRef { id: ID!, section: String }
type ScheduleTopicRef { id: ID!, title: String }
type ScheduleWeekTopic { id: ID!, weekNumber: Int, objective: String, topic: ScheduleTopicRef }
type ScheduledSlot {
  timetable: ID
  className: String
  day: String!
  period: Int!
  event: String
  timeStart: String
  timeEnd: String
  durationHours: Float!
  classSection: ScheduleSectionRef
  subject: ScheduleRef
  facility: ScheduleRef
  currentWeekTopic: ScheduleWeekTopic
}
type SchedulePerson { id: ID!, firstName: String, lastName: String }
type ScheduleTerm { id: ID!, name: String }
type ScheduleDay { day: String!, periods: [ScheduledSlot!]! }
type TeacherWeekSchedule { totalPeriods: Int!, teacher: SchedulePerson!, term: ScheduleTerm, days: [ScheduleDay!]! }
type HoursOfDay { day: String!, hours: Float! }
type PeriodsOfClass { periods: Int!, classSection: ScheduleSectionRef }
type PeriodsOfSubject { periods: Int!, subject: ScheduleRef }
type TeacherWorkload { totalPeriods: Int!, totalHours: Float!, byDay: [HoursOfDay!]!, byClass: [PeriodsOfClass!]!, bySubject: [PeriodsOfSubject!]! }
type TeacherAttendanceRate { present: Int!, absent: Int!, excused: Int!, cancelled: Int!, scheduled: Int!, rate: Float }
type SchoolDayStatus {
  date: DateTime!
  day: String!
  isSchoolDay: Boolean!
  reason: String
  label: String
  "The school's time zone (IANA name), in which its lessons, registers and calendar keep time."
  timeZone: String!
}
type TeacherWorkloadRow { teacher: SchedulePerson!, totalPeriods: Int!, totalHours: Float!, byDay: [HoursOfDay!]! }
type WorkloadStats { teacherCount: Int!, avgPeriods: Float!, maxPeriods: Int!, minPeriods: Int! }
type SchoolWorkloadSummary { term: ScheduleTerm, teachers: [TeacherWorkloadRow!]!, stats: WorkloadStats }
extend type Query {
  "teacherId: the signed-in teacher when omitted; term: the current one when omitted."
  teacherSchedule(teacherId: ID, term: ID): TeacherWeekSchedule!
  teacherWorkload(teacherId: ID, term: ID): TeacherWorkload!
  teacherAttendanceRate(teacherId: ID, term: ID): TeacherAttendanceRate!
  schoolWorkloadSummary(term: ID): SchoolWorkloadSummary!
  "Today in the school's time zone, and why it has no classes when it has none."
  schoolDayToday: SchoolDayStatus!
}
`;

/** The teacher an operation is about: the caller's own, or any of the school's for the administrator. */
export function teacherFor(ctx: Context, teacherId: unknown): { identity: Identity; teacher: StoredRecord } {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const wanted = typeof teacherId === 'string' && teacherId ? teacherId : null;
  if (identity.role === 'teacher' && wanted && wanted !== identity.userId) {
    throw forbidden('You may see only your own schedule and lessons.');
  }
  const id = wanted ?? (identity.role === 'teacher' ? identity.userId : null);
  const teacher = liveRecord(ctx.services.storage, 'teachers', identity.schoolId, id);
  if (!teacher) throw notFound('Teacher not found.');
  return { identity, teacher };
}

const person = (record: StoredRecord) => ({
  id: record.id,
  firstName: (record.data.firstName as string | undefined) ?? null,
  lastName: (record.data.lastName as string | undefined) ?? null,
});

const termRef = (term: StoredRecord | null) =>
  term ? { id: term.id, name: (term.data.name as string | undefined) ?? null } : null;

function named(storage: Storage, schoolId: string, collection: string, id: string | null, field = 'name') {
  if (!id) return null;
  const record = liveRecord(storage, collection, schoolId, id);
  return { id, [field]: (record?.data[field] as string | undefined) ?? null };
}

function classNameOf(
  storage: Storage,
  schoolId: string,
  sectionId: string,
): { label: string | null; section: string | null } {
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const klass = section ? liveRecord(storage, 'classes', schoolId, refOf(section.data, 'class')) : null;
  const letter = (section?.data.section as string | undefined) ?? null;
  const label = [klass?.data.name, letter].filter((part) => typeof part === 'string' && part).join(' ');
  return { label: label || null, section: letter };
}

const byPeriod = (a: Lesson, b: Lesson) => a.period - b.period;

function slotOf(storage: Storage, schoolId: string, lesson: Lesson) {
  const { label, section } = classNameOf(storage, schoolId, lesson.classSectionId);
  return {
    timetable: lesson.timetableId,
    className: label,
    day: lesson.day,
    period: lesson.period,
    event: lesson.event,
    timeStart: lesson.timeStart,
    timeEnd: lesson.timeEnd,
    durationHours: round2(lessonHours(lesson.timeStart, lesson.timeEnd)),
    classSection: { id: lesson.classSectionId, section },
    subject: named(storage, schoolId, 'subjects', lesson.subjectId),
    facility: named(storage, schoolId, 'facilities', lesson.facilityId),
    currentWeekTopic: null,
  };
}

const lessonsOfTeacher = (storage: Storage, schoolId: string, teacherId: string) =>
  approvedLessons(storage, schoolId).filter((lesson) => lesson.teacherId === teacherId);

function hoursByDay(lessons: readonly Lesson[]) {
  return WEEKDAYS.map((day) => ({
    day,
    hours: round2(
      lessons.filter((l) => l.day === day).reduce((sum, l) => sum + lessonHours(l.timeStart, l.timeEnd), 0),
    ),
  }));
}

const totalHours = (lessons: readonly Lesson[]) =>
  round2(lessons.reduce((sum, l) => sum + lessonHours(l.timeStart, l.timeEnd), 0));

function countBy<T>(
  lessons: readonly Lesson[],
  key: (l: Lesson) => string | null,
  answer: (id: string, n: number) => T,
) {
  const counts = new Map<string, number>();
  for (const lesson of lessons) {
    const id = key(lesson);
    if (id) counts.set(id, (counts.get(id) ?? 0) + 1);
  }
  return [...counts].map(([id, n]) => answer(id, n));
}

function teacherSchedule(_: unknown, args: { teacherId?: string | null; term?: string | null }, ctx: Context) {
  const { identity, teacher } = teacherFor(ctx, args.teacherId);
  const { storage } = ctx.services;
  const lessons = lessonsOfTeacher(storage, identity.schoolId, teacher.id);
  return {
    totalPeriods: lessons.length,
    teacher: person(teacher),
    term: termRef(termOrCurrent(storage, identity.schoolId, args.term)),
    days: WEEKDAYS.map((day) => ({
      day,
      periods: lessons
        .filter((l) => l.day === day)
        .sort(byPeriod)
        .map((l) => slotOf(storage, identity.schoolId, l)),
    })),
  };
}

function teacherWorkload(_: unknown, args: { teacherId?: string | null }, ctx: Context) {
  const { identity, teacher } = teacherFor(ctx, args.teacherId);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const lessons = lessonsOfTeacher(storage, schoolId, teacher.id);
  return {
    totalPeriods: lessons.length,
    totalHours: totalHours(lessons),
    byDay: hoursByDay(lessons),
    byClass: countBy(
      lessons,
      (l) => l.classSectionId,
      (id, periods) => ({ periods, classSection: { id, section: classNameOf(storage, schoolId, id).section } }),
    ),
    bySubject: countBy(
      lessons,
      (l) => l.subjectId,
      (id, periods) => ({ periods, subject: named(storage, schoolId, 'subjects', id) }),
    ),
  };
}

/** Present against the lessons that had an outcome; a missed lesson counts as an absence. */
export function attendanceRate(records: readonly StoredRecord[]) {
  const count = (...statuses: string[]) => records.filter((r) => statuses.includes(r.data.status as string)).length;
  const present = count('PRESENT');
  const absent = count('ABSENT', 'MISSED');
  const counted = present + absent;
  return {
    present,
    absent,
    excused: count('EXCUSED'),
    cancelled: count('CANCELLED'),
    scheduled: count('SCHEDULED'),
    rate: counted > 0 ? present / counted : null,
  };
}

function teacherAttendanceRate(_: unknown, args: { teacherId?: string | null; term?: string | null }, ctx: Context) {
  const { identity, teacher } = teacherFor(ctx, args.teacherId);
  const { storage } = ctx.services;
  const term = termOrCurrent(storage, identity.schoolId, args.term);
  const records = term
    ? storage.listLive({
        collection: PERIOD_ATTENDANCE,
        schoolId: identity.schoolId,
        where: [
          { paths: ['$.teacherId'], value: teacher.id },
          { paths: ['$.termId'], value: term.id },
        ],
        offset: 0,
        limit: 100_000,
      }).items
    : [];
  return attendanceRate(records);
}

function schoolWorkloadSummary(_: unknown, args: { term?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const lessons = approvedLessons(storage, schoolId);
  const teachers = live(storage, 'teachers', schoolId)
    .map((teacher) => {
      const own = lessons.filter((l) => l.teacherId === teacher.id);
      return {
        teacher: person(teacher),
        totalPeriods: own.length,
        totalHours: totalHours(own),
        byDay: hoursByDay(own),
      };
    })
    .filter((row) => row.totalPeriods > 0)
    .sort((a, b) => b.totalPeriods - a.totalPeriods);
  const periods = teachers.map((row) => row.totalPeriods);
  return {
    term: termRef(termOrCurrent(storage, schoolId, args.term)),
    teachers,
    stats: periods.length
      ? {
          teacherCount: periods.length,
          avgPeriods: Math.round((periods.reduce((a, b) => a + b, 0) / periods.length) * 10) / 10,
          maxPeriods: Math.max(...periods),
          minPeriods: Math.min(...periods),
        }
      : null,
  };
}

function schoolDayToday(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = requireIdentity(ctx);
  const { storage } = ctx.services;
  const timeZone = schoolTimeZone(storage, schoolId);
  const today = localMoment(schoolNow(ctx.services), timeZone);
  return { ...schoolDayOf(storage, schoolId, today.dateKey), timeZone };
}

export const teacherScheduleResolvers = {
  Query: { teacherSchedule, teacherWorkload, teacherAttendanceRate, schoolWorkloadSummary, schoolDayToday },
};
