/**
 * Staff accountability: today's lessons and duties with the proof of each and the excuses teachers
 * filed for missed lessons, with the schema and module that gather the staff phones
 * (`staffDevices.ts`) and the report over a date range (`accountabilityReport.ts`). For the
 * administrator or a holder of MONITOR_ATTENDANCE; phones are the administrator's alone. Excuse
 * statuses, reviewers and devices are set here, never by a caller.
 */
import type { Context } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { isWeekday, live, liveRecord, midnightOf, schoolNow } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { dutyView } from './dutyRecords.js';
import { schoolMoment, STAFF_DUTIES } from '../../shared/dutyRules.js';
import { materializeDay } from './periodAttendance.js';
import {
  MONITOR_KEYS,
  graceOf,
  lessonStatusNow,
  lessonsBetween,
  lessonView,
  repRequired,
} from './accountableLessons.js';
import { staffDeviceRequests, approveStaffDeviceChange, resetStaffDevice } from './staffDevices.js';
import { staffAccountabilityReport } from './accountabilityReport.js';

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

export function accountabilityModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { staffAccountabilityToday, staffDeviceRequests, staffAccountabilityReport },
      Mutation: { reviewPeriodExcuse, approveStaffDeviceChange, resetStaffDevice },
    },
  };
}
