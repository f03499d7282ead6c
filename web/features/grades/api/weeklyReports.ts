import { gql, type TypedDocumentNode } from '@apollo/client';
import { WEEKLY_REPORT_SELECTION, WEEKLY_REPORT_SUMMARY_SELECTION } from '@qen/contract';
import type { WeeklyReport } from '../utils/weeklyReport';

/** Every field of a weekly report; the selection is shared with the stand-in. */
export const WEEKLY_REPORT_FIELDS = gql(`fragment WeeklyReportFields on WeeklyReport { ${WEEKLY_REPORT_SELECTION} }`);

/** What a list row reads of a report. */
export const WEEKLY_REPORT_SUMMARY_FIELDS = gql(
  `fragment WeeklyReportSummaryFields on WeeklyReport { ${WEEKLY_REPORT_SUMMARY_SELECTION} }`,
);

export interface WeeklyReportQueryInput {
  class?: string;
  term?: string;
  weekStart?: string;
  limit?: number;
  page?: number;
}

interface ReportPage {
  items: WeeklyReport[];
  total: number;
  page: number;
  limit: number;
  hasMore: boolean;
}

export const GET_CLASS_WEEKLY_REPORTS: TypedDocumentNode<
  { classWeeklyReports: ReportPage | null },
  { input: WeeklyReportQueryInput }
> = gql`
  query GetClassWeeklyReports($input: WeeklyReportQueryInput!) {
    classWeeklyReports(input: $input) {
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

export const CREATE_WEEKLY_REPORT: TypedDocumentNode<
  { createWeeklyReport: WeeklyReport | null },
  { input: Record<string, unknown> }
> = gql`
  mutation CreateWeeklyReport($input: CreateWeeklyReportInput!) {
    createWeeklyReport(input: $input) {
      ...WeeklyReportFields
    }
  }
  ${WEEKLY_REPORT_FIELDS}
`;

export const UPDATE_WEEKLY_REPORT: TypedDocumentNode<
  { updateWeeklyReport: WeeklyReport | null },
  { input: Record<string, unknown> }
> = gql`
  mutation UpdateWeeklyReport($input: UpdateWeeklyReportInput!) {
    updateWeeklyReport(input: $input) {
      ...WeeklyReportFields
    }
  }
  ${WEEKLY_REPORT_FIELDS}
`;

export const DELETE_WEEKLY_REPORT: TypedDocumentNode<
  { deleteWeeklyReport: { success: boolean; message: string | null } | null },
  { id: string }
> = gql`
  mutation DeleteWeeklyReport($id: ID!) {
    deleteWeeklyReport(id: $id) {
      success
      message
    }
  }
`;

export interface GeneratorResult {
  success?: boolean;
  generated?: number;
  skipped?: number;
  failed?: number;
  errors?: Array<{ error: string }>;
  message?: string | null;
}

export const AUTO_GENERATE_CLASS_WEEKLY_REPORTS: TypedDocumentNode<
  { autoGenerateClassWeeklyReports: GeneratorResult | null },
  { input: Record<string, unknown> }
> = gql`
  mutation AutoGenerateClassWeeklyReports($input: AutoGenerateClassInput!) {
    autoGenerateClassWeeklyReports(input: $input) {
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

export const AUTO_GENERATE_STUDENT_WEEKLY_REPORT: TypedDocumentNode<
  { autoGenerateStudentWeeklyReport: WeeklyReport | null },
  { input: Record<string, unknown> }
> = gql`
  mutation AutoGenerateStudentWeeklyReport($input: AutoGenerateStudentInput!) {
    autoGenerateStudentWeeklyReport(input: $input) {
      ...WeeklyReportFields
    }
  }
  ${WEEKLY_REPORT_FIELDS}
`;
