/** The school's social posts: the list, one post, and writing, publishing, deleting and photo updates. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  AppendSocialPostUpdateMutation,
  AppendSocialPostUpdateMutationVariables,
  CreateSocialPostMutation,
  CreateSocialPostMutationVariables,
  DeleteSocialPostMutation,
  DeleteSocialPostMutationVariables,
  GetSocialPostQuery,
  GetSocialPostQueryVariables,
  GetSocialPostsQuery,
  GetSocialPostsQueryVariables,
  PublishSocialPostMutation,
  PublishSocialPostMutationVariables,
  UpdateSocialPostMutation,
  UpdateSocialPostMutationVariables,
} from './socialPosts.generated';

/** A post as the list and the writing operations answer it; the one-post read adds its sports meet. */
export type SocialPost = GetSocialPostsQuery['socialPosts']['items'][number] &
  Partial<Pick<NonNullable<GetSocialPostQuery['socialPost']>, 'sportsMeet'>>;
export type SocialPostUpdate = SocialPost['updates'][number];
export type SocialVoteSession = SocialPost['voteSessions'][number];

const FIELDS = `
  id title description type customTypeLabel isPublic isPublished status startDate endDate startTime endTime
  location coverImage reactionCount isBoosted boostedAt boostExpiresAt
  updates { id media caption postedAt statusAtPost }
  voteSessions { id title status duration { start end } nominees { id nominee voteCount isDisqualified } }
  school { id name } createdAt updatedAt`;

export const GET_SOCIAL_POSTS: TypedDocumentNode<GetSocialPostsQuery, GetSocialPostsQueryVariables> = gql`
  query GetSocialPosts($input: SocialPostQueryInput!) {
    socialPosts(input: $input) {
      items { ${FIELDS} }
      total page limit hasMore
    }
  }
`;

export const GET_SOCIAL_POST: TypedDocumentNode<GetSocialPostQuery, GetSocialPostQueryVariables> = gql`
  query GetSocialPost($id: ID!) {
    socialPost(id: $id) {
      ${FIELDS}
      sportsMeet { id }
    }
  }
`;

export const CREATE_SOCIAL_POST: TypedDocumentNode<CreateSocialPostMutation, CreateSocialPostMutationVariables> = gql`
  mutation CreateSocialPost($input: CreateSocialPostInput!) {
    createSocialPost(input: $input) { ${FIELDS} }
  }
`;

export const UPDATE_SOCIAL_POST: TypedDocumentNode<UpdateSocialPostMutation, UpdateSocialPostMutationVariables> = gql`
  mutation UpdateSocialPost($input: UpdateSocialPostInput!) {
    updateSocialPost(input: $input) { ${FIELDS} }
  }
`;

export const PUBLISH_SOCIAL_POST: TypedDocumentNode<PublishSocialPostMutation, PublishSocialPostMutationVariables> =
  gql`
  mutation PublishSocialPost($id: ID!) {
    publishSocialPost(id: $id) { ${FIELDS} }
  }
`;

export const DELETE_SOCIAL_POST: TypedDocumentNode<DeleteSocialPostMutation, DeleteSocialPostMutationVariables> = gql`
  mutation DeleteSocialPost($id: ID!) {
    deleteSocialPost(id: $id) {
      success
      message
      id
    }
  }
`;

export const APPEND_SOCIAL_POST_UPDATE: TypedDocumentNode<
  AppendSocialPostUpdateMutation,
  AppendSocialPostUpdateMutationVariables
> = gql`
  mutation AppendSocialPostUpdate($input: AppendSocialPostUpdateInput!) {
    appendSocialPostUpdate(input: $input) { ${FIELDS} }
  }
`;
