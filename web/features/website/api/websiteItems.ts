/** Which of the school's own records the public website shows. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export type WebsiteItemKind = 'FACILITY' | 'EVENT' | 'ANNOUNCEMENT' | 'POLICY';

export interface WebsiteItem {
  id: string;
  kind: WebsiteItemKind;
  title: string;
  subtitle?: string | null;
  image?: string | null;
  date?: string | null;
  isPublic: boolean;
}

export const GET_WEBSITE_ITEMS: TypedDocumentNode<{ websiteItems: WebsiteItem[] }, { kind: WebsiteItemKind }> = gql`
  query GetWebsiteItems($kind: WebsiteItemKind!) {
    websiteItems(kind: $kind) {
      id
      kind
      title
      subtitle
      image
      date
      isPublic
    }
  }
`;

export const SET_WEBSITE_VISIBILITY: TypedDocumentNode<
  { setWebsiteVisibility: boolean },
  { kind: WebsiteItemKind; id: string; isPublic: boolean }
> = gql`
  mutation SetWebsiteVisibility($kind: WebsiteItemKind!, $id: ID!, $isPublic: Boolean!) {
    setWebsiteVisibility(kind: $kind, id: $id, isPublic: $isPublic)
  }
`;
