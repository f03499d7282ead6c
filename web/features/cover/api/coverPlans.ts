import { gql } from '@apollo/client';

/** The one selection of a cover plan every plan operation reads. */
export const COVER_PLAN_FIELDS = gql`
  fragment CoverPlanFields on CoverPlan {
    id
    date
    weekday
    teacherId
    teacherName
    reason
    status
    acceptedAt
    acceptedByName
    lessons {
      key
      className
      period
      subjectName
      timeStart
      timeEnd
      proposedId
      proposedName
      chosenId
      chosenName
      note
      status
      options {
        id
        name
        lessonsToday
        coversThisWeek
        reasons
        overLimit
        limitReasons
      }
    }
    history {
      at
      action
      byName
      text
    }
  }
`;

export const COVER_PLAN_BY_ID = gql`
  query CoverPlanById($id: ID!) {
    coverPlanById(id: $id) {
      ...CoverPlanFields
    }
  }
  ${COVER_PLAN_FIELDS}
`;

export const PROPOSE_COVER_PLAN = gql`
  mutation ProposeCoverPlan($teacher: ID!, $date: String!) {
    proposeCoverPlan(teacher: $teacher, date: $date) {
      ...CoverPlanFields
    }
  }
  ${COVER_PLAN_FIELDS}
`;

export const SAVE_COVER_PLAN = gql`
  mutation SaveCoverPlan($id: ID!, $lessons: [CoverPlanChoiceInput!]!) {
    saveCoverPlan(id: $id, lessons: $lessons) {
      ...CoverPlanFields
    }
  }
  ${COVER_PLAN_FIELDS}
`;

export const ACCEPT_COVER_PLAN = gql`
  mutation AcceptCoverPlan($id: ID!, $lessons: [CoverPlanChoiceInput!]) {
    acceptCoverPlan(id: $id, lessons: $lessons) {
      ...CoverPlanFields
    }
  }
  ${COVER_PLAN_FIELDS}
`;

export const CANCEL_COVER_PLAN = gql`
  mutation CancelCoverPlan($id: ID!) {
    cancelCoverPlan(id: $id) {
      ...CoverPlanFields
    }
  }
  ${COVER_PLAN_FIELDS}
`;

/**
 * A choice for one lesson of a plan: no cover, a teacher, or no choice (teacher null); with the note
 * when it was edited. A lesson whose note alone was edited carries only its key and note.
 */
export interface CoverPlanChoice {
  key: string;
  noCover?: true;
  teacher?: string | null;
  note?: string;
}

export interface CoverPlanOption {
  id: string;
  name: string;
  lessonsToday?: number | null;
  coversThisWeek?: number | null;
  reasons?: string[] | null;
  overLimit?: boolean | null;
  limitReasons?: string[] | null;
}

export interface CoverPlanLesson {
  key: string;
  className?: string | null;
  period: number;
  subjectName?: string | null;
  timeStart?: string | null;
  timeEnd?: string | null;
  proposedId?: string | null;
  proposedName?: string | null;
  chosenId?: string | null;
  chosenName?: string | null;
  note?: string | null;
  status: string;
  options?: CoverPlanOption[] | null;
}

export interface CoverPlanHistoryLine {
  at: string;
  action: string;
  byName?: string | null;
  text?: string | null;
}

export interface CoverPlan {
  id: string;
  date: string;
  weekday?: string | null;
  teacherId?: string | null;
  teacherName?: string | null;
  reason?: string | null;
  status: string;
  acceptedAt?: string | null;
  acceptedByName?: string | null;
  lessons: CoverPlanLesson[];
  history: CoverPlanHistoryLine[];
}
