/** Reviewing question sets: resolving a student's flag, the review decision, and one set read whole. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { QuestionComment, QuestionSection } from '../utils/questionSet';
import type { SetGradeRecord } from '../utils/questionReview';

const SECTION_FIELDS = `
  id
  instructions
  name
  passage
  passageImage
  type
  electiveAnswerCount
  questions {
    answer
    compulsory
    difficulty
    explanation
    id
    image
    options
    points
    question
    questionType
    rubric
    section
    topic
    video
    hasOpenFlag
    flags {
      id
      context
      comment
      flaggedAt
      resolved
    }
  }
`;

export interface ResolveQuestionFlagInput {
  subQuestionId: string;
  flagId: string;
  resolutionNote: string;
}

/** What every answer of a whole set carries besides its exam and comments. */
const SET_FIELDS = `
  id
  instructions
  noOfGrades
  paper
  sections {
    ${SECTION_FIELDS}
  }
  stats
  status
  subject {
    id
    name
  }
  teacher {
    id
    firstName
    lastName
  }
  totalPoints
  totalQuestions
  updatedAt
`;

export const RESOLVE_QUESTION_FLAG: TypedDocumentNode<
  { resolveQuestionFlag: { success: boolean; message?: string | null } | null },
  { input: ResolveQuestionFlagInput }
> = gql`
  mutation ResolveQuestionFlag($input: ResolveQuestionFlagInput!) {
    resolveQuestionFlag(input: $input) {
      success
      message
    }
  }
`;

export interface ReviewQuestionInput {
  id: string;
  status: 'APPROVED' | 'DISAPPROVED';
  comment?: string;
  overrideReason?: string;
}

export interface ReviewedQuestion {
  id: string;
  status: string;
  comments?: QuestionComment[] | null;
  sections?: QuestionSection[] | null;
  [field: string]: unknown;
}

export const REVIEW_QUESTION: TypedDocumentNode<
  { reviewQuestion: ReviewedQuestion | null },
  { input: ReviewQuestionInput }
> = gql`
  mutation ReviewQuestion($input: ReviewQuestionInput!) {
    reviewQuestion(input: $input) {
      classNum
      comments {
        comment
        date
      }
      createdAt
      exam {
        id
      }
      examType {
        id
      }
      ${SET_FIELDS}
    }
  }
`;

export interface ViewedQuestion extends ReviewedQuestion {
  grades?: SetGradeRecord[] | null;
}

export const QUESTION_VIEW: TypedDocumentNode<{ question: ViewedQuestion | null }, { id: string }> = gql`
  query QuestionView($id: ID!) {
    question(id: $id) {
      classNum
      comments {
        comment
        date
      }
      createdAt
      exam {
        id
        name
        cass {
          id
          name
        }
        session {
          year
        }
      }
      examType {
        id
        type
      }
      grades {
        id
        subject {
          id
          name
        }
        student {
          id
          firstName
          lastName
          studentId
          image
          class {
            id
            section
            class {
              id
              name
              class
            }
          }
        }
        type
        percentage
        totalPoints
        totalQuestions
        attempts
        aiUsed
        aiAnswers {
          questionId
          aiUsed
          aiCriteria {
            name
            score
            maxScore
            feedback
          }
          aiFeedback
          aiTotalScore
          aiMaxPossibleScore
          teacherAdjustedScore
          teacherFeedback
        }
        aiOverallFeedback
        aiTotalScore
        aiMaxPossibleScore
        reviewStatus
        reviewedBy {
          id
          firstName
          lastName
        }
        reviewedAt
        teacherTotalScore
        teacherOverallFeedback
        submittedAnswers {
          answer
          feedback
          id
          score
          sectionId
          subjectId
        }
        createdAt
        updatedAt
      }
      ${SET_FIELDS}
      _deleted
      deletedAt
    }
  }
`;
