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

/** A choice for one lesson of a plan: no cover, a teacher, or no choice (teacher null). */
export type CoverPlanChoice = { key: string; note?: string } & ({ noCover: true } | { teacher: string | null });
