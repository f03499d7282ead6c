import { gql } from '@apollo/client';

const ANNOUNCEMENT_FIELDS = gql`
  fragment AnnouncementFields on Announcement {
    id
    school {
      id
    }
    title
    message
    priority
    expiresAt
    isActive
    createdAt
    updatedAt
  }
`;

export const CREATE_ANNOUNCEMENT = gql`
  mutation CreateAnnouncement($input: CreateAnnouncementInput!) {
    createAnnouncement(input: $input) {
      ...AnnouncementFields
    }
  }
  ${ANNOUNCEMENT_FIELDS}
`;

export const UPDATE_ANNOUNCEMENT = gql`
  mutation UpdateAnnouncement($input: UpdateAnnouncementInput!) {
    updateAnnouncement(input: $input) {
      ...AnnouncementFields
    }
  }
  ${ANNOUNCEMENT_FIELDS}
`;

export const DELETE_ANNOUNCEMENT = gql`
  mutation DeleteAnnouncement($id: ID!) {
    deleteAnnouncement(id: $id) {
      success
      message
      id
    }
  }
`;

export interface AnnouncementAnswers {
  createAnnouncement?: (Record<string, unknown> & { school?: { id: string } | null }) | null;
  updateAnnouncement?: (Record<string, unknown> & { school?: { id: string } | null }) | null;
}
