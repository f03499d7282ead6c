import { gql } from '@apollo/client';

// These three operations are named in lower camel case, as the school server has always named them.
const EVENT_FIELDS = gql`
  fragment SchoolEventFields on Event {
    id
    title
    description
    location
    type
    category
    audience
    color
    importance
    image
    startDate
    endDate
    startTime
    endTime
    isRecurring
    recurrenceRule
    term {
      id
      name
    }
    ref
    createdBy
    updatedBy
    createdAt
    updatedAt
  }
`;

export const CREATE_EVENT = gql`
  mutation createEvent($input: CreateEventInput!) {
    createEvent(input: $input) {
      ...SchoolEventFields
    }
  }
  ${EVENT_FIELDS}
`;

export const UPDATE_EVENT = gql`
  mutation updateEvent($input: UpdateEventInput!) {
    updateEvent(input: $input) {
      ...SchoolEventFields
    }
  }
  ${EVENT_FIELDS}
`;

export const DELETE_EVENT = gql`
  mutation deleteEvent($id: ID!) {
    deleteEvent(id: $id) {
      success
      message
      id
    }
  }
`;

export interface EventAnswers {
  createEvent?: Record<string, unknown> | null;
  updateEvent?: Record<string, unknown> | null;
}
