import { gql, type TypedDocumentNode } from '@apollo/client';
import { MID_TERM_REPORT_SELECTION } from '@qen/contract';

type Rec = Record<string, unknown>;

/** Every field of a mid-term report the screens read; the selection is shared with the stand-in. */
export const MID_TERM_REPORT_FIELDS = gql(
  `fragment MidTermReportFields on MidTermReport { ${MID_TERM_REPORT_SELECTION} }`,
);

/** What the mutations that return a report answer: the report beside a message. */
export interface MidTermReportAnswer<R = Rec> {
  report: R | null;
  message: string | null;
}

export interface MidTermReportQueryInput {
  class?: string;
  term?: string;
  student?: string;
  limit?: number;
}

export const GET_MID_TERM_REPORTS: TypedDocumentNode<
  { midTermReports: { items: Rec[]; total: number; hasMore: boolean } | null },
  { input: MidTermReportQueryInput }
> = gql`
  query GetMidTermReports($input: MidTermReportQueryInput!) {
    midTermReports(input: $input) {
      items {
        ...MidTermReportFields
      }
      total
      hasMore
    }
  }
  ${MID_TERM_REPORT_FIELDS}
`;

export const CREATE_MID_TERM_REPORT: TypedDocumentNode<
  { createMidTermReport: MidTermReportAnswer | null },
  { input: Rec }
> = gql`
  mutation CreateMidTermReport($input: CreateMidTermReportInput!) {
    createMidTermReport(input: $input) {
      report {
        ...MidTermReportFields
      }
      message
    }
  }
  ${MID_TERM_REPORT_FIELDS}
`;

export const UPDATE_MID_TERM_REPORT: TypedDocumentNode<
  { updateMidTermReport: MidTermReportAnswer | null },
  { input: Rec }
> = gql`
  mutation UpdateMidTermReport($input: UpdateMidTermReportInput!) {
    updateMidTermReport(input: $input) {
      report {
        ...MidTermReportFields
      }
      message
    }
  }
  ${MID_TERM_REPORT_FIELDS}
`;

export const SUBMIT_MID_TERM_REPORT: TypedDocumentNode<
  { submitMidTermReport: MidTermReportAnswer<{ id: string; status: string; submittedAt: string | null }> | null },
  { id: string }
> = gql`
  mutation SubmitMidTermReport($id: ID!) {
    submitMidTermReport(id: $id) {
      report {
        id
        status
        submittedAt
      }
      message
    }
  }
`;

export const REVIEW_MID_TERM_REPORT: TypedDocumentNode<
  { reviewMidTermReport: MidTermReportAnswer<{ id: string; status: string; reviewedAt: string | null }> | null },
  { id: string }
> = gql`
  mutation ReviewMidTermReport($id: ID!) {
    reviewMidTermReport(id: $id) {
      report {
        id
        status
        reviewedAt
      }
      message
    }
  }
`;

export const ACKNOWLEDGE_MID_TERM_REPORT: TypedDocumentNode<
  {
    acknowledgeMidTermReport: MidTermReportAnswer<{ id: string; status: string; acknowledgedAt: string | null }> | null;
  },
  { id: string }
> = gql`
  mutation AcknowledgeMidTermReport($id: ID!) {
    acknowledgeMidTermReport(id: $id) {
      report {
        id
        status
        acknowledgedAt
      }
      message
    }
  }
`;

export const ADD_PARENT_COMMENTS_MID_TERM: TypedDocumentNode<
  { addParentCommentsMidTerm: MidTermReportAnswer<{ id: string; parentComments: string | null }> | null },
  { id: string; comments: string }
> = gql`
  mutation AddParentCommentsMidTerm($id: ID!, $comments: String!) {
    addParentCommentsMidTerm(id: $id, comments: $comments) {
      report {
        id
        parentComments
      }
      message
    }
  }
`;

export const DELETE_MID_TERM_REPORT: TypedDocumentNode<
  { deleteMidTermReport: { success: boolean; message: string | null } | null },
  { id: string }
> = gql`
  mutation DeleteMidTermReport($id: ID!) {
    deleteMidTermReport(id: $id) {
      success
      message
    }
  }
`;

export interface MidTermGenerationResult {
  success?: boolean;
  generated?: number;
  skipped?: number;
  failed?: number;
  errors?: string[];
  message?: string | null;
}

export const AUTO_GENERATE_CLASS_MID_TERM_REPORTS: TypedDocumentNode<
  { autoGenerateClassMidTermReports: MidTermGenerationResult | null },
  { input: Rec }
> = gql`
  mutation AutoGenerateClassMidTermReports($input: AutoGenerateClassMidTermInput!) {
    autoGenerateClassMidTermReports(input: $input) {
      success
      generated
      skipped
      failed
      errors
      message
    }
  }
`;

export const AUTO_GENERATE_STUDENT_MID_TERM_REPORT: TypedDocumentNode<
  { autoGenerateStudentMidTermReport: MidTermReportAnswer | null },
  { input: Rec }
> = gql`
  mutation AutoGenerateStudentMidTermReport($input: AutoGenerateStudentMidTermInput!) {
    autoGenerateStudentMidTermReport(input: $input) {
      report {
        ...MidTermReportFields
      }
      message
    }
  }
  ${MID_TERM_REPORT_FIELDS}
`;
