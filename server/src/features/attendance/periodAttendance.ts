import { PERIOD_MARK_STATUSES } from '@qen/contract';
/**
 * Lesson attendance: one record per lesson of the approved class timetables on each school day,
 * made on request; the teacher checks in to their own within the policy's window, the administrator
 * marks any. Statuses, times and who recorded them are the server's. Every change is announced to
 * the subscribers of that teacher's records.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { KeyedPubSub } from '../../graphql/pubsub.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import {
  approvedLessons,
  holidayOn,
  isWeekday,
  liveRecord,
  localMoment,
  midnightOf,
  schoolNow,
  schoolTimeZone,
  termOfDay,
  utcDayKeyOf,
  weekdayOfKey,
  type Lesson,
} from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';

const DEFAULT_GRACE_MINUTES = 10;
const DEFAULT_OPENS_MINUTES_BEFORE = 5;
const MAX_LIMIT = 500;

export const periodAttendanceTypeDefs = `
type PeriodAttendanceRef { id: ID!, name: String }
type PeriodAttendanceSection { id: ID!, section: String }
type PeriodAttendancePerson { id: ID!, firstName: String, lastName: String }
extend type PeriodAttendance {
  day: String
  period: Int
  date: DateTime
  event: String
  timeStart: String
  timeEnd: String
  status: String
  late: Boolean
  checkInAt: DateTime
  checkInBy: String
  note: String
  teacher: PeriodAttendancePerson
  classSection: PeriodAttendanceSection
  subject: PeriodAttendanceRef
  facility: PeriodAttendanceRef
}
type MaterializedDay { date: DateTime!, created: Int!, existing: Int!, skippedWeekend: Boolean!, outsideTerm: Boolean! }
type PeriodAttendancePage { total: Int!, page: Int!, limit: Int!, hasMore: Boolean!, items: [PeriodAttendance!]! }
type PeriodCheckIn { id: ID!, status: String!, late: Boolean!, checkInAt: DateTime }
input PeriodAttendanceQueryInput { term: ID, dateFrom: DateTime, dateTo: DateTime, status: String, teacher: ID, school: ID, page: Int, limit: Int }
input CheckInToPeriodInput { periodAttendance: ID! }
"timetable and note are optional; school is the caller's whatever is sent."
input MarkPeriodAttendanceInput { teacher: ID!, classSection: ID!, day: String!, period: Int!, date: DateTime!, status: String!, checkInByModel: String, timetable: ID, note: String }
extend type Query {
  "A teacher sees only their own records; the administrator the school's."
  periodAttendances(input: PeriodAttendanceQueryInput!): PeriodAttendancePage!
}
extend type Mutation {
  "Makes the day's missing lesson records; asking again makes none."
  materializeDayAttendance(date: DateTime!, school: ID): MaterializedDay!
  checkInToPeriod(input: CheckInToPeriodInput!): PeriodCheckIn!
  markPeriodAttendance(input: MarkPeriodAttendanceInput!): PeriodAttendance!
}
extend type Subscription {
  "A record of that teacher after each change; for that teacher or the administrator."
  periodAttendanceUpdated(teacherId: ID!): PeriodAttendance
}
`;

const feeds = new WeakMap<Storage, KeyedPubSub<Record<string, unknown>>>();
function feedOf(storage: Storage) {
  let feed = feeds.get(storage);
  if (!feed) feeds.set(storage, (feed = new KeyedPubSub()));
  return feed;
}

function policyOf(storage: Storage, schoolId: string) {
  const stored = storage.getRecord('schools', schoolId)?.data.teacherAttendancePolicy as
    { graceMinutes?: unknown; checkInOpensMinutesBefore?: unknown } | undefined;
  const whole = (value: unknown, fallback: number) => (Number.isInteger(value) ? (value as number) : fallback);
  return {
    graceMinutes: whole(stored?.graceMinutes, DEFAULT_GRACE_MINUTES),
    opensBefore: whole(stored?.checkInOpensMinutesBefore, DEFAULT_OPENS_MINUTES_BEFORE),
  };
}

function named(storage: Storage, schoolId: string | null, collection: string, id: unknown, fields: string[]) {
  if (typeof id !== 'string' || !id) return null;
  const record = schoolId ? liveRecord(storage, collection, schoolId, id) : null;
  return Object.fromEntries([['id', id], ...fields.map((f) => [f, (record?.data[f] as unknown) ?? null])]);
}

/** A stored record as the operations answer it. */
export function answerOf(storage: Storage, record: StoredRecord): Record<string, unknown> {
  const d = record.data;
  const schoolId = record.schoolId;
  return {
    id: record.id,
    updatedAt: d.updatedAt ?? null,
    createdAt: d.createdAt ?? null,
    day: d.day ?? null,
    period: d.period ?? null,
    date: d.date ?? null,
    event: d.event ?? null,
    timeStart: d.timeStart ?? null,
    timeEnd: d.timeEnd ?? null,
    status: d.status ?? 'SCHEDULED',
    late: d.late === true,
    checkInAt: d.checkInAt ?? null,
    checkInBy: d.checkInBy ?? null,
    note: d.note ?? null,
    teacher: named(storage, schoolId, 'teachers', d.teacherId, ['firstName', 'lastName']),
    classSection: named(storage, schoolId, 'class_sections', d.classSectionId, ['section']),
    subject: named(storage, schoolId, 'subjects', d.subjectId, ['name']),
    facility: named(storage, schoolId, 'facilities', d.facilityId, ['name']),
  };
}

