/** The school's houses a meet can take part with, and adding one. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SchoolHouse } from './sportsTypes';

export const GET_SPORTS_SCHOOL_HOUSES: TypedDocumentNode<{ sportsSchoolHouses: SchoolHouse[] }> = gql`
  query GetSportsSchoolHouses {
    sportsSchoolHouses {
      id
      name
      color
      motto
    }
  }
`;

export const CREATE_SCHOOL_HOUSE: TypedDocumentNode<
  { createSchoolHouse: { id: string } },
  { schoolId: string; input: { name: string; color: string; motto?: string } }
> = gql`
  mutation CreateSchoolHouse($schoolId: ID!, $input: SchoolHouseInput!) {
    createSchoolHouse(schoolId: $schoolId, input: $input) {
      id
    }
  }
`;
