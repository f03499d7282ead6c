/** The server writes behind the Finance screen's invoices, payments and expenses, and one invoice's balance. */
import { gql } from '@apollo/client';

export const CREATE_INVOICE = gql`
  mutation CreateInvoice($input: CreateInvoiceInput!) {
    createInvoice(input: $input) {
      id
      totalAmount
      dueDate
    }
  }
`;

export const DELETE_INVOICE = gql`
  mutation DeleteInvoice($id: ID!) {
    deleteInvoice(id: $id) {
      success
      message
    }
  }
`;

export const CREATE_PAYMENT = gql`
  mutation CreatePayment($input: CreatePaymentInput!) {
    createPayment(input: $input) {
      id
      amount
      status
      receiptNumber
    }
  }
`;

export const CREATE_EXPENSE = gql`
  mutation CreateExpense($input: CreateExpenseInput!) {
    createExpense(input: $input) {
      id
      amount
      category
    }
  }
`;

export const DELETE_EXPENSE = gql`
  mutation DeleteExpense($id: ID!) {
    deleteExpense(id: $id) {
      success
      message
    }
  }
`;

export const GET_INVOICE_BALANCE = gql`
  query GetInvoiceBalance($id: ID!) {
    invoice(id: $id) {
      id
      totalAmount
      amountPaid
      balance
      status
    }
  }
`;