function dayRecords(storage: Storage, schoolId: string, dateKey: string): StoredRecord[] {
  return storage.listLive({
    collection: PERIOD_ATTENDANCE,
    schoolId,
    where: [{ paths: ['$.date'], value: midnightOf(dateKey) }],
    offset: 0,
    limit: 100_000,
  }).items;
}

const lessonKey = (teacherId: unknown, sectionId: unknown, period: unknown) => `${teacherId}:${sectionId}:${period}`;

function save(ctx: Context, schoolId: string, data: Record<string, unknown>, id?: string): StoredRecord {
  const saved = saveDocument(ctx.services, { collection: PERIOD_ATTENDANCE, schoolId, id, data });
  feedOf(ctx.services.storage).publish(String(data.teacherId), answerOf(ctx.services.storage, saved));
  return saved;
}

export function recordOfLesson(
  schoolId: string,
  termId: string | null,
  dateKey: string,
  lesson: Omit<Lesson, 'timetableId'> & { timetableId: string | null },
) {
  return {
    schoolId,
    school: { id: schoolId },
    termId,
    timetableId: lesson.timetableId,
    teacherId: lesson.teacherId,
    classSectionId: lesson.classSectionId,
    subjectId: lesson.subjectId,
    facilityId: lesson.facilityId,
    event: lesson.event,
    date: midnightOf(dateKey),
    day: lesson.day,
    period: lesson.period,
    timeStart: lesson.timeStart,
    timeEnd: lesson.timeEnd,
    status: 'SCHEDULED',
    late: false,
    checkInAt: null,
    checkInBy: null,
  };
}

/** Makes the missing records of one day; shared by the operation and the demo school. */
export function materializeDay(ctx: Context, schoolId: string, dateKey: string) {
  const { storage } = ctx.services;
  const day = weekdayOfKey(dateKey);
  const answer = { date: midnightOf(dateKey), created: 0, existing: 0, skippedWeekend: false, outsideTerm: false };
  if (!isWeekday(day)) return { ...answer, skippedWeekend: true };
  const term = termOfDay(storage, schoolId, dateKey);
  if (!term) return { ...answer, outsideTerm: true };
  // No lesson is expected on a holiday, so none is recorded (it would only count as missed).
  if (holidayOn(storage, schoolId, dateKey)) return answer;
  return storage.transaction(() => {
    const have = new Set(
      dayRecords(storage, schoolId, dateKey).map((r) =>
        lessonKey(r.data.teacherId, r.data.classSectionId, r.data.period),
      ),
    );
    for (const lesson of approvedLessons(storage, schoolId, day)) {
      const key = lessonKey(lesson.teacherId, lesson.classSectionId, lesson.period);
      if (have.has(key)) {
        answer.existing += 1;
        continue;
      }
      have.add(key);
      save(ctx, schoolId, recordOfLesson(schoolId, term.id, dateKey, lesson));
      answer.created += 1;
    }
    return answer;
  });
}

