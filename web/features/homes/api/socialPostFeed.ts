import { gql, type TypedDocumentNode } from '@apollo/client';

export interface SocialFeedItem {
  kind: string;
  tier: string | null;
  event: { id: string; title: string | null; image: string | null } | null;
  post: {
    id: string;
    title: string | null;
    coverImage: string | null;
    isBoosted: boolean | null;
    school: { id: string; name: string | null } | null;
  } | null;
}

export interface SocialFeedInput {
  school: string;
  tab: 'FOR_YOU';
  page: number;
  limit: number;
}

export const GET_SOCIAL_POST_FEED: TypedDocumentNode<
  { socialPostFeed: { items: SocialFeedItem[]; total: number; page: number; limit: number } },
  { input: SocialFeedInput }
> = gql`
  query GetSocialPostFeed($input: SocialPostFeedInput!) {
    socialPostFeed(input: $input) {
      items {
        kind
        tier
        event {
          id
          title
          image
        }
        post {
          id
          title
          coverImage
          isBoosted
          school {
            id
            name
          }
        }
      }
      total
      page
      limit
    }
  }
`;
