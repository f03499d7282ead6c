import { gql, type TypedDocumentNode } from '@apollo/client';
import type { WeeklyReport } from '../utils/weeklyReport';
import { WEEKLY_REPORT_SUMMARY_FIELDS, type GeneratorResult } from './weeklyReports';

/** The administrator's fetch of the school's reports: the list's filters ride in `input`. */
export const GET_SCHOOL_WEEKLY_REPORTS: TypedDocumentNode<
  { weeklyReports: { items: WeeklyReport[]; total: number; page: number; limit: number; hasMore: boolean } | null },
  { input: Record<string, unknown> }
> = gql`
  query GetWeeklyReports($input: WeeklyReportQueryInput!) {
    weeklyReports(input: $input) {
      total
      page
      limit
      hasMore
      items {
        ...WeeklyReportSummaryFields
      }
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

type One<K extends string> = { [key in K]: WeeklyReport | null };
type Many<K extends string> = { [key in K]: WeeklyReport[] | null };

export const REVIEW_WEEKLY_REPORT: TypedDocumentNode<
  One<'reviewWeeklyReport'>,
  { id: string; reviewerId: string; reviewerModel: string }
> = gql`
  mutation ReviewWeeklyReport($id: ID!, $reviewerId: ID!, $reviewerModel: String!) {
    reviewWeeklyReport(id: $id, reviewerId: $reviewerId, reviewerModel: $reviewerModel) {
      ...WeeklyReportSummaryFields
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

export const ACKNOWLEDGE_WEEKLY_REPORT: TypedDocumentNode<
  One<'acknowledgeWeeklyReport'>,
  { id: string; acknowledgerId: string; acknowledgerModel: string }
> = gql`
  mutation AcknowledgeWeeklyReport($id: ID!, $acknowledgerId: ID!, $acknowledgerModel: String!) {
    acknowledgeWeeklyReport(id: $id, acknowledgerId: $acknowledgerId, acknowledgerModel: $acknowledgerModel) {
      ...WeeklyReportSummaryFields
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

export const SEND_WEEKLY_REPORT: TypedDocumentNode<One<'sendWeeklyReport'>, { id: string }> = gql`
  mutation SendWeeklyReport($id: ID!) {
    sendWeeklyReport(id: $id) {
      ...WeeklyReportSummaryFields
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

export const BULK_REVIEW_WEEKLY_REPORTS: TypedDocumentNode<
  Many<'bulkReviewWeeklyReports'>,
  { ids: string[]; reviewerId: string; reviewerModel: string }
> = gql`
  mutation BulkReviewWeeklyReports($ids: [ID!]!, $reviewerId: ID!, $reviewerModel: String!) {
    bulkReviewWeeklyReports(ids: $ids, reviewerId: $reviewerId, reviewerModel: $reviewerModel) {
      ...WeeklyReportSummaryFields
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

export const BULK_ACKNOWLEDGE_WEEKLY_REPORTS: TypedDocumentNode<
  Many<'bulkAcknowledgeWeeklyReports'>,
  { ids: string[]; acknowledgerId: string; acknowledgerModel: string }
> = gql`
  mutation BulkAcknowledgeWeeklyReports($ids: [ID!]!, $acknowledgerId: ID!, $acknowledgerModel: String!) {
    bulkAcknowledgeWeeklyReports(ids: $ids, acknowledgerId: $acknowledgerId, acknowledgerModel: $acknowledgerModel) {
      ...WeeklyReportSummaryFields
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

export const BULK_SEND_WEEKLY_REPORTS: TypedDocumentNode<Many<'bulkSendWeeklyReports'>, { ids: string[] }> = gql`
  mutation BulkSendWeeklyReports($ids: [ID!]!) {
    bulkSendWeeklyReports(ids: $ids) {
      ...WeeklyReportSummaryFields
    }
  }
  ${WEEKLY_REPORT_SUMMARY_FIELDS}
`;

export const AUTO_GENERATE_SCHOOL_WEEKLY_REPORTS: TypedDocumentNode<
  { autoGenerateSchoolWeeklyReports: GeneratorResult | null },
  { input: { schoolId: string; termId: string; referenceDate: string; force: boolean } }
> = gql`
  mutation AutoGenerateSchoolWeeklyReports($input: AutoGenerateSchoolInput!) {
    autoGenerateSchoolWeeklyReports(input: $input) {
      success
      generated
      skipped
      failed
      errors {
        error
      }
      message
    }
  }
`;
