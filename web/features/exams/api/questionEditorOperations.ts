/** The question editor's server operations: saving a set, the question writer, suggestions and the scheme's topics. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import { SAVED_QUESTION_SET_SELECTION } from '@qen/contract';
import type { GenerateQuestionInput } from '../utils/flashQuestions';
import type { QuestionSetInput } from '../utils/questionEditor';
import type { QuestionSection, QuestionSetRow, Rubric } from '../utils/questionSet';

export type SavedQuestionSet = QuestionSetRow & { instructions?: string | null; updatedAt?: string | null };

export const CREATE_QUESTION: TypedDocumentNode<
  { createQuestion: SavedQuestionSet | null },
  { input: Omit<QuestionSetInput, 'id'> }
> = gql(
  `mutation CreateQuestion($input: CreateQuestionInput!) { createQuestion(input: $input) { ${SAVED_QUESTION_SET_SELECTION} } }`,
);

export const MODIFY_QUESTION: TypedDocumentNode<
  { modifyQuestion: SavedQuestionSet | null },
  { input: QuestionSetInput & { id: string } }
> = gql(
  `mutation ModifyQuestion($input: UpdateQuestionInput!) { modifyQuestion(input: $input) { ${SAVED_QUESTION_SET_SELECTION} } }`,
);

export const GENERATE_QUESTION: TypedDocumentNode<
  { generateQuestion: { sections: QuestionSection[] | null } | null },
  { input: GenerateQuestionInput }
> = gql`
  mutation GenerateQuestion($input: GenerateQuestionInput!) {
    generateQuestion(input: $input) {
      sections {
        id
        instructions
        name
        passage
        type
        questions {
          answer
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
        }
      }
    }
  }
`;

export type EnhanceMode = 'CLEAN_TEXT' | 'SUGGEST_RUBRIC' | 'CLASSIFY' | 'SUGGEST_ANSWER_EXPLANATION';

export interface QuestionSuggestion {
  question: string | null;
  topic: string | null;
  difficulty: string | null;
  rubric: Partial<Rubric> | null;
  answer: string | null;
  explanation: string | null;
}

export interface EnhanceQuestionInput {
  question: string;
  questionType: string;
  options: string[];
  answer: string;
  topic: string;
  difficulty: string;
  mode: EnhanceMode;
}

export const ENHANCE_QUESTION: TypedDocumentNode<
  { enhanceQuestion: QuestionSuggestion | null },
  { input: EnhanceQuestionInput }
> = gql`
  mutation EnhanceQuestion($input: EnhanceQuestionInput!) {
    enhanceQuestion(input: $input) {
      question
      topic
      difficulty
      rubric
      answer
      explanation
    }
  }
`;

export interface SchemeWeek {
  id: string;
  weekNumber: number;
  objective: string | null;
  done: boolean;
  doneBy: string[];
  markedByMe: boolean;
  topics: Array<{ title: string | null; strand: string | null; objective: string | null }>;
}

export interface SchemeTopics {
  approved: boolean;
  schemeId: string | null;
  currentWeek: number | null;
  weeks: SchemeWeek[];
}

const WEEK_FIELDS = `
  id
  weekNumber
  objective
  done
  doneBy
  markedByMe
  topics {
    title
    strand
    objective
  }
`;

export const SCHEME_TOPICS_FOR_QUESTIONS: TypedDocumentNode<
  { schemeTopicsForQuestions: SchemeTopics | null },
  { subject: string; classGrade: number; term: string | null }
> = gql`
  query SchemeTopicsForQuestions($subject: ID!, $classGrade: Int!, $term: ID) {
    schemeTopicsForQuestions(subject: $subject, classGrade: $classGrade, term: $term) {
      approved
      schemeId
      currentWeek
      weeks {
        ${WEEK_FIELDS}
      }
    }
  }
`;

export const MARK_SCHEME_WEEK_DONE: TypedDocumentNode<
  { markSchemeWeekDone: SchemeWeek | null },
  { week: string; done: boolean }
> = gql`
  mutation MarkSchemeWeekDone($week: ID!, $done: Boolean!) {
    markSchemeWeekDone(week: $week, done: $done) {
      ${WEEK_FIELDS}
    }
  }
`;
