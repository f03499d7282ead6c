/** The applications and messages visitors send through the public website's forms. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export type SubmissionType = 'ADMISSION' | 'CONTACT';
export type SubmissionStatus = 'NEW' | 'CONTACTED' | 'ADMITTED' | 'DECLINED' | 'ARCHIVED';

export interface SiteSubmission {
  id: string;
  type: SubmissionType;
  name?: string | null;
  email?: string | null;
  phone?: string | null;
  subject?: string | null;
  message?: string | null;
  childFirstName?: string | null;
  childLastName?: string | null;
  childDob?: string | null;
  childSex?: string | null;
  classSought?: string | null;
  previousSchool?: string | null;
  status: SubmissionStatus;
  staffNote?: string | null;
  createdAt: string;
}

export interface SiteSubmissionPage {
  total: number;
  newCount: number;
  page: number;
  hasMore: boolean;
  items: SiteSubmission[];
}

export interface SubmissionFilters {
  type: SubmissionType | null;
  status: SubmissionStatus | null;
  page: number;
  limit: number;
}

export const GET_SCHOOL_SITE_SUBMISSIONS: TypedDocumentNode<
  { schoolSiteSubmissions: SiteSubmissionPage },
  SubmissionFilters
> = gql`
  query GetSchoolSiteSubmissions(
    $type: SchoolSiteSubmissionType
    $status: SchoolSiteSubmissionStatus
    $page: Int
    $limit: Int
  ) {
    schoolSiteSubmissions(type: $type, status: $status, page: $page, limit: $limit) {
      total
      newCount
      page
      hasMore
      items {
        id
        type
        name
        email
        phone
        subject
        message
        childFirstName
        childLastName
        childDob
        childSex
        classSought
        previousSchool
        status
        staffNote
        createdAt
      }
    }
  }
`;

/** Sent with either `status` or `staffNote`; what is left out stays as it was. */
export const UPDATE_SCHOOL_SITE_SUBMISSION: TypedDocumentNode<
  { updateSchoolSiteSubmission: Pick<SiteSubmission, 'id' | 'status' | 'staffNote'> },
  { id: string; status?: SubmissionStatus; staffNote?: string }
> = gql`
  mutation UpdateSchoolSiteSubmission($id: ID!, $status: SchoolSiteSubmissionStatus, $staffNote: String) {
    updateSchoolSiteSubmission(id: $id, status: $status, staffNote: $staffNote) {
      id
      status
      staffNote
    }
  }
`;
