/** The operations of lesson observations, the observation rubric, follow-ups and the people they name. */
import { gql } from '@apollo/client';

export interface ObservationRubric {
  name: string;
  levels: string[];
  criteria: Array<{ key: string; label: string; description: string | null }>;
  custom: boolean;
}

const OBSERVATION_RUBRIC_FIELDS = gql`
  fragment ObservationRubricFields on ObservationRubric {
    name
    levels
    criteria {
      key
      label
      description
    }
    custom
  }
`;

export const OBSERVATION_RUBRIC = gql`
  ${OBSERVATION_RUBRIC_FIELDS}
  query ObservationRubric {
    observationRubric {
      ...ObservationRubricFields
    }
  }
`;

export const SAVE_OBSERVATION_RUBRIC = gql`
  ${OBSERVATION_RUBRIC_FIELDS}
  mutation SaveObservationRubric($input: ObservationRubricInput!) {
    saveObservationRubric(input: $input) {
      ...ObservationRubricFields
    }
  }
`;

export const RESET_OBSERVATION_RUBRIC = gql`
  ${OBSERVATION_RUBRIC_FIELDS}
  mutation ResetObservationRubric {
    resetObservationRubric {
      ...ObservationRubricFields
    }
  }
`;

export interface ObservationRating {
  key: string;
  label: string;
  description: string | null;
  level: number | null;
  levelLabel: string | null;
  note: string | null;
}

export interface LessonObservation extends Record<string, unknown> {
  id: string;
  teacherId: string;
  teacherName: string;
  observerName: string;
  classSectionId: string | null;
  classLabel: string | null;
  subjectId: string | null;
  subjectName: string | null;
  date: string | null;
  topicText: string | null;
  rubricName: string;
  levels: string[];
  ratings: ObservationRating[];
  strengths: string | null;
  toDevelop: string | null;
  summary: string | null;
  status: 'DRAFT' | 'SHARED';
  sharedAt: string | null;
  teacherReply: string | null;
  teacherRepliedAt: string | null;
  aboutMe: boolean;
  canEdit: boolean;
  canShare: boolean;
  canDelete: boolean;
  canReply: boolean;
  notes: string[];
}

const LESSON_OBSERVATION_FIELDS = gql`
  fragment LessonObservationFields on LessonObservation {
    id
    teacherId
    teacherName
    observerName
    classSectionId
    classLabel
    subjectId
    subjectName
    date
    topicText
    rubricName
    levels
    ratings {
      key
      label
      description
      level
      levelLabel
      note
    }
    strengths
    toDevelop
    summary
    status
    sharedAt
    teacherReply
    teacherRepliedAt
    aboutMe
    canEdit
    canShare
    canDelete
    canReply
    notes
  }
`;

export const LESSON_OBSERVATIONS = gql`
  ${LESSON_OBSERVATION_FIELDS}
  query LessonObservations($teacherId: ID, $status: LessonObservationStatus) {
    lessonObservations(teacherId: $teacherId, status: $status) {
      ...LessonObservationFields
    }
  }
`;

export interface LessonObservationInput {
  id?: string;
  teacherId: string;
  classSectionId: string | null;
  subjectId: string | null;
  date: string | null;
  topicText: string;
  strengths: string;
  toDevelop: string;
  summary: string;
  ratings: Array<{ key: string; level: number | null; note: string }>;
}

export const SAVE_LESSON_OBSERVATION = gql`
  ${LESSON_OBSERVATION_FIELDS}
  mutation SaveLessonObservation($input: LessonObservationInput!) {
    saveLessonObservation(input: $input) {
      ...LessonObservationFields
    }
  }
`;

export const SHARE_LESSON_OBSERVATION = gql`
  ${LESSON_OBSERVATION_FIELDS}
  mutation ShareLessonObservation($id: ID!) {
    shareLessonObservation(id: $id) {
      ...LessonObservationFields
    }
  }
`;

export const DELETE_LESSON_OBSERVATION = gql`
  mutation DeleteLessonObservation($id: ID!) {
    deleteLessonObservation(id: $id)
  }
`;

export const REPLY_TO_LESSON_OBSERVATION = gql`
  ${LESSON_OBSERVATION_FIELDS}
  mutation ReplyToLessonObservation($id: ID!, $text: String!) {
    replyToLessonObservation(id: $id, text: $text) {
      ...LessonObservationFields
    }
  }
`;

export type FollowUpStatus = 'OPEN' | 'DONE' | 'DROPPED';
export type FollowUpSource = 'GENERAL' | 'OBSERVATION' | 'TOPIC';

export interface QualityAction extends Record<string, unknown> {
  id: string;
  title: string;
  detail: string | null;
  ownerId: string | null;
  ownerName: string | null;
  createdByName: string | null;
  reviewDate: string | null;
  status: FollowUpStatus;
  overdue: boolean;
  outcome: string | null;
  closedAt: string | null;
  closedByName: string | null;
  sourceKind: FollowUpSource;
  sourceId: string | null;
  contextLabel: string | null;
  classSectionId: string | null;
  subjectId: string | null;
  topicId: string | null;
  mine: boolean;
  canEdit: boolean;
  canClose: boolean;
  canReopen: boolean;
  createdAt: string | null;
}

const QUALITY_ACTION_FIELDS = gql`
  fragment QualityActionFields on QualityAction {
    id
    title
    detail
    ownerId
    ownerName
    createdByName
    reviewDate
    status
    overdue
    outcome
    closedAt
    closedByName
    sourceKind
    sourceId
    contextLabel
    classSectionId
    subjectId
    topicId
    mine
    canEdit
    canClose
    canReopen
    createdAt
  }
`;

export const QUALITY_ACTIONS = gql`
  ${QUALITY_ACTION_FIELDS}
  query QualityActions(
    $status: [QualityActionStatus!]
    $mine: Boolean
    $sourceKind: QualityActionSource
    $sourceId: ID
  ) {
    qualityActions(status: $status, mine: $mine, sourceKind: $sourceKind, sourceId: $sourceId) {
      ...QualityActionFields
    }
  }
`;

export const SAVE_QUALITY_ACTION = gql`
  ${QUALITY_ACTION_FIELDS}
  mutation SaveQualityAction($input: QualityActionInput!) {
    saveQualityAction(input: $input) {
      ...QualityActionFields
    }
  }
`;

export const CLOSE_QUALITY_ACTION = gql`
  ${QUALITY_ACTION_FIELDS}
  mutation CloseQualityAction($id: ID!, $status: QualityActionStatus!, $outcome: String) {
    closeQualityAction(id: $id, status: $status, outcome: $outcome) {
      ...QualityActionFields
    }
  }
`;

export const REOPEN_QUALITY_ACTION = gql`
  ${QUALITY_ACTION_FIELDS}
  mutation ReopenQualityAction($id: ID!) {
    reopenQualityAction(id: $id) {
      ...QualityActionFields
    }
  }
`;

export interface QualityPerson {
  id: string;
  name: string;
  isTeacher: boolean;
}

export const TEACHING_QUALITY_PEOPLE = gql`
  query TeachingQualityPeople {
    teachingQualityPeople {
      id
      name
      isTeacher
    }
  }
`;
