/** The school's challenges and Double-XP events. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { challengeInputOf, xpEventInputOf } from '../utils/rewardsFormat';

export interface SchoolChallenge {
  id: string;
  title: string;
  description: string;
  metric: 'COUNT' | 'XP';
  action: string | null;
  target: number;
  reward: number;
  startDay: string;
  endDay: string;
  audience: { type: 'SCHOOL' | 'CLASS' | 'HOUSE'; classSections: string[]; houses: string[] };
  isPublished: boolean;
  completions: number;
  mode: 'INDIVIDUAL' | 'TEAM' | null;
  teamsCompleted: number;
  createdAt: string | null;
}

export interface XpEvent {
  id: string;
  title: string;
  multiplier: number;
  actions: string[];
  startDay: string;
  endDay: string;
  createdAt: string | null;
}

type ChallengeInput = ReturnType<typeof challengeInputOf>;
type XpEventInput = ReturnType<typeof xpEventInputOf>;

const SCHOOL_CHALLENGE_FIELDS = gql`
  fragment SchoolChallengeFields on SchoolChallenge {
    id
    title
    description
    metric
    action
    target
    reward
    startDay
    endDay
    audience {
      type
      classSections
      houses
    }
    isPublished
    completions
    mode
    teamsCompleted
    createdAt
  }
`;

const XP_EVENT_FIELDS = gql`
  fragment XpEventFields on XpEvent {
    id
    title
    multiplier
    actions
    startDay
    endDay
    createdAt
  }
`;

export const GET_SCHOOL_CHALLENGES: TypedDocumentNode<{ schoolChallenges: SchoolChallenge[] }, { schoolId: string }> =
  gql`
    query GetSchoolChallenges($schoolId: ID!) {
      schoolChallenges(schoolId: $schoolId) {
        ...SchoolChallengeFields
      }
    }
    ${SCHOOL_CHALLENGE_FIELDS}
  `;

export const CREATE_SCHOOL_CHALLENGE: TypedDocumentNode<
  { createSchoolChallenge: SchoolChallenge },
  { schoolId: string; input: ChallengeInput }
> = gql`
  mutation CreateSchoolChallenge($schoolId: ID!, $input: SchoolChallengeInput!) {
    createSchoolChallenge(schoolId: $schoolId, input: $input) {
      ...SchoolChallengeFields
    }
  }
  ${SCHOOL_CHALLENGE_FIELDS}
`;

export const UPDATE_SCHOOL_CHALLENGE: TypedDocumentNode<
  { updateSchoolChallenge: SchoolChallenge },
  { schoolId: string; id: string; input: ChallengeInput }
> = gql`
  mutation UpdateSchoolChallenge($schoolId: ID!, $id: ID!, $input: SchoolChallengeInput!) {
    updateSchoolChallenge(schoolId: $schoolId, id: $id, input: $input) {
      ...SchoolChallengeFields
    }
  }
  ${SCHOOL_CHALLENGE_FIELDS}
`;

export const DELETE_SCHOOL_CHALLENGE: TypedDocumentNode<
  { deleteSchoolChallenge: boolean },
  { schoolId: string; id: string }
> = gql`
  mutation DeleteSchoolChallenge($schoolId: ID!, $id: ID!) {
    deleteSchoolChallenge(schoolId: $schoolId, id: $id)
  }
`;

export const GET_XP_EVENTS: TypedDocumentNode<{ xpEvents: XpEvent[] }, { schoolId: string }> = gql`
  query GetXpEvents($schoolId: ID!) {
    xpEvents(schoolId: $schoolId) {
      ...XpEventFields
    }
  }
  ${XP_EVENT_FIELDS}
`;

export const CREATE_XP_EVENT: TypedDocumentNode<{ createXpEvent: XpEvent }, { schoolId: string; input: XpEventInput }> =
  gql`
    mutation CreateXpEvent($schoolId: ID!, $input: XpEventInput!) {
      createXpEvent(schoolId: $schoolId, input: $input) {
        ...XpEventFields
      }
    }
    ${XP_EVENT_FIELDS}
  `;

export const UPDATE_XP_EVENT: TypedDocumentNode<
  { updateXpEvent: XpEvent },
  { schoolId: string; id: string; input: XpEventInput }
> = gql`
  mutation UpdateXpEvent($schoolId: ID!, $id: ID!, $input: XpEventInput!) {
    updateXpEvent(schoolId: $schoolId, id: $id, input: $input) {
      ...XpEventFields
    }
  }
  ${XP_EVENT_FIELDS}
`;

export const DELETE_XP_EVENT: TypedDocumentNode<{ deleteXpEvent: boolean }, { schoolId: string; id: string }> = gql`
  mutation DeleteXpEvent($schoolId: ID!, $id: ID!) {
    deleteXpEvent(schoolId: $schoolId, id: $id)
  }
`;
