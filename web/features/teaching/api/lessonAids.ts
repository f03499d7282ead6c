/** The key-point, summary and self-quiz operations of the lesson-note section. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { AidSource, LessonKeyPoints, LessonSummary } from '../utils/lessonAids';

export const LESSON_KEY_POINTS_FIELDS = gql`
  fragment LessonKeyPointsFields on LessonKeyPoints {
    id
    weekNumber
    source
    createdAt
    updatedAt
    keyPoints {
      front
      back
      order
    }
    classSection {
      id
      section
      class {
        id
        name
      }
    }
  }
`;

export const LESSON_SUMMARY_FIELDS = gql`
  fragment LessonSummaryFields on LessonSummary {
    id
    weekNumber
    content
    source
    createdAt
    updatedAt
    classSection {
      id
      section
      class {
        id
        name
      }
    }
  }
`;

export interface GenerateInput {
  content: string;
  subject: string;
  classLevel: number | null;
}

interface SavePlace {
  classSection: string;
  subject: string;
  term: string;
  weekNumber: number;
  source: AidSource;
}

export interface SaveKeyPointsInput extends SavePlace {
  keyPoints: Array<{ front: string; back: string; order: number }>;
}

export interface SaveSummaryInput extends SavePlace {
  content: string;
}

type Deleted = { success: boolean; message?: string | null; id?: string | null } | null;

export const GENERATE_LESSON_KEY_POINTS: TypedDocumentNode<
  { generateLessonKeyPoints: { keyPoints: Array<{ front: string; back: string }> } | null },
  { input: GenerateInput }
> = gql`
  mutation GenerateLessonKeyPoints($input: GenerateLessonKeyPointsInput!) {
    generateLessonKeyPoints(input: $input) {
      keyPoints {
        front
        back
      }
    }
  }
`;

export const SAVE_LESSON_KEY_POINTS: TypedDocumentNode<
  { saveLessonKeyPoints: LessonKeyPoints | null },
  { input: SaveKeyPointsInput }
> = gql`
  mutation SaveLessonKeyPoints($input: SaveLessonKeyPointsInput!) {
    saveLessonKeyPoints(input: $input) {
      ...LessonKeyPointsFields
    }
  }
  ${LESSON_KEY_POINTS_FIELDS}
`;

export const DELETE_LESSON_KEY_POINTS: TypedDocumentNode<{ deleteLessonKeyPoints: Deleted }, { id: string }> = gql`
  mutation DeleteLessonKeyPoints($id: ID!) {
    deleteLessonKeyPoints(id: $id) {
      success
      message
      id
    }
  }
`;

export const GENERATE_LESSON_SUMMARY: TypedDocumentNode<
  { generateLessonSummary: { content: string } | null },
  { input: GenerateInput }
> = gql`
  mutation GenerateLessonSummary($input: GenerateLessonSummaryInput!) {
    generateLessonSummary(input: $input) {
      content
    }
  }
`;

export const SAVE_LESSON_SUMMARY: TypedDocumentNode<
  { saveLessonSummary: LessonSummary | null },
  { input: SaveSummaryInput }
> = gql`
  mutation SaveLessonSummary($input: SaveLessonSummaryInput!) {
    saveLessonSummary(input: $input) {
      ...LessonSummaryFields
    }
  }
  ${LESSON_SUMMARY_FIELDS}
`;

export const DELETE_LESSON_SUMMARY: TypedDocumentNode<{ deleteLessonSummary: Deleted }, { id: string }> = gql`
  mutation DeleteLessonSummary($id: ID!) {
    deleteLessonSummary(id: $id) {
      success
      message
      id
    }
  }
`;

export interface SelfQuizAttempt {
  id: string;
  weekNumber?: number | null;
  source?: string | null;
  status?: string | null;
  score?: number | null;
  totalQuestions?: number | null;
  completedAt?: string | null;
  createdAt?: string | null;
  student?: { id: string; firstName?: string | null; lastName?: string | null; studentId?: string | null } | null;
  questions?: Array<{
    question?: string | null;
    questionType?: string | null;
    options?: string[] | null;
    correctAnswer?: string | null;
    studentAnswer?: string | null;
    isCorrect?: boolean | null;
  }> | null;
}

export const GET_CLASS_SELF_QUIZ_ATTEMPTS: TypedDocumentNode<
  { classSelfQuizAttempts: SelfQuizAttempt[] | null },
  { classSection: string; subject: string; term: string; weekNumber?: number }
> = gql`
  query GetClassSelfQuizAttempts($classSection: ID!, $subject: ID!, $term: ID!, $weekNumber: Int) {
    classSelfQuizAttempts(classSection: $classSection, subject: $subject, term: $term, weekNumber: $weekNumber) {
      id
      weekNumber
      source
      status
      score
      totalQuestions
      completedAt
      createdAt
      student {
        id
        firstName
        lastName
        studentId
      }
      questions {
        question
        questionType
        options
        correctAnswer
        studentAnswer
        isCorrect
      }
    }
  }
`;
