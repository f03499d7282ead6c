/** The teaching-quality operations of coverage and topic results, with their answers' types. */
import { gql } from '@apollo/client';

export interface TeachingQualityAccess {
  isLead: boolean;
  isTeacher: boolean;
  canOpen: boolean;
}

export const MY_TEACHING_QUALITY_ACCESS = gql`
  query MyTeachingQualityAccess {
    myTeachingQualityAccess {
      isLead
      isTeacher
      canOpen
    }
  }
`;

export interface TermChoice {
  id: string;
  name: string;
  current: boolean;
  sessionId: string;
  sessionLabel: string;
}

export interface CoverageRow extends Record<string, unknown> {
  id: string;
  classSectionId: string;
  classLabel: string;
  subjectId: string;
  subjectName: string;
  teacherNames: string[];
  schemeId: string | null;
  schemeStatus: string | null;
  plannedWeeks: number;
  currentWeek: number | null;
  dueWeeks: number;
  taught: number;
  partly: number;
  notTaught: number;
  notMarked: number;
  lessonNotes: number;
  termLessonNote: boolean;
  reading: string;
}

export interface TeachingCoverage {
  termId: string | null;
  termName: string | null;
  terms: TermChoice[];
  rows: CoverageRow[];
  dataNotes: string[];
}

export const TEACHING_COVERAGE = gql`
  query TeachingCoverage($termId: ID) {
    teachingCoverage(termId: $termId) {
      termId
      termName
      terms {
        id
        name
        current
        sessionId
        sessionLabel
      }
      rows {
        id
        classSectionId
        classLabel
        subjectId
        subjectName
        teacherNames
        schemeId
        schemeStatus
        plannedWeeks
        currentWeek
        dueWeeks
        taught
        partly
        notTaught
        notMarked
        lessonNotes
        termLessonNote
        reading
      }
      dataNotes
    }
  }
`;

export type MarkStatus = 'TAUGHT' | 'PARTLY' | 'NOT_TAUGHT';

export interface TeachingWeek {
  id: string;
  weekNumber: number;
  topics: Array<{ id: string; title: string; strand: string | null }>;
  objective: string | null;
  planned: boolean;
  due: boolean;
  hasLessonNote: boolean;
  lessonNote: string | null;
  mark: {
    status: MarkStatus;
    taughtOn: string | null;
    note: string | null;
    markedByName: string | null;
    markedAt: string | null;
  } | null;
}

const TEACHING_WEEK_FIELDS = gql`
  fragment TeachingWeekFields on TeachingWeek {
    id
    weekNumber
    topics {
      id
      title
      strand
    }
    objective
    planned
    due
    hasLessonNote
    lessonNote
    mark {
      status
      taughtOn
      note
      markedByName
      markedAt
    }
  }
`;

export interface TeachingWeeks {
  termName: string | null;
  classLabel: string;
  subjectName: string;
  schemeId: string | null;
  schemeStatus: string | null;
  currentWeek: number | null;
  canMark: boolean;
  weeks: TeachingWeek[];
}

export const TEACHING_WEEKS = gql`
  ${TEACHING_WEEK_FIELDS}
  query TeachingWeeks($termId: ID, $classSectionId: ID!, $subjectId: ID!) {
    teachingWeeks(termId: $termId, classSectionId: $classSectionId, subjectId: $subjectId) {
      termName
      classLabel
      subjectName
      schemeId
      schemeStatus
      currentWeek
      canMark
      weeks {
        ...TeachingWeekFields
      }
    }
  }
`;

export interface MarkWeekTaughtInput {
  schemeOfWorkWeekId: string;
  classSectionId: string;
  status: MarkStatus | null;
  taughtOn: string | null;
  note: string;
}

export const MARK_WEEK_TAUGHT = gql`
  ${TEACHING_WEEK_FIELDS}
  mutation MarkWeekTaught($input: MarkWeekTaughtInput!) {
    markWeekTaught(input: $input) {
      ...TeachingWeekFields
    }
  }
`;

export type TaughtValue = MarkStatus | 'NOT_MARKED' | 'NOT_PLANNED';
export type TopicSignal = 'REVISIT' | 'TESTED_NOT_TAUGHT' | 'DUE_NOT_MARKED' | 'SKIPPED' | 'OK';

