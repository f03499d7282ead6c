/** Setting a meet up: creating, changing, publishing and deleting it. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SportsMeetInput } from './sportsTypes';

export const CREATE_SPORTS_MEET: TypedDocumentNode<{ createSportsMeet: { id: string } }, { input: SportsMeetInput }> =
  gql`
    mutation CreateSportsMeet($input: SportsMeetInput!) {
      createSportsMeet(input: $input) {
        id
      }
    }
  `;

export const UPDATE_SPORTS_MEET: TypedDocumentNode<
  { updateSportsMeet: { id: string } },
  { id: string; input: SportsMeetInput }
> = gql`
  mutation UpdateSportsMeet($id: ID!, $input: SportsMeetInput!) {
    updateSportsMeet(id: $id, input: $input) {
      id
    }
  }
`;

export const PUBLISH_SPORTS_MEET: TypedDocumentNode<
  { publishSportsMeet: { id: string; isPublished: boolean } },
  { id: string; published: boolean }
> = gql`
  mutation PublishSportsMeet($id: ID!, $published: Boolean!) {
    publishSportsMeet(id: $id, published: $published) {
      id
      isPublished
    }
  }
`;

export const DELETE_SPORTS_MEET: TypedDocumentNode<{ deleteSportsMeet: boolean }, { id: string }> = gql`
  mutation DeleteSportsMeet($id: ID!) {
    deleteSportsMeet(id: $id)
  }
`;
