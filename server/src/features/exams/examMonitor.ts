/**
 * The live monitor of one paper: the schema and resolvers for its sittings and statistics
 * (`monitorReads.ts`), the administrator's actions on a student's sitting and the student's
 * overrides (`sittingActions.ts`). Every action answers {success, message}; what the exam's
 * monitoring settings forbid, or the sitting's state does not allow, is refused with a message
 * and changes nothing.
 */
import { pause, resume, forceSubmit, extend, regrade, remove, overrideUpdate } from './sittingActions.js';
import { sessionStats, studentSessions, performance } from './monitorReads.js';

const typeDefs = `
type ExamSessionStats {
  registered: Int!
  active: Int!
  paused: Int!
  submitted: Int!
  notStarted: Int!
  flagged: Int!
  "Percent."
  avgProgress: Float
  "Seconds."
  avgTimeRemaining: Float
  totalStudents: Int!
}
type MonitorStudentOverride { extraTime: Int, attemptLimit: Int, allowAccess: Boolean }
type MonitorStudentSession {
  id: ID!
  firstName: String
  lastName: String
  class: Int
  isExternalCandidate: Boolean!
  examAccessCode: String
  status: String
  questionsAnswered: Int
  totalQuestions: Int
  violations: Int
  startedAt: String
  submittedAt: String
  pausedAt: String
  timeAllowedSecs: Int
  timeUsedSecs: Int
  extraTimeSecs: Int
  "Seconds."
  timeRemaining: Int
  createdAt: String
  updatedAt: String
  override: MonitorStudentOverride
}
type MonitorStudentSessionList { items: [MonitorStudentSession!]!, total: Int!, page: Int!, limit: Int! }
input StudentExamSessionQueryInput { examTypeId: ID! }
input ExamStudentActionInput { exam: ID, student: ID!, examType: ID! }
input ExtendStudentExamTimeInput { exam: ID, student: ID!, examType: ID!, minutes: Int! }
input StudentOverrideInput {
  examId: ID
  examTypeId: ID!
  studentId: ID!
  "Minutes."
  extraTime: Int
  attemptLimit: Int
  allowAccess: Boolean
}
type ExamActionResult { success: Boolean!, message: String }
type ExamPerformanceSubject { name: String }
type ExamPerformancePaper { paper: String }
type StudentExamPerformanceRow {
  id: ID!
  subject: ExamPerformanceSubject
  question: ExamPerformancePaper
  percentage: Float
  totalPoints: Float
  totalQuestions: Int
  attempts: Int
  reviewStatus: String
}
input StudentExamPerformanceQueryInput { examTypeId: ID!, studentId: ID! }
extend type Query {
  examSessionStats(examTypeId: ID!): ExamSessionStats!
  examStudentSession(input: StudentExamSessionQueryInput!): MonitorStudentSessionList!
  studentExamPerformance(input: StudentExamPerformanceQueryInput!): [StudentExamPerformanceRow!]!
}
extend type Mutation {
  pauseStudentExam(input: ExamStudentActionInput!): ExamActionResult!
  resumeStudentExam(input: ExamStudentActionInput!): ExamActionResult!
  forceSubmitStudentExam(input: ExamStudentActionInput!): ExamActionResult!
  regradeStudentExamSession(input: ExamStudentActionInput!): ExamActionResult!
  deleteStudentExamSession(input: ExamStudentActionInput!): ExamActionResult!
  extendStudentExamTime(input: ExtendStudentExamTimeInput!): ExamActionResult!
  studentOverrideUpdate(input: StudentOverrideInput!): ExamActionResult!
}
`;

export const examMonitorTypeDefs = typeDefs;

export const examMonitorResolvers = {
  Query: {
    examSessionStats: sessionStats,
    examStudentSession: studentSessions,
    studentExamPerformance: performance,
  },
  Mutation: {
    pauseStudentExam: pause,
    resumeStudentExam: resume,
    forceSubmitStudentExam: forceSubmit,
    regradeStudentExamSession: regrade,
    deleteStudentExamSession: remove,
    extendStudentExamTime: extend,
    studentOverrideUpdate: overrideUpdate,
  },
};
