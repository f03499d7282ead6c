/** The school's social posts: the list, one post, and writing, publishing, deleting and photo updates. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface SocialPostUpdate {
  id: string;
  media: string;
  caption?: string | null;
  postedAt: string;
  statusAtPost: string;
}

export interface SocialVoteSession {
  id: string;
  title?: string | null;
  status?: string | null;
  duration?: { start?: string | null; end?: string | null } | null;
  nominees?: Array<{
    id?: string | null;
    nominee?: unknown;
    voteCount?: number | null;
    isDisqualified?: boolean | null;
  }> | null;
}

export interface SocialPost {
  id: string;
  title: string;
  description: string;
  type: string;
  customTypeLabel?: string | null;
  isPublic: boolean;
  isPublished: boolean;
  status: string;
  startDate: string;
  endDate?: string | null;
  startTime?: string | null;
  endTime?: string | null;
  location?: string | null;
  coverImage?: string | null;
  reactionCount: number;
  isBoosted: boolean;
  boostedAt?: string | null;
  boostExpiresAt?: string | null;
  updates: SocialPostUpdate[];
  voteSessions: SocialVoteSession[];
  school: { id: string; name?: string | null };
  createdAt: string;
  updatedAt: string;
  sportsMeet?: { id: string } | null;
}

export interface CreateSocialPostInput {
  school: string;
  title: string;
  description: string;
  type: string;
  customTypeLabel: string | null;
  isPublic: boolean;
  startDate: string;
  endDate: string | null;
  location: string | null;
  coverImage: string | null;
}

/** What an edit sends: the type and the start date stay as created. */
export type UpdateSocialPostInput = Omit<CreateSocialPostInput, 'school' | 'type' | 'startDate'> & { id: string };

const FIELDS = `
  id title description type customTypeLabel isPublic isPublished status startDate endDate startTime endTime
  location coverImage reactionCount isBoosted boostedAt boostExpiresAt
  updates { id media caption postedAt statusAtPost }
  voteSessions { id title status duration { start end } nominees { id nominee voteCount isDisqualified } }
  school { id name } createdAt updatedAt`;

export const GET_SOCIAL_POSTS: TypedDocumentNode<
  { socialPosts: { items: SocialPost[]; total: number; page: number; limit: number; hasMore: boolean } },
  { input: { school: string } }
> = gql`
  query GetSocialPosts($input: SocialPostQueryInput!) {
    socialPosts(input: $input) {
      items { ${FIELDS} }
      total page limit hasMore
    }
  }
`;

export const GET_SOCIAL_POST: TypedDocumentNode<{ socialPost: SocialPost | null }, { id: string }> = gql`
  query GetSocialPost($id: ID!) {
    socialPost(id: $id) {
      ${FIELDS}
      sportsMeet { id }
    }
  }
`;

export const CREATE_SOCIAL_POST: TypedDocumentNode<{ createSocialPost: SocialPost }, { input: CreateSocialPostInput }> =
  gql`
  mutation CreateSocialPost($input: CreateSocialPostInput!) {
    createSocialPost(input: $input) { ${FIELDS} }
  }
`;

export const UPDATE_SOCIAL_POST: TypedDocumentNode<{ updateSocialPost: SocialPost }, { input: UpdateSocialPostInput }> =
  gql`
  mutation UpdateSocialPost($input: UpdateSocialPostInput!) {
    updateSocialPost(input: $input) { ${FIELDS} }
  }
`;

export const PUBLISH_SOCIAL_POST: TypedDocumentNode<{ publishSocialPost: SocialPost }, { id: string }> = gql`
  mutation PublishSocialPost($id: ID!) {
    publishSocialPost(id: $id) { ${FIELDS} }
  }
`;

export const DELETE_SOCIAL_POST: TypedDocumentNode<
  { deleteSocialPost: { success: boolean; message?: string | null; id?: string | null } },
  { id: string }
> = gql`
  mutation DeleteSocialPost($id: ID!) {
    deleteSocialPost(id: $id) {
      success
      message
      id
    }
  }
`;

export const APPEND_SOCIAL_POST_UPDATE: TypedDocumentNode<
  { appendSocialPostUpdate: SocialPost },
  { input: { postId: string; media: string; caption: string | null } }
> = gql`
  mutation AppendSocialPostUpdate($input: AppendSocialPostUpdateInput!) {
    appendSocialPostUpdate(input: $input) { ${FIELDS} }
  }
`;
