/**
 * Staff accountability: today's lessons and duties with the proof of each, the excuses teachers
 * filed for missed lessons, the staff whose check-in from a new phone was refused, and a report over
 * a date range. For the administrator or a holder of MONITOR_ATTENDANCE; phones are the
 * administrator's alone. Excuse statuses, reviewers and devices are set here, never by a caller.
 */
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { isWeekday, live, liveRecord, midnightOf, schoolNow, utcDayKeyOf } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { dutyView, personOf, staffMember } from './dutyRecords.js';
import { schoolMoment, STAFF_DUTIES } from '../../shared/dutyRules.js';
import { answerOf, materializeDay } from './periodAttendance.js';

export const STAFF_DEVICES = 'staff_devices';
const MONITOR_KEYS = ['MONITOR_ATTENDANCE'];
const DEFAULT_GRACE_MINUTES = 10;
const MAX_REPORT_DAYS = 366;
const DAY_MS = 86_400_000;

const typeDefs = `
type LessonEvidence { methods: [String!]!, distanceM: Float, accuracyM: Float, mocked: Boolean }
type RepConfirmation { answer: String!, at: String }
type LessonExcuse { reason: String, status: String!, requestedAt: String, note: String }
type CheckInAttempt { at: String, failed: Boolean!, distanceM: Float }
type AccountabilityClass { id: ID!, name: String }
extend type PeriodAttendanceSection { class: AccountabilityClass }
extend type PeriodAttendance {
  evidence: LessonEvidence
  repConfirmation: RepConfirmation
  excuse: LessonExcuse
  checkInAttempts: [CheckInAttempt!]
}
type AccountabilitySummary {
  lessons: Int!, present: Int!, late: Int!, missed: Int!, disputed: Int!, excused: Int!, upcoming: Int!
  unconfirmed: Int!, duties: Int!, dutiesDone: Int!, dutiesMissed: Int!, dutiesInProgress: Int!
}
type AccountabilityToday {
  date: String!
  "No day at the weekend."
  day: String
  nowMinutes: Int!
  summary: AccountabilitySummary!
  lessons: [PeriodAttendance!]!
  pendingExcuses: [PeriodAttendance!]!
  duties: [StaffDuty!]!
}
type ReviewedExcuse { id: ID!, status: String!, excuse: LessonExcuse }
type StaffDeviceRequest { registeredAt: String, pendingAt: String!, staff: DutyPerson! }
type AccountabilityFlag { code: String!, message: String! }
type AccountabilityRow {
  staff: DutyPerson!
  lessons: Int!, present: Int!, late: Int!, missed: Int!, excused: Int!, disputed: Int!
  attendanceRate: Int
  duties: Int!, dutiesDone: Int!, dutiesVerified: Int!, dutiesMissed: Int!
  flags: [AccountabilityFlag!]!
}
type AccountabilityReport { from: String!, to: String!, rows: [AccountabilityRow!]! }
extend type Query {
  staffAccountabilityToday: AccountabilityToday!
  staffDeviceRequests: [StaffDeviceRequest!]!
  "People with flags come first."
  staffAccountabilityReport(from: DateTime!, to: DateTime!): AccountabilityReport!
}
extend type Mutation {
  reviewPeriodExcuse(periodAttendance: ID!, approve: Boolean!, note: String): ReviewedExcuse!
  "The refused new phone becomes the registered one."
  approveStaffDeviceChange(staff: ID!): Boolean!
  "Forgets the registered phone; the next check-in registers one."
  resetStaffDevice(staff: ID!): Boolean!
}
`;

function graceOf(storage: Storage, schoolId: string): number {
  const grace = (storage.getRecord('schools', schoolId)?.data.teacherAttendancePolicy as { graceMinutes?: unknown })
    ?.graceMinutes;
  return Number.isInteger(grace) ? (grace as number) : DEFAULT_GRACE_MINUTES;
}

const repRequired = (storage: Storage, schoolId: string) =>
  (storage.getRecord('schools', schoolId)?.data.teacherAttendancePolicy as { requireRepConfirmation?: unknown })
    ?.requireRepConfirmation === true;

