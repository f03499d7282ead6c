/** The school's houses, the House Cup standings of this term and the points given to a house. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface SchoolHouse {
  id: string;
  name: string;
  color: string | null;
  motto: string | null;
}

export type HouseStanding = {
  id: string;
  rank: number;
  name: string;
  memberCount: number;
  memberXp: number;
  housePoints: number;
  total: number;
};

export type HousePointEntry = {
  id: string;
  amount: number;
  reason: string;
  source: string;
  createdAt: string;
};

export interface SchoolHouseInput {
  name: string;
  color: string;
  motto: string;
}

export const GET_SCHOOL_HOUSES: TypedDocumentNode<
  { schoolHouses: SchoolHouse[]; houseStandings: HouseStanding[] },
  { schoolId: string }
> = gql`
  query GetSchoolHouses($schoolId: ID!) {
    schoolHouses(schoolId: $schoolId) {
      id
      name
      color
      motto
    }
    houseStandings(schoolId: $schoolId) {
      id
      rank
      name
      memberCount
      memberXp
      housePoints
      total
    }
  }
`;

export const GET_HOUSE_POINT_ENTRIES: TypedDocumentNode<
  { housePointEntries: HousePointEntry[] },
  { schoolId: string; houseId: string }
> = gql`
  query GetHousePointEntries($schoolId: ID!, $houseId: ID!) {
    housePointEntries(schoolId: $schoolId, houseId: $houseId) {
      id
      amount
      reason
      source
      createdAt
    }
  }
`;

export const CREATE_SCHOOL_HOUSE: TypedDocumentNode<
  { createSchoolHouse: { id: string } },
  { schoolId: string; input: SchoolHouseInput }
> = gql`
  mutation CreateSchoolHouse($schoolId: ID!, $input: SchoolHouseInput!) {
    createSchoolHouse(schoolId: $schoolId, input: $input) {
      id
    }
  }
`;

export const DELETE_SCHOOL_HOUSE: TypedDocumentNode<{ deleteSchoolHouse: boolean }, { schoolId: string; id: string }> =
  gql`
    mutation DeleteSchoolHouse($schoolId: ID!, $id: ID!) {
      deleteSchoolHouse(schoolId: $schoolId, id: $id)
    }
  `;

export const AWARD_HOUSE_POINTS: TypedDocumentNode<
  { awardHousePoints: { id: string } },
  { schoolId: string; houseId: string; amount: number; reason: string }
> = gql`
  mutation AwardHousePoints($schoolId: ID!, $houseId: ID!, $amount: Int!, $reason: String!) {
    awardHousePoints(schoolId: $schoolId, houseId: $houseId, amount: $amount, reason: $reason) {
      id
    }
  }
`;
