/** The staff who may run meets. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface SportsOfficial {
  id: string;
  firstName: string;
  lastName: string;
  staffType: string;
  isOfficial: boolean;
  onDuty: boolean;
}

export const GET_SPORTS_OFFICIALS: TypedDocumentNode<{ sportsOfficials: SportsOfficial[] }> = gql`
  query GetSportsOfficials {
    sportsOfficials {
      id
      firstName
      lastName
      staffType
      isOfficial
      onDuty
    }
  }
`;

export const SET_SPORTS_OFFICIAL: TypedDocumentNode<
  { setSportsOfficial: { id: string; isOfficial: boolean; onDuty: boolean } },
  { staffId: string; enabled: boolean }
> = gql`
  mutation SetSportsOfficial($staffId: ID!, $enabled: Boolean!) {
    setSportsOfficial(staffId: $staffId, enabled: $enabled) {
      id
      isOfficial
      onDuty
    }
  }
`;
