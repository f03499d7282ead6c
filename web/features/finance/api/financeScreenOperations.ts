/** The Finance screen's server reads (analytics, one student's fees) and the payment corrections. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import { STUDENT_FEE_INVOICE_FIELDS } from './feeOperations';
import type { FinanceSummary, StudentFeesAnswer } from '../types';

export interface FinanceSummaryInput {
  school?: string;
  term?: string;
  session?: string;
  startDate?: string;
  endDate?: string;
}

const GROUP = 'key label total';

export const GET_FINANCE_SUMMARY: TypedDocumentNode<
  { financeSummary: FinanceSummary },
  { input: FinanceSummaryInput }
> = gql`
  query GetFinanceSummary($input: FinanceSummaryInput!) {
    financeSummary(input: $input) {
      totalIncome
      totalExpenses
      net
      incomeByType { ${GROUP} }
      expensesByCategory { ${GROUP} }
      topIncomeSource { ${GROUP} }
    }
  }
`;

export const STUDENT_FEES: TypedDocumentNode<{ studentFees: StudentFeesAnswer }, { studentId: string }> = gql`
  ${STUDENT_FEE_INVOICE_FIELDS}
  query StudentFees($studentId: ID!) {
    studentFees(studentId: $studentId) {
      studentId
      studentName
      currentTermId
      totalOutstanding
      previousBalance
      currentTermBalance
      totalPaid
      invoices {
        ...StudentFeeInvoiceFields
      }
      payments {
        id
        reference
        receiptNumber
        amount
        date
        paymentMethod
        paymentType
        status
        termNames
      }
    }
  }
`;

const CORRECTION = 'id status reversedAt reversalReason reconciledAt reconciliationRef';

export const REVERSE_PAYMENT = gql`
  mutation ReversePayment($id: ID!, $reason: String!) {
    reversePayment(id: $id, reason: $reason) { ${CORRECTION} }
  }
`;

export const RECONCILE_PAYMENTS = gql`
  mutation ReconcilePayments($input: ReconcilePaymentsInput!) {
    reconcilePayments(input: $input) { ${CORRECTION} }
  }
`;

export const UNRECONCILE_PAYMENT = gql`
  mutation UnreconcilePayment($id: ID!, $reason: String!) {
    unreconcilePayment(id: $id, reason: $reason) { ${CORRECTION} }
  }
`;
