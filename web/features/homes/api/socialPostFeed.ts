import { gql, type TypedDocumentNode } from '@apollo/client';
import type { GetSocialPostFeedQuery, GetSocialPostFeedQueryVariables } from './socialPostFeed.generated';

export type SocialFeedItem = GetSocialPostFeedQuery['socialPostFeed']['items'][number];

export const GET_SOCIAL_POST_FEED: TypedDocumentNode<GetSocialPostFeedQuery, GetSocialPostFeedQueryVariables> = gql`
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