export interface TopicEvidence extends Record<string, unknown> {
  topicId: string;
  title: string;
  weeks: number[];
  due: boolean;
  taught: TaughtValue;
  taughtOn: string | null;
  hasLessonNote: boolean;
  questions: number;
  marks: number;
  studentsAssessed: number;
  classPercent: number | null;
  studentsBelow: number;
  thin: boolean;
  signal: TopicSignal;
  signalLabel: string;
  signalText: string;
  reading: string;
}

const TOPIC_EVIDENCE_FIELDS = gql`
  fragment TopicEvidenceFields on TopicEvidence {
    topicId
    title
    weeks
    due
    taught
    taughtOn
    hasLessonNote
    questions
    marks
    studentsAssessed
    classPercent
    studentsBelow
    thin
    signal
    signalLabel
    signalText
    reading
  }
`;

export interface TopicEvidenceList {
  termName: string | null;
  classLabel: string;
  subjectName: string;
  students: number;
  schemeStatus: string | null;
  topics: TopicEvidence[];
  unlinkedQuestions: number;
  pendingReview: number;
  howWorkedOut: string;
  dataNotes: string[];
}

export const TOPIC_EVIDENCE = gql`
  ${TOPIC_EVIDENCE_FIELDS}
  query TopicEvidence($termId: ID, $classSectionId: ID!, $subjectId: ID!) {
    topicEvidence(termId: $termId, classSectionId: $classSectionId, subjectId: $subjectId) {
      termName
      classLabel
      subjectName
      students
      schemeStatus
      topics {
        ...TopicEvidenceFields
      }
      unlinkedQuestions
      pendingReview
      howWorkedOut
      dataNotes
    }
  }
`;

export interface TopicQuestion extends Record<string, unknown> {
  sourceKind: string;
  sourceId: string;
  sourceLabel: string;
  questionId: string;
  text: string | null;
  type: string | null;
  points: number | null;
  answered: number;
  percent: number | null;
  linkedHow: 'LINKED' | 'NAME' | 'WEEK';
}

export interface TopicStudent extends Record<string, unknown> {
  id: string;
  name: string;
  scored: number;
  possible: number;
  percent: number | null;
  belowHalf: boolean;
}

export interface TopicEvidenceDetail {
  topic: TopicEvidence;
  questions: TopicQuestion[];
  students: TopicStudent[];
  notAssessed: string[];
  dataNotes: string[];
}

export const TOPIC_EVIDENCE_DETAIL = gql`
  ${TOPIC_EVIDENCE_FIELDS}
  query TopicEvidenceDetail($termId: ID, $classSectionId: ID!, $subjectId: ID!, $topicId: ID!) {
    topicEvidenceDetail(termId: $termId, classSectionId: $classSectionId, subjectId: $subjectId, topicId: $topicId) {
      topic {
        ...TopicEvidenceFields
      }
      questions {
        sourceKind
        sourceId
        sourceLabel
        questionId
        text
        type
        points
        answered
        percent
        linkedHow
      }
      students {
        id
        name
        scored
        possible
        percent
        belowHalf
      }
      notAssessed
      dataNotes
    }
  }
`;

export interface UnlinkedQuestion extends Record<string, unknown> {
  sourceKind: string;
  sourceId: string;
  sourceLabel: string;
  questionId: string;
  text: string | null;
  type: string | null;
  topicText: string | null;
}

export interface QuestionsWithoutTopic {
  topics: Array<{ id: string; title: string }>;
  questions: UnlinkedQuestion[];
}

export const QUESTIONS_WITHOUT_TOPIC = gql`
  query QuestionsWithoutTopic($termId: ID, $classSectionId: ID!, $subjectId: ID!) {
    questionsWithoutTopic(termId: $termId, classSectionId: $classSectionId, subjectId: $subjectId) {
      topics {
        id
        title
      }
      questions {
        sourceKind
        sourceId
        sourceLabel
        questionId
        text
        type
        topicText
      }
    }
  }
`;

export const LINK_QUESTION_TOPIC = gql`
  mutation LinkQuestionTopic($sourceKind: QuestionSourceKind!, $sourceId: ID!, $questionId: String!, $topicId: ID) {
    linkQuestionTopic(sourceKind: $sourceKind, sourceId: $sourceId, questionId: $questionId, topicId: $topicId)
  }
`;
