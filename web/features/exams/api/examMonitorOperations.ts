import { gql, type TypedDocumentNode } from '@apollo/client';
import { UPDATED_EXAM_TYPE_SELECTION } from '@qen/contract';
import type { MonitorRow, SessionStats } from '../utils/examMonitor';

export const EXAM_SESSION_STATS: TypedDocumentNode<{ examSessionStats: SessionStats }, { examTypeId: string }> = gql`
  query ExamSessionStats($examTypeId: ID!) {
    examSessionStats(examTypeId: $examTypeId) {
      registered
      active
      paused
      submitted
      notStarted
      flagged
      avgProgress
      avgTimeRemaining
      totalStudents
    }
  }
`;

export interface StudentSessionItem extends MonitorRow {
  /** Added by the exam type page to each sitting it lists. */
  examTypeId?: string;
  timeRemaining?: number | null;
  createdAt?: string | null;
  updatedAt?: string | null;
}

export const EXAM_STUDENT_SESSION: TypedDocumentNode<
  { examStudentSession: { items: StudentSessionItem[]; total: number; page: number; limit: number } },
  { input: { examTypeId: string } }
> = gql`
  query ExamStudentSession($input: StudentExamSessionQueryInput!) {
    examStudentSession(input: $input) {
      items {
        id
        firstName
        lastName
        class
        isExternalCandidate
        examAccessCode
        status
        questionsAnswered
        totalQuestions
        violations
        startedAt
        submittedAt
        pausedAt
        timeAllowedSecs
        timeUsedSecs
        extraTimeSecs
        timeRemaining
        createdAt
        updatedAt
        override {
          extraTime
          attemptLimit
          allowAccess
        }
      }
      total
      page
      limit
    }
  }
`;

export interface ActionAnswer {
  success: boolean;
  message: string | null;
}

export interface StudentActionInput {
  exam: string | null;
  student: string;
  examType: string;
}

type ActionDocument<Name extends string, Input = StudentActionInput> = TypedDocumentNode<
  { [K in Name]: ActionAnswer },
  { input: Input }
>;

/** One action on a sitting: `name` with its input type, answering {success, message}. */
function actionDocument<Name extends string, Input = StudentActionInput>(
  name: Name,
  inputType = 'ExamStudentActionInput',
): ActionDocument<Name, Input> {
  const operation = name.charAt(0).toUpperCase() + name.slice(1);
  return gql(`mutation ${operation}($input: ${inputType}!) { ${name}(input: $input) { success message } }`);
}

export const PAUSE_STUDENT_EXAM = actionDocument('pauseStudentExam');
export const RESUME_STUDENT_EXAM = actionDocument('resumeStudentExam');
export const FORCE_SUBMIT_STUDENT_EXAM = actionDocument('forceSubmitStudentExam');
export const REGRADE_STUDENT_EXAM_SESSION = actionDocument('regradeStudentExamSession');
export const DELETE_STUDENT_EXAM_SESSION = actionDocument('deleteStudentExamSession');
export const EXTEND_STUDENT_EXAM_TIME = actionDocument<
  'extendStudentExamTime',
  StudentActionInput & { minutes: number }
>('extendStudentExamTime', 'ExtendStudentExamTimeInput');

export interface StudentOverrideInput {
  examId: string | null;
  examTypeId: string;
  studentId: string;
  extraTime: number;
  attemptLimit: number;
  allowAccess: boolean;
}

export const STUDENT_OVERRIDE_UPDATE = actionDocument<'studentOverrideUpdate', StudentOverrideInput>(
  'studentOverrideUpdate',
  'StudentOverrideInput',
);

export interface PerformanceRow {
  id: string;
  subject?: { name?: string | null } | null;
  question?: { paper?: string | null } | null;
  percentage?: number | null;
  totalPoints?: number | null;
  totalQuestions?: number | null;
  attempts?: number | null;
  reviewStatus?: string | null;
}

export const STUDENT_EXAM_PERFORMANCE: TypedDocumentNode<
  { studentExamPerformance: PerformanceRow[] },
  { input: { examTypeId: string; studentId: string } }
> = gql`
  query StudentExamPerformance($input: StudentExamPerformanceQueryInput!) {
    studentExamPerformance(input: $input) {
      id
      subject {
        name
      }
      question {
        paper
      }
      percentage
      totalPoints
      totalQuestions
      attempts
      reviewStatus
    }
  }
`;

export interface UpdateExamTypeInput {
  id: string;
  type: string;
  /** Minutes. */
  timeAllowed: number | null;
  isActive: boolean;
  settings: unknown;
  invigilators: string[];
  event: { id?: string; startDate: string; endDate: string; startTime: string; endTime: string };
}

export interface UpdatedExamType {
  id: string;
  event?: ({ id: string } & Record<string, unknown>) | null;
  [field: string]: unknown;
}

export const UPDATE_EXAM_TYPE: TypedDocumentNode<{ updateExamType: UpdatedExamType }, { input: UpdateExamTypeInput }> =
  gql(
    `mutation UpdateExamType($input: UpdateExamTypeInput!) { updateExamType(input: $input) { ${UPDATED_EXAM_TYPE_SELECTION} } }`,
  );
