/** House awards of a meet: the admin adds, opens or closes, re-audiences and deletes them. */
import { gql, type TypedDocumentNode } from '@apollo/client';

/** A new award carries name, description and audience; an update only the key being changed. */
export type SportsVoteCategoryInput =
  { name: string; description: string; whoCanVote: string } | { isOpen: boolean } | { whoCanVote: string };

export const CREATE_SPORTS_VOTE_CATEGORY: TypedDocumentNode<
  { createSportsVoteCategory: { id: string } },
  { meetId: string; input: SportsVoteCategoryInput }
> = gql`
  mutation CreateSportsVoteCategory($meetId: ID!, $input: SportsVoteCategoryInput!) {
    createSportsVoteCategory(meetId: $meetId, input: $input) {
      id
    }
  }
`;

export const UPDATE_SPORTS_VOTE_CATEGORY: TypedDocumentNode<
  { updateSportsVoteCategory: { id: string } },
  { id: string; input: SportsVoteCategoryInput }
> = gql`
  mutation UpdateSportsVoteCategory($id: ID!, $input: SportsVoteCategoryInput!) {
    updateSportsVoteCategory(id: $id, input: $input) {
      id
    }
  }
`;

export const DELETE_SPORTS_VOTE_CATEGORY: TypedDocumentNode<{ deleteSportsVoteCategory: boolean }, { id: string }> =
  gql`
    mutation DeleteSportsVoteCategory($id: ID!) {
      deleteSportsVoteCategory(id: $id)
    }
  `;
