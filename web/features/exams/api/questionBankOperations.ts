/** The question bank's server operations: status changes, deletion, the drafts strip and the paper checks. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { QuestionComment, QuestionStatus } from '../utils/questionSet';

export type FindingSeverity = 'BLOCKING' | 'WARNING' | 'ADVICE';

export interface AssessmentFinding {
  key: string;
  code?: string | null;
  severity: FindingSeverity | string;
  title: string;
  detail?: string | null;
  questionId?: string | null;
  studentId?: string | null;
  subjectId?: string | null;
  checked?: boolean | null;
  checkedByName?: string | null;
  checkedAt?: string | null;
  checkNote?: string | null;
}

export interface ChangeQuestionStatusInput {
  id: string;
  status: QuestionStatus;
  reason?: string;
  overrideReason?: string;
}

export interface ChangedQuestionStatus {
  changeQuestionStatus: { id: string; status: string; comments: QuestionComment[] | null } | null;
}

export const CHANGE_QUESTION_STATUS: TypedDocumentNode<ChangedQuestionStatus, { input: ChangeQuestionStatusInput }> =
  gql`
    mutation ChangeQuestionStatus($input: ChangeQuestionStatusInput!) {
      changeQuestionStatus(input: $input) {
        id
        status
        comments {
          id
          comment
          date
        }
      }
    }
  `;

export const QUESTION_DELETE: TypedDocumentNode<{ questionDelete: { id: string } | null }, { id: string }> = gql`
  mutation QuestionDelete($id: ID!) {
    questionDelete(id: $id) {
      id
    }
  }
`;

export interface DraftInProgress {
  id: string;
  status: string;
  class?: number | null;
  paper?: string | null;
  updatedAt?: string | null;
  subject?: { id: string; name?: string | null } | null;
  teacher?: { id: string; title?: string | null; firstName?: string | null; lastName?: string | null } | null;
}

export const DRAFT_QUESTIONS_IN_PROGRESS: TypedDocumentNode<
  { questions: { items: DraftInProgress[] } | null },
  { input: { status: 'DRAFT'; limit: number; examType?: string } }
> = gql`
  query DraftQuestionsInProgress($input: QuestionQueryInput!) {
    questions(input: $input) {
      items {
        id
        status
        class
        paper
        updatedAt
        subject {
          id
          name
        }
        teacher {
          id
          title
          firstName
          lastName
        }
      }
    }
  }
`;

export interface PaperQualityItem {
  questionId: string;
  number: number;
  type?: string | null;
  text?: string | null;
  points?: number | null;
  answered: number;
  facility?: number | null;
  discrimination?: number | null;
  options: Array<{ text?: string | null; count: number; isKey: boolean }>;
}

export interface PaperQualityReport {
  paperId: string;
  label: string;
  status?: string | null;
  blocking: number;
  warnings: number;
  advice: number;
  findings: AssessmentFinding[];
  candidates: number;
  items: PaperQualityItem[];
  topics: Array<{
    topicId: string;
    title?: string | null;
    planned: boolean;
    marks?: number | null;
    questions: number[];
  }>;
  hasScheme: boolean;
  note?: string | null;
  overrideNote?: string | null;
}

const FINDING_FIELDS = `
  key
  code
  severity
  title
  detail
  questionId
  studentId
  subjectId
  checked
  checkedByName
  checkedAt
  checkNote
`;

export const PAPER_QUALITY: TypedDocumentNode<{ paperQuality: PaperQualityReport | null }, { questionSet: string }> =
  gql`
  query PaperQuality($questionSet: ID!) {
    paperQuality(questionSet: $questionSet) {
      paperId
      label
      status
      blocking
      warnings
      advice
      findings {
        ${FINDING_FIELDS}
      }
      candidates
      items {
        questionId
        number
        type
        text
        points
        answered
        facility
        discrimination
        options {
          text
          count
          isKey
        }
      }
      topics {
        topicId
        title
        planned
        marks
        questions
      }
      hasScheme
      note
      overrideNote
    }
  }
`;

export const MARK_ASSESSMENT_FINDING_CHECKED: TypedDocumentNode<
  { markAssessmentFindingChecked: boolean | null },
  { key: string; checked?: boolean; note?: string }
> = gql`
  mutation MarkAssessmentFindingChecked($key: String!, $checked: Boolean, $note: String) {
    markAssessmentFindingChecked(key: $key, checked: $checked, note: $note)
  }
`;
