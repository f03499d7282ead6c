/** The score correction window's operations: a student's scores, and the correction with its reason. */
import { gql, type TypedDocumentNode } from '@apollo/client';

interface Named {
  id: string;
  name?: string | null;
}

/** A score as the correction window reads it; `question` is set for a marked exam question. */
export interface ScoreForCorrection {
  id: string;
  percentage: number | null;
  subject?: Named | null;
  cass?: Named | null;
  term?: Named | null;
  question?: { id: string } | null;
}

export const STUDENT_SCORES_FOR_CORRECTION: TypedDocumentNode<
  { grades: { items: ScoreForCorrection[] } | null },
  { input: { student: string; limit: number } }
> = gql`
  query StudentScoresForCorrection($input: GradeQueryInput!) {
    grades(input: $input) {
      items {
        id
        percentage
        subject {
          id
          name
        }
        cass {
          id
          name
        }
        term {
          id
          name
        }
        question {
          id
        }
      }
    }
  }
`;

export const CORRECT_GRADE: TypedDocumentNode<
  { correctGrade: { id: string; percentage: number | null } | null },
  { id: string; percentage: number; reason: string }
> = gql`
  mutation CorrectGrade($id: ID!, $percentage: Float!, $reason: String) {
    correctGrade(id: $id, percentage: $percentage, reason: $reason) {
      id
      percentage
    }
  }
`;
