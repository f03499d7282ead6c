import { gql, type TypedDocumentNode } from '@apollo/client';
import { CREATE_EXAM_SELECTION, EXAM_EVENT_SELECTION } from '@qen/contract';
import type { ExamTimetable } from '@/core/ui/examTimetable/examTimetable';
import type { ExamResultsStatus } from '../utils/examResultsText';

export interface ExamPublication {
  id: string;
  isPublished: boolean;
  publishedOn: string | null;
  announcedOn: string | null;
}

export interface ExamTimetableAnswer extends ExamTimetable {
  examId: string;
  examName: string | null;
  isPublished: boolean;
  publishedOn: string | null;
  announcedOn: string | null;
  problems: string[];
}

export const EXAM_TIMETABLE: TypedDocumentNode<{ examTimetable: ExamTimetableAnswer }, { exam: string }> = gql`
  query ExamTimetable($exam: ID!) {
    examTimetable(exam: $exam) {
      examId
      examName
      isPublished
      publishedOn
      announcedOn
      problems
      days {
        date
        label
        subjects {
          id
          name
        }
        papers {
          id
          name
          start
          end
          startLabel
          endLabel
          timeAllowed
          subjects {
            id
            name
          }
          classes
        }
      }
    }
  }
`;

export const PUBLISH_EXAM: TypedDocumentNode<{ publishExam: ExamPublication }, { id: string }> = gql`
  mutation PublishExam($id: ID!) {
    publishExam(id: $id) {
      id
      isPublished
      publishedOn
      announcedOn
    }
  }
`;

export const UNPUBLISH_EXAM: TypedDocumentNode<{ unpublishExam: ExamPublication }, { id: string }> = gql`
  mutation UnpublishExam($id: ID!) {
    unpublishExam(id: $id) {
      id
      isPublished
      publishedOn
      announcedOn
    }
  }
`;

export const EXAM_RESULTS_STATUS: TypedDocumentNode<{ examResultsStatus: ExamResultsStatus }, { exam: string }> = gql`
  query ExamResultsStatus($exam: ID!) {
    examResultsStatus(exam: $exam) {
      examId
      released
      releasesOn
      releaseMode
      showScore
      submitted
    }
  }
`;

interface ResultsRelease {
  id: string;
  resultsReleased: boolean;
  resultsReleaseOn: string | null;
}

export const RELEASE_EXAM_RESULTS: TypedDocumentNode<
  { releaseExamResults: ResultsRelease },
  { exam: string; notify: boolean }
> = gql`
  mutation ReleaseExamResults($exam: ID!, $notify: Boolean) {
    releaseExamResults(exam: $exam, notify: $notify) {
      id
      resultsReleased
      resultsReleaseOn
    }
  }
`;

export const HOLD_EXAM_RESULTS: TypedDocumentNode<
  { holdExamResults: ResultsRelease },
  { exam: string; until: string | null }
> = gql`
  mutation HoldExamResults($exam: ID!, $until: DateTime) {
    holdExamResults(exam: $exam, until: $until) {
      id
      resultsReleased
      resultsReleaseOn
    }
  }
`;

export interface UpdateExamInput {
  id: string;
  name: string;
  instructions: string | null;
  isFinalized: boolean;
  session: string;
  term: string;
  cass: string | null;
  examCategory: string;
  targetClass: number | null;
  settings: unknown;
  school: string;
  event?: { id: string | null; startDate: string; endDate: string };
}

export interface UpdatedExam {
  id: string;
  updatedAt: string;
  eventId?: string | null;
  event?: ({ id: string } & Record<string, unknown>) | null;
  types?: Array<{ id: string }> | null;
  [field: string]: unknown;
}

export const UPDATE_EXAM: TypedDocumentNode<{ updateExam: UpdatedExam }, { input: UpdateExamInput }> = gql(
  `mutation updateExam($input: UpdateExamInput!) { updateExam(input: $input) { ${CREATE_EXAM_SELECTION}, types {id} } }`,
);