function materializeDayAttendance(_: unknown, args: { date: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin', 'teacher']);
  const dateKey = utcDayKeyOf(args.date);
  if (!dateKey) throw badInput('Give the day as a date.');
  return materializeDay(ctx, schoolId, dateKey);
}

interface QueryInput {
  term?: string | null;
  dateFrom?: string | null;
  dateTo?: string | null;
  status?: string | null;
  teacher?: string | null;
  page?: number | null;
  limit?: number | null;
}

function periodAttendances(_: unknown, args: { input: QueryInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const input = args.input ?? {};
  if (identity.role === 'teacher' && input.teacher && input.teacher !== identity.userId) {
    throw forbidden('You may see only your own lessons.');
  }
  const teacher = identity.role === 'teacher' ? identity.userId : input.teacher || null;
  const from = input.dateFrom ? utcDayKeyOf(input.dateFrom) : null;
  const to = input.dateTo ? utcDayKeyOf(input.dateTo) : null;
  if ((input.dateFrom && !from) || (input.dateTo && !to)) throw badInput('Give the dates as dates.');
  const where: Array<{ paths: string[]; value: unknown; op?: '>=' | '<' }> = [];
  if (teacher) where.push({ paths: ['$.teacherId'], value: teacher });
  if (input.term) where.push({ paths: ['$.termId'], value: input.term });
  if (input.status) where.push({ paths: ['$.status'], value: input.status });
  const items = storage
    .listLive({ collection: PERIOD_ATTENDANCE, schoolId: identity.schoolId, where, offset: 0, limit: 100_000 })
    .items.filter((r) => {
      const key = typeof r.data.date === 'string' ? r.data.date.slice(0, 10) : '';
      return (!from || key >= from) && (!to || key <= to);
    })
    .sort(
      (a, b) =>
        String(a.data.date).localeCompare(String(b.data.date)) ||
        Number(a.data.period ?? 0) - Number(b.data.period ?? 0) ||
        a.id.localeCompare(b.id),
    );
  const limit = Math.min(Math.max(Number.isInteger(input.limit) ? (input.limit as number) : 100, 1), MAX_LIMIT);
  const page = Math.max(Number.isInteger(input.page) ? (input.page as number) : 1, 1);
  const slice = items.slice((page - 1) * limit, page * limit);
  return {
    total: items.length,
    page,
    limit,
    hasMore: page * limit < items.length,
    items: slice.map((r) => answerOf(storage, r)),
  };
}

function checkInToPeriod(_: unknown, args: { input: { periodAttendance: string } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher']);
  const { storage } = ctx.services;
  const record = liveRecord(storage, PERIOD_ATTENDANCE, identity.schoolId, args.input.periodAttendance);
  if (!record) throw notFound('This lesson has no attendance record.');
  if (record.data.teacherId !== identity.userId) throw forbidden('You can check in only to your own lessons.');
  if (record.data.status === 'PRESENT') {
    return { id: record.id, status: 'PRESENT', late: record.data.late === true, checkInAt: record.data.checkInAt };
  }
  if (record.data.status !== 'SCHEDULED') throw forbidden('This lesson has already been recorded.');
  const now = schoolNow(ctx.services);
  const here = localMoment(now, schoolTimeZone(storage, identity.schoolId));
  const start = clockMinutes(record.data.timeStart as string | null);
  if (start === null) throw badInput("This lesson's start time can't be read, so check-in can't be timed.");
  const dateKey = String(record.data.date).slice(0, 10);
  const { graceMinutes, opensBefore } = policyOf(storage, identity.schoolId);
  // Minutes from the lesson's start, across days: a record of another date is far outside any window.
  const dayGap = Math.round(
    (Date.parse(`${here.dateKey}T00:00:00Z`) - Date.parse(`${dateKey}T00:00:00Z`)) / 86_400_000,
  );
  const fromStart = dayGap * 1440 + here.minutes - start;
  if (fromStart < -opensBefore) {
    throw forbidden(`Check-in opens ${opensBefore} minutes before the lesson starts.`);
  }
  if (fromStart > graceMinutes) throw forbidden('Check-in for this lesson has closed.');
  const late = fromStart > 0;
  const checkInAt = new Date(now).toISOString();
  // A check-in from the page carries no proof of presence: the accountability screens show it as self-reported.
  const evidence = { methods: ['SELF'], distanceM: null, accuracyM: null, mocked: false };
  save(
    ctx,
    identity.schoolId,
    { ...record.data, status: 'PRESENT', late, checkInAt, checkInBy: 'Teacher', evidence },
    record.id,
  );
  return { id: record.id, status: 'PRESENT', late, checkInAt };
}

interface MarkInput {
  teacher: string;
  classSection: string;
  day: string;
  period: number;
  date: string;
  status: string;
  timetable?: string | null;
  note?: string | null;
}

function markPeriodAttendance(_: unknown, args: { input: MarkInput }, ctx: Context) {
  const identity: Identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const input = args.input;
  if (!(PERIOD_MARK_STATUSES as readonly string[]).includes(input.status)) {
    throw badInput(`Status must be one of ${PERIOD_MARK_STATUSES.join(', ')}.`);
  }
  const dateKey = utcDayKeyOf(input.date);
  if (!dateKey) throw badInput('Give the day as a date.');
  const day = String(input.day ?? '').toUpperCase();
  if (!isWeekday(day)) throw badInput('The day must be Monday to Friday.');
  if (!liveRecord(storage, 'teachers', schoolId, input.teacher)) throw notFound('Teacher not found.');
  if (!liveRecord(storage, 'class_sections', schoolId, input.classSection)) throw notFound('Class section not found.');
  const note = typeof input.note === 'string' ? input.note.trim().slice(0, 500) : undefined;
  const existing = dayRecords(storage, schoolId, dateKey).find(
    (r) =>
      r.data.teacherId === input.teacher &&
      r.data.classSectionId === input.classSection &&
      r.data.period === input.period &&
      r.data.day === day,
  );
  const lesson = approvedLessons(storage, schoolId, day).find(
    (l) => l.teacherId === input.teacher && l.classSectionId === input.classSection && l.period === input.period,
  );
  // A lesson no record was made for yet (or one no longer on an approved timetable) gets its record now.
  const termId = termOfDay(storage, schoolId, dateKey)?.id ?? null;
  const base =
    existing?.data ??
    recordOfLesson(
      schoolId,
      termId,
      dateKey,
      lesson ?? {
        timetableId: input.timetable ?? null,
        classSectionId: input.classSection,
        teacherId: input.teacher,
        subjectId: null,
        facilityId: null,
        event: null,
        day,
        period: input.period,
        timeStart: null,
        timeEnd: null,
      },
    );
  const saved = save(
    ctx,
    schoolId,
    {
      ...base,
      status: input.status,
      late: false,
      checkInAt: input.status === 'PRESENT' ? new Date(schoolNow(ctx.services)).toISOString() : null,
      checkInBy: 'School',
      evidence:
        input.status === 'PRESENT' ? { methods: ['ADMIN'], distanceM: null, accuracyM: null, mocked: false } : null,
      ...(note ? { note } : {}),
    },
    existing?.id,
  );
  return answerOf(storage, saved);
}

function mayFollow(ctx: Context, teacherId: string): void {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  if (identity.role === 'teacher' && identity.userId !== teacherId) {
    throw forbidden('You may follow only your own lessons.');
  }
  if (!liveRecord(ctx.services.storage, 'teachers', identity.schoolId, teacherId)) throw notFound('Teacher not found.');
}

export const periodAttendanceResolvers = {
  Query: { periodAttendances },
  Mutation: { materializeDayAttendance, checkInToPeriod, markPeriodAttendance },
  Subscription: {
    periodAttendanceUpdated: {
      subscribe: (_: unknown, a: { teacherId: string }, ctx: Context) => {
        mayFollow(ctx, a.teacherId);
        return feedOf(ctx.services.storage).subscribe(a.teacherId);
      },
      resolve: (record: unknown) => record,
    },
  },
};

export function periodAttendanceModule(): FeatureModule {
  return { typeDefs: periodAttendanceTypeDefs, resolvers: periodAttendanceResolvers };
}
