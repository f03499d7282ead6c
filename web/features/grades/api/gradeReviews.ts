import { gql, type TypedDocumentNode } from '@apollo/client';
import type { GradeRecord } from '../utils/gradeReview';

const AI_ANSWER_FIELDS = `questionId aiUsed aiTotalScore aiMaxPossibleScore teacherAdjustedScore teacherFeedback aiFeedback
  aiCriteria { name score maxScore feedback }`;

export interface RequestResult {
  success: boolean;
  deleted?: boolean | null;
  message?: string | null;
  id?: string | null;
}

export interface ReviewGradeVariables {
  input: {
    gradeId: string;
    adjustments?: Array<{ questionId: string; teacherAdjustedScore: number; teacherFeedback?: string }>;
    teacherOverallFeedback?: string;
  };
}

export const REVIEW_GRADE: TypedDocumentNode<{ reviewGrade: Partial<GradeRecord> | null }, ReviewGradeVariables> = gql`
  mutation ReviewGrade($input: ReviewGradeInput!) {
    reviewGrade(input: $input) {
      id reviewStatus percentage teacherTotalScore teacherOverallFeedback reviewedAt modificationLock modificationRequestStatus
      aiAnswers { ${AI_ANSWER_FIELDS} }
    }
  }
`;

export interface ReGradeVariables {
  input: { gradeId: string; submittedAnswers: unknown[]; studentId?: string; questionId?: string; cassId?: string };
}

export const RE_GRADE_RESPONSE: TypedDocumentNode<
  { reGradeResponse: (Partial<GradeRecord> & { reviewedBy?: { id?: string } | null }) | null },
  ReGradeVariables
> = gql`
  mutation ReGradeResponse($input: ReGradeResponseInput!) {
    reGradeResponse(input: $input) {
      id student { id firstName lastName studentId } type percentage totalPoints totalQuestions attempts aiUsed
      aiAnswers { ${AI_ANSWER_FIELDS} }
      aiOverallFeedback aiTotalScore aiMaxPossibleScore reviewStatus reviewedBy { id firstName lastName } reviewedAt
      teacherTotalScore teacherOverallFeedback regradedAt modificationLock modificationRequestStatus
      submittedAnswers { id answer feedback score sectionId subjectId } createdAt updatedAt
    }
  }
`;

export const REQUEST_GRADE_MODIFICATION: TypedDocumentNode<
  { requestGradeModification: RequestResult | null },
  { input: { gradeId: string; reason?: string } }
> = gql`
  mutation RequestGradeModification($input: RequestGradeModificationInput!) {
    requestGradeModification(input: $input) {
      success
      id
      message
    }
  }
`;

export const GRADE_DELETE: TypedDocumentNode<{ gradeDelete: RequestResult | null }, { id: string; reason?: string }> =
  gql`
    mutation GradeDelete($id: ID!, $reason: String) {
      gradeDelete(id: $id, reason: $reason) {
        success
        deleted
        message
        id
      }
    }
  `;

type Decision = { input: { gradeId: string; approve: boolean } };

export const REVIEW_GRADE_DELETION: TypedDocumentNode<{ reviewGradeDeletion: RequestResult | null }, Decision> = gql`
  mutation ReviewGradeDeletion($input: ReviewGradeDeletionInput!) {
    reviewGradeDeletion(input: $input) {
      success
      deleted
      message
      id
    }
  }
`;

export const REVIEW_GRADE_MODIFICATION_REQUEST: TypedDocumentNode<
  { reviewGradeModificationRequest: RequestResult | null },
  Decision
> = gql`
  mutation ReviewGradeModificationRequest($input: ReviewGradeModificationRequestInput!) {
    reviewGradeModificationRequest(input: $input) {
      success
      id
      message
    }
  }
`;

export interface GradeChangeRequest {
  gradeId: string;
  kind: string;
  studentName?: string | null;
  subjectName?: string | null;
  score?: number | null;
  total?: number | null;
  reason?: string | null;
  requestedByName?: string | null;
  requestedAt?: string | null;
}

export const GRADE_CHANGE_REQUESTS: TypedDocumentNode<{ gradeChangeRequests: GradeChangeRequest[] }> = gql`
  query GradeChangeRequests {
    gradeChangeRequests {
      gradeId
      kind
      studentName
      subjectName
      score
      total
      reason
      requestedByName
      requestedAt
    }
  }
`;

export const REVIEW_GRADE_CHANGE: TypedDocumentNode<
  { reviewGradeModificationRequest: RequestResult | null },
  Decision
> = gql`
  mutation ReviewGradeChange($input: ReviewGradeModificationRequestInput!) {
    reviewGradeModificationRequest(input: $input) {
      success
      message
    }
  }
`;

export const REVIEW_GRADE_REMOVAL: TypedDocumentNode<{ reviewGradeDeletion: RequestResult | null }, Decision> = gql`
  mutation ReviewGradeRemoval($input: ReviewGradeDeletionInput!) {
    reviewGradeDeletion(input: $input) {
      success
      message
    }
  }
`;
