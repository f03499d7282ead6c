/** The school's own Fact or Fiction statements. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { factInputOf } from '../utils/rewardsFormat';

export interface SchoolFact {
  id: string;
  statement: string;
  isTrue: boolean;
  explanation: string;
  level: number | null;
  isPublished: boolean;
  isPublic: boolean | null;
  createdAt: string | null;
}

type SchoolFactInput = ReturnType<typeof factInputOf>;

const SCHOOL_FACT_FIELDS = gql`
  fragment SchoolFactFields on SchoolFact {
    id
    statement
    isTrue
    explanation
    level
    isPublished
    isPublic
    createdAt
  }
`;

export const GET_SCHOOL_FACTS: TypedDocumentNode<{ schoolFacts: SchoolFact[] }, { schoolId: string }> = gql`
  query GetSchoolFacts($schoolId: ID!) {
    schoolFacts(schoolId: $schoolId) {
      ...SchoolFactFields
    }
  }
  ${SCHOOL_FACT_FIELDS}
`;

export const CREATE_SCHOOL_FACT: TypedDocumentNode<
  { createSchoolFact: SchoolFact },
  { schoolId: string; input: SchoolFactInput }
> = gql`
  mutation CreateSchoolFact($schoolId: ID!, $input: SchoolFactInput!) {
    createSchoolFact(schoolId: $schoolId, input: $input) {
      ...SchoolFactFields
    }
  }
  ${SCHOOL_FACT_FIELDS}
`;

export const UPDATE_SCHOOL_FACT: TypedDocumentNode<
  { updateSchoolFact: SchoolFact },
  { schoolId: string; id: string; input: SchoolFactInput }
> = gql`
  mutation UpdateSchoolFact($schoolId: ID!, $id: ID!, $input: SchoolFactInput!) {
    updateSchoolFact(schoolId: $schoolId, id: $id, input: $input) {
      ...SchoolFactFields
    }
  }
  ${SCHOOL_FACT_FIELDS}
`;

export const SET_SCHOOL_FACT_PUBLISHED: TypedDocumentNode<
  { setSchoolFactPublished: SchoolFact },
  { schoolId: string; id: string; isPublished: boolean; isPublic?: boolean }
> = gql`
  mutation SetSchoolFactPublished($schoolId: ID!, $id: ID!, $isPublished: Boolean!, $isPublic: Boolean) {
    setSchoolFactPublished(schoolId: $schoolId, id: $id, isPublished: $isPublished, isPublic: $isPublic) {
      ...SchoolFactFields
    }
  }
  ${SCHOOL_FACT_FIELDS}
`;

export const DELETE_SCHOOL_FACT: TypedDocumentNode<{ deleteSchoolFact: boolean }, { schoolId: string; id: string }> =
  gql`
    mutation DeleteSchoolFact($schoolId: ID!, $id: ID!) {
      deleteSchoolFact(schoolId: $schoolId, id: $id)
    }
  `;