export interface CreateExamTypeInput {
  exam: string;
  type: string;
  timeAllowed: number | null;
  settings: unknown;
  isActive: false;
  event: { startDate: string; endDate: string; startTime: string; endTime: string } | null;
}

export interface CreatedExamType {
  id: string;
  event?: ({ id: string } & Record<string, unknown>) | null;
  [field: string]: unknown;
}

export const CREATE_EXAM_TYPE: TypedDocumentNode<{ createExamType: CreatedExamType }, { input: CreateExamTypeInput }> =
  gql(
    `mutation createExamType($input: CreateExamTypeInput!) { createExamType(input: $input) {
    _deleted, deletedAt, id, updatedAt, school {id}, exam {id}, event {${EXAM_EVENT_SELECTION}}, type, timeAllowed,
    settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}},
    studentOverrides {extraTime, attemptLimit, allowAccess, student {id}}, invigilators {id, firstName, lastName} } }`,
  );

export const DELETE_EXAM_TYPE: TypedDocumentNode<
  { deleteExamType: { success: boolean; message: string | null; id: string | null } },
  { id: string }
> = gql`
  mutation deleteExamType($id: ID!) {
    deleteExamType(id: $id) {
      success
      message
      id
    }
  }
`;

export interface ExamQualityRow {
  paperId: string;
  label: string;
  status: string | null;
  blocking: number;
  warnings: number;
  advice: number;
}

export const EXAM_QUALITY: TypedDocumentNode<{ examQuality: ExamQualityRow[] }, { exam: string; subject?: string }> =
  gql`
    query ExamQuality($exam: ID!, $subject: ID) {
      examQuality(exam: $exam, subject: $subject) {
        paperId
        label
        status
        blocking
        warnings
        advice
      }
    }
  `;

export interface AccessCode {
  id: string;
  code: string;
  maxUses?: number | null;
  usesCount?: number | null;
  isActive?: boolean | null;
  expiresAt?: string | null;
}

export interface GeneratedAccessCode extends AccessCode {
  examType?: { id: string } | null;
  exam?: { id: string } | null;
  school?: { id: string } | null;
  createdAt?: string | null;
  updatedAt?: string | null;
}

export interface GenerateCodesInput {
  examTypeId: string;
  count: number;
  maxUsesPerCode: number;
  expiresAt: string | null;
}

export const GENERATE_EXAM_ACCESS_CODES: TypedDocumentNode<
  { generateExamAccessCodes: GeneratedAccessCode[] },
  { input: GenerateCodesInput }
> = gql`
  mutation generateExamAccessCodes($input: GenerateExamAccessCodesInput!) {
    generateExamAccessCodes(input: $input) {
      id
      code
      examType {
        id
      }
      exam {
        id
      }
      school {
        id
      }
      maxUses
      usesCount
      isActive
      expiresAt
      createdAt
      updatedAt
    }
  }
`;

export const MAKE_ACCESS_CODES: TypedDocumentNode<
  { generateExamAccessCodes: Array<{ id: string; code: string }> },
  { input: Omit<GenerateCodesInput, 'expiresAt'> & { expiresAt?: string } }
> = gql`
  mutation MakeAccessCodes($input: GenerateExamAccessCodesInput!) {
    generateExamAccessCodes(input: $input) {
      id
      code
    }
  }
`;

export const ENTRANCE_EXAM_PAPERS: TypedDocumentNode<{ entranceExamPapers: Array<{ id: string; name: string }> }> = gql`
  query EntranceExamPapers {
    entranceExamPapers {
      id
      name
    }
  }
`;

export const ADMISSION_ACCESS_CODES: TypedDocumentNode<
  { examAccessCodes: { items: AccessCode[] } },
  { input: { examTypeId: string; limit: number } }
> = gql`
  query AdmissionAccessCodes($input: ExamAccessCodeQueryInput!) {
    examAccessCodes(input: $input) {
      items {
        id
        code
        maxUses
        usesCount
        isActive
        expiresAt
      }
    }
  }
`;
