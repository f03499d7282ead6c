/** The administrator's scheme-of-work operations: the review queue, weeks, approvals, revisions and conflicts. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { ConflictResolutionInput, ReviewWeek, SchemeSummary } from '../utils/schemeReview';
import type { SchemeOfWork } from '../utils/schemeOfWork';
import { SCHEME_OF_WORK_FIELDS, SCHEME_OF_WORK_WEEK_FIELDS } from './schemeOfWork';

const SCHEME_OF_WORK_SUMMARY_FIELDS = gql`
  fragment SchemeOfWorkSummaryFields on SchemeOfWork {
    id
    classGrade
    classGradeName
    displayName
    status
    totalWeeks
    completedWeeks
    openConflictCount
    allSignedOff
    updatedAt
    subject {
      id
      name
    }
    term {
      id
      name
    }
  }
`;

const SCHEME_OF_WORK_PAGE_INFO = gql`
  fragment SchemeOfWorkPageInfo on SchemeOfWorkPageResult {
    total
    page
    limit
    hasMore
  }
`;

const SCHEME_OF_WORK_WEEK_PAGE_INFO = gql`
  fragment SchemeOfWorkWeekPageInfo on SchemeOfWorkWeekPageResult {
    total
    page
    limit
    hasMore
  }
`;

export const GET_SCHEME_OF_WORKS: TypedDocumentNode<
  { schemeOfWorks: { items: SchemeSummary[] | null } | null },
  { input: { status: string; limit: number } }
> = gql`
  query GetSchemeOfWorks($input: SchemeOfWorkQueryInput!) {
    schemeOfWorks(input: $input) {
      ...SchemeOfWorkPageInfo
      items {
        ...SchemeOfWorkSummaryFields
      }
    }
  }
  ${SCHEME_OF_WORK_PAGE_INFO}
  ${SCHEME_OF_WORK_SUMMARY_FIELDS}
`;

type WeekPage = { schemeOfWorkWeeks: { items: ReviewWeek[] | null } | null };

/** A page of weeks under the operation name given: the same selection serves a scheme's weeks and the conflicts. */
const weekPage = (operation: 'GetSchemeOfWorkWeeks' | 'GetConflictWeeks') => gql`
  query ${operation}($input: SchemeOfWorkWeekQueryInput!) {
    schemeOfWorkWeeks(input: $input) {
      ...SchemeOfWorkWeekPageInfo
      items {
        ...SchemeOfWorkWeekFields
      }
    }
  }
  ${SCHEME_OF_WORK_WEEK_PAGE_INFO}
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;

export const GET_SCHEME_OF_WORK_WEEKS: TypedDocumentNode<WeekPage, { input: { schemeOfWork: string; limit: number } }> =
  weekPage('GetSchemeOfWorkWeeks');

export const GET_CONFLICT_WEEKS: TypedDocumentNode<WeekPage, { input: { syncStatus: string; limit: number } }> =
  weekPage('GetConflictWeeks');

export const APPROVE_SCHEME_OF_WORK: TypedDocumentNode<{ approveSchemeOfWork: SchemeOfWork | null }, { id: string }> =
  gql`
    mutation ApproveSchemeOfWork($id: ID!) {
      approveSchemeOfWork(id: $id) {
        ...SchemeOfWorkFields
      }
    }
    ${SCHEME_OF_WORK_FIELDS}
  `;

export interface BulkApproval {
  approved: Array<{ id: string; status: string; displayName?: string | null }>;
  failed: Array<{ id: string; reason: string }>;
}

export const APPROVE_SCHEMES_OF_WORK: TypedDocumentNode<
  { approveSchemesOfWork: Partial<BulkApproval> | null },
  { ids: string[] }
> = gql`
  mutation ApproveSchemesOfWork($ids: [ID!]!) {
    approveSchemesOfWork(ids: $ids) {
      approved {
        id
        status
        displayName
      }
      failed {
        id
        reason
      }
    }
  }
`;

export const REQUEST_SCHEME_OF_WORK_REVISION: TypedDocumentNode<
  { requestSchemeOfWorkRevision: SchemeOfWork | null },
  { input: { id: string; week: number; comment: string } }
> = gql`
  mutation RequestSchemeOfWorkRevision($input: RequestSchemeOfWorkRevisionInput!) {
    requestSchemeOfWorkRevision(input: $input) {
      ...SchemeOfWorkFields
    }
  }
  ${SCHEME_OF_WORK_FIELDS}
`;

export const RESOLVE_SCHEME_OF_WORK_WEEK_CONFLICT: TypedDocumentNode<
  { resolveSchemeOfWorkWeekConflict: ReviewWeek | null },
  { input: ConflictResolutionInput }
> = gql`
  mutation ResolveSchemeOfWorkWeekConflict($input: ResolveSchemeOfWorkWeekConflictInput!) {
    resolveSchemeOfWorkWeekConflict(input: $input) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;