/** A lesson as the accountability screens read it: its class, proof, rep's answer and excuse. */
function lessonView(storage: Storage, record: StoredRecord, status?: string) {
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
function lessonStatusNow(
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

const lessonsBetween = (storage: Storage, schoolId: string, from: string, to: string) =>
  live(storage, PERIOD_ATTENDANCE, schoolId).filter((r) => {
    const key = String(r.data.date ?? '').slice(0, 10);
    return key >= from && key <= to;
  });

function staffAccountabilityToday(_: unknown, __: unknown, ctx: Context) {
  const identity = requirePermission(ctx, MONITOR_KEYS);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const here = schoolMoment(storage, schoolId, schoolNow(ctx.services));
  const weekday = isWeekday(here.day);
  if (weekday) materializeDay(ctx, schoolId, here.dateKey);
  const grace = graceOf(storage, schoolId);
  const lessons = weekday
    ? lessonsBetween(storage, schoolId, here.dateKey, here.dateKey)
        .sort(
          (a, b) =>
            String(a.data.timeStart ?? '').localeCompare(String(b.data.timeStart ?? '')) ||
            Number(a.data.period ?? 0) - Number(b.data.period ?? 0),
        )
        .map((r) => lessonView(storage, r, lessonStatusNow(r.data, here.dateKey, here.dateKey, here.minutes, grace)))
    : [];
  const duties = live(storage, STAFF_DUTIES, schoolId)
    .filter((d) => String(d.data.date ?? '').slice(0, 10) === here.dateKey)
    .map((d) => dutyView(ctx.services, d))
    .filter((d) => d.status !== 'CANCELLED')
    .sort((a, b) =>
      String((a as Record<string, unknown>).startTime ?? '').localeCompare(
        String((b as Record<string, unknown>).startTime ?? ''),
      ),
    );
  const count = (pick: (l: Record<string, unknown>) => boolean) => lessons.filter((l) => pick(l)).length;
  const requireRep = repRequired(storage, schoolId);
  const pendingExcuses = live(storage, PERIOD_ATTENDANCE, schoolId)
    .filter((r) => (r.data.excuse as { status?: string } | undefined)?.status === 'PENDING')
    .sort((a, b) => String(b.data.date).localeCompare(String(a.data.date)))
    .map((r) => lessonView(storage, r));
  return {
    date: midnightOf(here.dateKey),
    day: weekday ? here.day : null,
    nowMinutes: here.minutes,
    summary: {
      lessons: lessons.length,
      present: count((l) => l.status === 'PRESENT'),
      late: count((l) => l.late === true),
      missed: count((l) => l.status === 'MISSED' || l.status === 'ABSENT'),
      disputed: count((l) => l.status === 'DISPUTED'),
      excused: count((l) => l.status === 'EXCUSED'),
      upcoming: count((l) => l.status === 'SCHEDULED'),
      unconfirmed: requireRep ? count((l) => l.status === 'PRESENT' && !l.repConfirmation) : 0,
      duties: duties.length,
      dutiesDone: duties.filter((d) => d.status === 'COMPLETED').length,
      dutiesMissed: duties.filter((d) => d.status === 'MISSED').length,
      dutiesInProgress: duties.filter((d) => d.status === 'IN_PROGRESS').length,
    },
    lessons,
    pendingExcuses,
    duties,
  };
}

function reviewPeriodExcuse(
  _: unknown,
  args: { periodAttendance: string; approve: boolean; note?: string | null },
  ctx: Context,
) {
  const identity = requirePermission(ctx, MONITOR_KEYS);
  const { storage } = ctx.services;
  const record = liveRecord(storage, PERIOD_ATTENDANCE, identity.schoolId, args.periodAttendance);
  if (!record) throw notFound('This lesson has no attendance record.');
  const excuse = record.data.excuse as Record<string, unknown> | undefined;
  if (excuse?.status !== 'PENDING') throw badInput('This lesson has no excuse waiting.');
  if (record.data.teacherId === identity.userId) throw forbidden('You cannot answer your own excuse.');
  const note = typeof args.note === 'string' && args.note.trim() ? args.note.trim().slice(0, 1000) : null;
  const excuseStatus = args.approve ? 'APPROVED' : 'DECLINED';
  const reviewed = {
    ...excuse,
    status: excuseStatus,
    note,
    reviewedAt: new Date(schoolNow(ctx.services)).toISOString(),
    reviewedBy: identity.userId,
  };
  const status = args.approve ? 'EXCUSED' : String(record.data.status ?? 'MISSED');
  const saved = saveDocument(ctx.services, {
    collection: PERIOD_ATTENDANCE,
    schoolId: identity.schoolId,
    id: record.id,
    data: { ...record.data, status, excuse: reviewed, excuseStatus },
  });
  return { id: saved.id, status, excuse: reviewed };
}

function requireAdmin(ctx: Context): Identity {
  return requireIdentity(ctx, ['admin']);
}

function staffDeviceRequests(_: unknown, __: unknown, ctx: Context) {
  const identity = requireAdmin(ctx);
  const { storage } = ctx.services;
  return live(storage, STAFF_DEVICES, identity.schoolId)
    .filter((d) => typeof d.data.pendingAt === 'string' && staffMember(storage, identity.schoolId, d.id))
    .sort((a, b) => String(b.data.pendingAt).localeCompare(String(a.data.pendingAt)))
    .map((d) => ({
      registeredAt: d.data.registeredAt ?? null,
      pendingAt: d.data.pendingAt,
      staff: personOf(storage, identity.schoolId, d.id),
    }));
}

function approveStaffDeviceChange(_: unknown, args: { staff: string }, ctx: Context) {
  const identity = requireAdmin(ctx);
  const { storage } = ctx.services;
  const device = liveRecord(storage, STAFF_DEVICES, identity.schoolId, args.staff);
  if (!device || typeof device.data.pendingDevice !== 'string') throw notFound('No new phone is waiting for them.');
  storage.saveDocument(STAFF_DEVICES, device.id, identity.schoolId, {
    deviceId: device.data.pendingDevice,
    registeredAt: new Date(schoolNow(ctx.services)).toISOString(),
    pendingDevice: null,
    pendingAt: null,
  });
  return true;
}

function resetStaffDevice(_: unknown, args: { staff: string }, ctx: Context) {
  const identity = requireAdmin(ctx);
  const { storage } = ctx.services;
  if (!staffMember(storage, identity.schoolId, args.staff))
    throw notFound('No staff member of your school has that id.');
  const device = liveRecord(storage, STAFF_DEVICES, identity.schoolId, args.staff);
  if (device) storage.putRecord({ ...device, deleted: true, updatedMs: storage.stamp() });
  return true;
}

interface ReportTally {
  staffId: string;
  lessons: number;
  present: number;
  late: number;
  missed: number;
  excused: number;
  disputed: number;
  selfReported: number;
  refused: number;
  duties: number;
  dutiesDone: number;
  dutiesVerified: number;
  dutiesMissed: number;
  dutiesDisputed: number;
  dutiesLate: number;
}

const plural = (n: number, one: string, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;

/** What to check about one person's tally; none of it proves anything on its own. */
export function reportFlags(t: ReportTally): Array<{ code: string; message: string }> {
  const flags: Array<{ code: string; message: string }> = [];
  if (t.missed > 0) flags.push({ code: 'MISSED_LESSONS', message: `Missed ${plural(t.missed, 'lesson')}` });
  if (t.disputed > 0) {
    flags.push({
      code: 'REP_DISPUTED',
      message: `A class rep said they didn't come to ${plural(t.disputed, 'lesson')}`,
    });
  }
  if (t.late >= 3) flags.push({ code: 'OFTEN_LATE', message: `Late to ${t.late} of ${t.lessons} lessons` });
  if (t.selfReported > 0) {
    flags.push({ code: 'SELF_REPORTED', message: `Checked in without proof ${plural(t.selfReported, 'time')}` });
  }
  if (t.refused > 0) flags.push({ code: 'REFUSED_CHECK_INS', message: `${plural(t.refused, 'refused check-in')}` });
  if (t.dutiesMissed > 0)
    flags.push({ code: 'MISSED_DUTIES', message: `Missed ${plural(t.dutiesMissed, 'duty', 'duties')}` });
  if (t.dutiesDisputed > 0) {
    flags.push({ code: 'DISPUTED_DUTIES', message: `${plural(t.dutiesDisputed, 'duty', 'duties')} disputed` });
  }
  return flags;
}

function staffAccountabilityReport(_: unknown, args: { from: string; to: string }, ctx: Context) {
  const identity = requirePermission(ctx, MONITOR_KEYS);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const from = utcDayKeyOf(args.from);
  const to = utcDayKeyOf(args.to);
  if (!from || !to) throw badInput('Give both dates as dates.');
  if (to < from) throw badInput('The start must be on or before the end.');
  if ((Date.parse(to) - Date.parse(from)) / DAY_MS >= MAX_REPORT_DAYS) throw badInput('Choose a year at most.');
  const here = schoolMoment(storage, schoolId, schoolNow(ctx.services));
  const grace = graceOf(storage, schoolId);
  const tallies = new Map<string, ReportTally>();
  const tally = (staffId: string) => {
    let t = tallies.get(staffId);
    if (!t) {
      t = {
        staffId,
        lessons: 0,
        present: 0,
        late: 0,
        missed: 0,
        excused: 0,
        disputed: 0,
        selfReported: 0,
        refused: 0,
        duties: 0,
        dutiesDone: 0,
        dutiesVerified: 0,
        dutiesMissed: 0,
        dutiesDisputed: 0,
        dutiesLate: 0,
      };
      tallies.set(staffId, t);
    }
    return t;
  };
  for (const lesson of lessonsBetween(storage, schoolId, from, to)) {
    const status = lessonStatusNow(
      lesson.data,
      String(lesson.data.date).slice(0, 10),
      here.dateKey,
      here.minutes,
      grace,
    );
    if (status === 'SCHEDULED' || status === 'CANCELLED') continue;
    const t = tally(String(lesson.data.teacherId));
    t.lessons += 1;
    if (status === 'PRESENT') t.present += 1;
    if (status === 'MISSED' || status === 'ABSENT') t.missed += 1;
    if (status === 'EXCUSED') t.excused += 1;
    if (status === 'DISPUTED') t.disputed += 1;
    if (lesson.data.late === true) t.late += 1;
    const methods = (lesson.data.evidence as { methods?: unknown } | undefined)?.methods;
    if (Array.isArray(methods) && methods.includes('SELF')) t.selfReported += 1;
    const attempts = lesson.data.checkInAttempts;
    if (Array.isArray(attempts)) t.refused += attempts.filter((a) => (a as { failed?: unknown }).failed).length;
  }
  for (const record of live(storage, STAFF_DUTIES, schoolId)) {
    const key = String(record.data.date ?? '').slice(0, 10);
    if (key < from || key > to) continue;
    const duty = dutyView(ctx.services, record);
    if (duty.status === 'CANCELLED' || duty.status === 'SCHEDULED') continue;
    const t = tally(String(record.data.staffId));
    t.duties += 1;
    if (duty.status === 'COMPLETED') t.dutiesDone += 1;
    if (duty.status === 'MISSED') t.dutiesMissed += 1;
    const verdict = (record.data.review as { verdict?: string } | null)?.verdict;
    if (verdict === 'VERIFIED') t.dutiesVerified += 1;
    if (verdict === 'DISPUTED') t.dutiesDisputed += 1;
  }
  const rows = [...tallies.values()]
    .filter((t) => staffMember(storage, schoolId, t.staffId))
    .map((t) => {
      const counted = t.lessons - t.excused;
      return {
        staff: personOf(storage, schoolId, t.staffId)!,
        lessons: t.lessons,
        present: t.present,
        late: t.late,
        missed: t.missed,
        excused: t.excused,
        disputed: t.disputed,
        attendanceRate: counted > 0 ? Math.round((100 * t.present) / counted) : null,
        duties: t.duties,
        dutiesDone: t.dutiesDone,
        dutiesVerified: t.dutiesVerified,
        dutiesMissed: t.dutiesMissed,
        flags: reportFlags(t),
      };
    })
    .sort(
      (a, b) =>
        Number(b.flags.length > 0) - Number(a.flags.length > 0) ||
        `${a.staff.lastName} ${a.staff.firstName}`.localeCompare(`${b.staff.lastName} ${b.staff.firstName}`),
    );
  return { from: midnightOf(from), to: midnightOf(to), rows };
}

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

export function accountabilityModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { staffAccountabilityToday, staffDeviceRequests, staffAccountabilityReport },
      Mutation: { reviewPeriodExcuse, approveStaffDeviceChange, resetStaffDevice },
    },
  };
}
