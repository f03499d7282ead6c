/** Filling and running a meet: events, athletes, entries, heats, lanes and results. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SchoolHouse } from './sportsTypes';

export interface SportsEventInput {
  name: string;
  category: string;
  gender: string;
  division: string;
  resultUnit: string;
  status: string;
  scheduledTime: string | null;
  maxParticipantsPerHouse: number;
  description: string;
}

export type SportsAthleteInput =
  | { studentId: string; houseId: string; gender: string }
  | { firstName: string; lastName: string; gender: string; houseId: string | null; guestSchool: string | null };

export interface SportsStudentOption {
  id: string;
  studentId?: string | null;
  firstName: string;
  lastName: string;
  gender?: string | null;
  classLabel?: string | null;
  alreadyAdded: boolean;
  house?: SchoolHouse | null;
}

export const CREATE_SPORTS_EVENT: TypedDocumentNode<
  { createSportsEvent: { id: string } },
  { meetId: string; input: SportsEventInput }
> = gql`
  mutation CreateSportsEvent($meetId: ID!, $input: SportsEventInput!) {
    createSportsEvent(meetId: $meetId, input: $input) {
      id
    }
  }
`;

export const UPDATE_SPORTS_EVENT: TypedDocumentNode<
  { updateSportsEvent: { id: string } },
  { id: string; input: SportsEventInput }
> = gql`
  mutation UpdateSportsEvent($id: ID!, $input: SportsEventInput!) {
    updateSportsEvent(id: $id, input: $input) {
      id
    }
  }
`;

export const DELETE_SPORTS_EVENT: TypedDocumentNode<{ deleteSportsEvent: boolean }, { id: string }> = gql`
  mutation DeleteSportsEvent($id: ID!) {
    deleteSportsEvent(id: $id)
  }
`;

export const SEARCH_SPORTS_STUDENTS: TypedDocumentNode<
  { sportsStudentOptions: SportsStudentOption[] },
  { meetId: string; search: string }
> = gql`
  query SearchSportsStudents($meetId: ID!, $search: String!) {
    sportsStudentOptions(meetId: $meetId, search: $search) {
      id
      studentId
      firstName
      lastName
      gender
      classLabel
      alreadyAdded
      house {
        id
        name
        color
        motto
      }
    }
  }
`;

export const ADD_SPORTS_ATHLETE: TypedDocumentNode<
  { addSportsAthlete: { id: string; name: string } },
  { meetId: string; input: SportsAthleteInput }
> = gql`
  mutation AddSportsAthlete($meetId: ID!, $input: SportsAthleteInput!) {
    addSportsAthlete(meetId: $meetId, input: $input) {
      id
      name
    }
  }
`;

export const REMOVE_SPORTS_ATHLETE: TypedDocumentNode<{ removeSportsAthlete: boolean }, { id: string }> = gql`
  mutation RemoveSportsAthlete($id: ID!) {
    removeSportsAthlete(id: $id)
  }
`;

export const ADD_SPORTS_ENTRY: TypedDocumentNode<
  { addSportsEntry: { id: string } },
  { eventId: string; athleteId: string }
> = gql`
  mutation AddSportsEntry($eventId: ID!, $athleteId: ID!) {
    addSportsEntry(eventId: $eventId, athleteId: $athleteId) {
      id
    }
  }
`;

export const REMOVE_SPORTS_ENTRY: TypedDocumentNode<{ removeSportsEntry: { id: string } }, { id: string }> = gql`
  mutation RemoveSportsEntry($id: ID!) {
    removeSportsEntry(id: $id) {
      id
    }
  }
`;

export const CREATE_SPORTS_HEAT: TypedDocumentNode<
  { createSportsHeat: { id: string } },
  { eventId: string; input: { name: string } }
> = gql`
  mutation CreateSportsHeat($eventId: ID!, $input: SportsHeatInput!) {
    createSportsHeat(eventId: $eventId, input: $input) {
      id
    }
  }
`;

export const UPDATE_SPORTS_HEAT: TypedDocumentNode<
  { updateSportsHeat: { id: string } },
  { id: string; input: { status: string } }
> = gql`
  mutation UpdateSportsHeat($id: ID!, $input: SportsHeatInput!) {
    updateSportsHeat(id: $id, input: $input) {
      id
    }
  }
`;

export const DELETE_SPORTS_HEAT: TypedDocumentNode<{ deleteSportsHeat: { id: string } }, { id: string }> = gql`
  mutation DeleteSportsHeat($id: ID!) {
    deleteSportsHeat(id: $id) {
      id
    }
  }
`;

export const SET_SPORTS_EVENT_LANES: TypedDocumentNode<
  { setSportsEventLanes: { id: string } },
  { eventId: string; entries: Array<{ entryId: string; heatId: string | null; lane: number | null }> }
> = gql`
  mutation SetSportsEventLanes($eventId: ID!, $entries: [SportsLaneInput!]!) {
    setSportsEventLanes(eventId: $eventId, entries: $entries) {
      id
    }
  }
`;

export const SAVE_SPORTS_EVENT_RESULTS: TypedDocumentNode<
  { saveSportsEventResults: { id: string; status: string } },
  { eventId: string; results: Array<{ entryId: string; position: number; value: number | null }> }
> = gql`
  mutation SaveSportsEventResults($eventId: ID!, $results: [SportsResultInput!]!) {
    saveSportsEventResults(eventId: $eventId, results: $results) {
      id
      status
    }
  }
`;
