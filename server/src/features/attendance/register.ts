import { requireIdentity, type Context } from '../../graphql/context.js';
import { ATTENDANCE_PUSH_RULE, STAFF_ATTENDANCE_PUSH_RULES } from './attendancePush.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { refId } from '../../sync/projection.js';
import { feedsOf } from './live.js';
import { studentReport } from './report.js';
import { bulkMark, markOne, updateStatus, type EntryInput, type MarkInput } from './writes.js';

const typeDefs = `
extend type Attendance_student { firstName: JSON, lastName: JSON, studentId: JSON }
input AttendanceEntryInput {
  student: ID!
  class: ID!
  term: ID
  school: ID
  "The day: an ISO time or a YYYY-MM-DD text; stored as 00:00 UTC of that day."
  date: String!
  status: String!
  late: Boolean
  timein: String
  timeout: String
  reason: String
  "TEACHER or ADMIN; a teacher's entries are always TEACHER's."
  markedBy: String
}
input BulkMarkAttendanceInput { entries: [AttendanceEntryInput!]! }
input UpdateAttendanceInput { id: ID!, status: String! }
input CreateAttendanceInput {
  student: ID!
  date: String!
  status: String!
  term: ID
  reason: String
  timein: String
  timeout: String
  markedBy: String
}
type AttendanceStat { name: String!, value: Int! }
type AutoSuspension { currentConsecutive: Int!, maxAllowed: Int!, exceeded: Boolean! }
type StudentAttendanceReport {
  attendance: [Attendance!]!
  stat: [AttendanceStat!]!
  lateStat: [AttendanceStat!]!
  autoSuspension: AutoSuspension!
}
type ClassAttendanceStats {
  classId: ID!
  date: String!
  total: Int!
  present: Int!
  absent: Int!
  late: Int!
  excused: Int!
  presentPercentage: Float!
}
extend type Query {
  studentAttendanceReport(studentId: ID!, start: DateTime!, end: DateTime!): StudentAttendanceReport!
}
extend type Mutation {
  bulkMarkAttendance(input: BulkMarkAttendanceInput!): [Attendance!]!
  updateAttendance(input: UpdateAttendanceInput!): Attendance!
  markAttendance(input: CreateAttendanceInput!): Attendance!
}
extend type Subscription {
  "The day's figures of a class section after each write to its records."
  classAttendanceStatsUpdate(id: ID!): ClassAttendanceStats
  "The records of a class section written by one operation."
  classAttendanceUpdate(id: ID!): [Attendance!]
}
`;

/** Only the administrator and the teacher who leads the class follow it. */
function mayFollow(ctx: Context, sectionId: string): void {
  const identity = requireIdentity(ctx);
  const section = ctx.services.storage.getRecord('class_sections', sectionId);
  if (!section || section.deleted) throw notFound('There is no such class.');
  if (section.schoolId !== identity.schoolId) throw forbidden('This class belongs to another school.');
  const teacher = refId(section.data.classTeacherId) ?? refId(section.data.classTeacher);
  if (identity.role !== 'admin' && teacher !== identity.userId) {
    throw forbidden('You may follow the attendance of the class you lead only.');
  }
}

export function attendanceRegisterModule(): FeatureModule {
  return {
    typeDefs,
    pushRules: { attendance: ATTENDANCE_PUSH_RULE, ...STAFF_ATTENDANCE_PUSH_RULES },
    resolvers: {
      Query: {
        studentAttendanceReport: (_: unknown, a: { studentId: string; start: string; end: string }, ctx: Context) =>
          studentReport(ctx.services, requireIdentity(ctx, ['admin', 'teacher']), a.studentId, a.start, a.end),
      },
      Mutation: {
        bulkMarkAttendance: (_: unknown, a: { input: { entries: EntryInput[] } }, ctx: Context) =>
          bulkMark(ctx.services, requireIdentity(ctx, ['admin', 'teacher']), a.input.entries),
        updateAttendance: (_: unknown, a: { input: { id: string; status: string } }, ctx: Context) =>
          updateStatus(ctx.services, requireIdentity(ctx, ['admin']), a.input.id, a.input.status),
        markAttendance: (_: unknown, a: { input: MarkInput }, ctx: Context) =>
          markOne(ctx.services, requireIdentity(ctx, ['admin', 'teacher']), a.input),
      },
      Subscription: {
        classAttendanceStatsUpdate: {
          subscribe: (_: unknown, a: { id: string }, ctx: Context) => {
            mayFollow(ctx, a.id);
            return feedsOf(ctx.services.storage).stats.subscribe(a.id);
          },
          resolve: (stats: unknown) => stats,
        },
        classAttendanceUpdate: {
          subscribe: (_: unknown, a: { id: string }, ctx: Context) => {
            mayFollow(ctx, a.id);
            return feedsOf(ctx.services.storage).records.subscribe(a.id);
          },
          resolve: (records: unknown) => records,
        },
      },
    },
  };
}
