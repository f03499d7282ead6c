import { gql, type TypedDocumentNode } from '@apollo/client';
import { TERMINAL_REPORT_SELECTION } from '@qen/contract';
import type { NotEnteredItem, TerminalReportData } from '../utils/terminalReport';

/** Every field of a terminal report the screens read; the selection is shared with the stand-in. */
export const TERMINAL_REPORT_FIELDS = gql(
  `fragment TerminalReportFields on TerminalReport { ${TERMINAL_REPORT_SELECTION} }`,
);

export interface TerminalReportQueryInput {
  id?: string;
  student?: string;
  school?: string;
  class?: string;
  term?: string;
  limit?: number;
}

export const GET_TERMINAL_REPORT: TypedDocumentNode<
  { terminalReport: TerminalReportData | null },
  { input: TerminalReportQueryInput }
> = gql`
  query GetTerminalReport($input: TerminalReportQueryInput!) {
    terminalReport(input: $input) {
      ...TerminalReportFields
    }
  }
  ${TERMINAL_REPORT_FIELDS}
`;

export const GET_TERMINAL_REPORTS: TypedDocumentNode<
  { terminalReports: { items: TerminalReportData[]; total: number; hasMore: boolean } },
  { input: TerminalReportQueryInput }
> = gql`
  query GetTerminalReports($input: TerminalReportQueryInput!) {
    terminalReports(input: $input) {
      items {
        ...TerminalReportFields
      }
      total
      hasMore
    }
  }
  ${TERMINAL_REPORT_FIELDS}
`;

export interface TerminalReportRow {
  id: string;
  status: string | null;
  overallAverage: number | null;
  position: number | null;
  student: { id: string; firstName: string | null; lastName: string | null; studentId: string | null } | null;
}

export const TERMINAL_REPORT_ROWS: TypedDocumentNode<
  { terminalReports: { items: TerminalReportRow[] } },
  { input: TerminalReportQueryInput }
> = gql`
  query TerminalReportRows($input: TerminalReportQueryInput!) {
    terminalReports(input: $input) {
      items {
        id
        status
        overallAverage
        position
        student {
          id
          firstName
          lastName
          studentId
        }
      }
    }
  }
`;

export const TERMINAL_REPORTS_NOT_ENTERED: TypedDocumentNode<
  { terminalReportsNotEntered: Array<{ report: string; items: NotEnteredItem[] }> },
  { ids: string[] }
> = gql`
  query TerminalReportsNotEntered($ids: [ID!]!) {
    terminalReportsNotEntered(ids: $ids) {
      report
      items {
        subjectName
        cassName
        pending
      }
    }
  }
`;

export interface ReportTermChoice {
  id: string;
  name: string | null;
  sessionLabel: string | null;
  isCurrent: boolean;
}

export const REPORT_TERMS: TypedDocumentNode<
  { schoolCalendar: { terms: ReportTermChoice[] } | null },
  { schoolId: string }
> = gql`
  query ReportTerms($schoolId: ID!) {
    schoolCalendar(schoolId: $schoolId) {
      terms {
        id
        name
        sessionLabel
        isCurrent
      }
    }
  }
`;

type StatusStep<K extends string> = { [key in K]: { id: string; status: string } & Record<string, unknown> };

export const SUBMIT_TERMINAL_REPORT: TypedDocumentNode<StatusStep<'submitTerminalReport'>, { id: string }> = gql`
  mutation SubmitTerminalReport($id: ID!) {
    submitTerminalReport(id: $id) {
      id
      status
      submittedAt
    }
  }
`;

export const REVIEW_TERMINAL_REPORT: TypedDocumentNode<
  StatusStep<'reviewTerminalReport'>,
  { id: string; overrideReason?: string | null }
> = gql`
  mutation ReviewTerminalReport($id: ID!, $overrideReason: String) {
    reviewTerminalReport(id: $id, overrideReason: $overrideReason) {
      id
      status
      reviewedAt
    }
  }
`;

export const ACKNOWLEDGE_TERMINAL_REPORT: TypedDocumentNode<
  StatusStep<'acknowledgeTerminalReport'>,
  { id: string }
> = gql`
  mutation AcknowledgeTerminalReport($id: ID!) {
    acknowledgeTerminalReport(id: $id) {
      id
      status
      acknowledgedAt
    }
  }
`;

export interface ReportPdfFile {
  base64: string;
  filename: string;
}

export const GENERATE_TERMINAL_REPORT_PDF: TypedDocumentNode<
  { generateTerminalReportPdf: ReportPdfFile | null },
  { id: string }
> = gql`
  mutation GenerateTerminalReportPdf($id: ID!) {
    generateTerminalReportPdf(id: $id) {
      base64
      filename
    }
  }
`;

/** The same server operation under the staff desk's own document name. */
export const TERMINAL_REPORT_PDF: TypedDocumentNode<
  { generateTerminalReportPdf: ReportPdfFile | null },
  { id: string }
> = gql`
  mutation TerminalReportPdf($id: ID!) {
    generateTerminalReportPdf(id: $id) {
      base64
      filename
    }
  }
`;

export interface ClassGenerationInput {
  classSectionId: string;
  termId: string;
  startDate?: string;
  endDate?: string;
  overwrite: boolean;
}

export const AUTO_GENERATE_CLASS_TERMINAL_REPORTS: TypedDocumentNode<
  {
    autoGenerateClassTerminalReports: {
      success: boolean;
      generated: number;
      skipped: number;
      failed: number;
      errors: string[];
      message: string | null;
    };
  },
  { input: ClassGenerationInput }
> = gql`
  mutation AutoGenerateClassTerminalReports($input: AutoGenerateClassTerminalInput!) {
    autoGenerateClassTerminalReports(input: $input) {
      success
      generated
      skipped
      failed
      errors
      message
    }
  }
`;

export const AUTO_GENERATE_STUDENT_TERMINAL_REPORT: TypedDocumentNode<
  { autoGenerateStudentTerminalReport: TerminalReportData | null },
  { input: Omit<ClassGenerationInput, 'overwrite'> & { studentId: string; force: boolean } }
> = gql`
  mutation AutoGenerateStudentTerminalReport($input: AutoGenerateStudentTerminalInput!) {
    autoGenerateStudentTerminalReport(input: $input) {
      ...TerminalReportFields
    }
  }
  ${TERMINAL_REPORT_FIELDS}
`;
