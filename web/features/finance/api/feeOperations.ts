/** The fees grid's server operations: terms, classes, fee types, the structure, the term's students and bills. */
import { gql } from '@apollo/client';

export const FEE_TERMS = gql`
  query FeeTerms($schoolId: ID!) {
    schoolCalendar(schoolId: $schoolId) {
      schoolId
      terms {
        id
        name
        sessionLabel
        isCurrent
      }
    }
  }
`;

export const FEE_CLASSES = gql`
  query FeeClasses($input: ClassQueryInput!) {
    classes(input: $input) {
      items {
        id
        name
        classNum
        status
      }
    }
  }
`;

export const GET_FEE_TYPES = gql`
  query GetFeeTypes($includeHidden: Boolean) {
    feeTypes(includeHidden: $includeHidden) {
      name
      isVisible
      order
    }
  }
`;

export const FEE_STRUCTURE_FIELDS = gql`
  fragment FeeStructureFields on TermFeeStructure {
    id
    termId
    defaults {
      name
      amount
    }
    classOverrides {
      classId
      items {
        name
        amount
      }
    }
    dueDate
    appliedAt
    copiedFromTermId
    updatedAt
  }
`;

export const FEE_STRUCTURE = gql`
  query FeeStructure($term: ID!) {
    feeStructure(term: $term) {
      ...FeeStructureFields
    }
  }
  ${FEE_STRUCTURE_FIELDS}
`;

export const SAVE_FEE_STRUCTURE = gql`
  mutation SaveFeeStructure($input: SaveFeeStructureInput!) {
    saveFeeStructure(input: $input) {
      structure {
        ...FeeStructureFields
      }
      applied {
        created
        updated
        adjusted
        unchanged
      }
    }
  }
  ${FEE_STRUCTURE_FIELDS}
`;

export const TERM_STUDENT_FEES = gql`
  query TermStudentFees($term: ID!) {
    termStudentFees(term: $term) {
      studentId
      studentName
      studentNumber
      classId
      className
      classNum
      section
      invoiceId
      items {
        description
        amount
      }
      totalAmount
      amountPaid
      balance
      status
      adjusted
      note
      previousBalance
    }
  }
`;

export const STUDENT_FEE_INVOICE_FIELDS = gql`
  fragment StudentFeeInvoiceFields on StudentFeeInvoice {
    id
    termId
    termName
    sessionLabel
    kind
    items {
      description
      amount
    }
    totalAmount
    amountPaid
    balance
    status
    dueDate
    adjusted
    note
    isCurrentTerm
  }
`;

export const SET_STUDENT_TERM_FEES = gql`
  mutation SetStudentTermFees($input: SetStudentTermFeesInput!) {
    setStudentTermFees(input: $input) {
      ...StudentFeeInvoiceFields
    }
  }
  ${STUDENT_FEE_INVOICE_FIELDS}
`;

export const RESET_STUDENT_TERM_FEES = gql`
  mutation ResetStudentTermFees($invoice: ID!) {
    resetStudentTermFees(invoice: $invoice) {
      ...StudentFeeInvoiceFields
    }
  }
  ${STUDENT_FEE_INVOICE_FIELDS}
`;

const FEE_TYPE_LIST = 'name isVisible order';

export const ADD_FEE_TYPE = gql`
  mutation AddFeeType($input: AddFeeTypeInput!) {
    addFeeType(input: $input) { ${FEE_TYPE_LIST} }
  }
`;

export const RENAME_FEE_TYPE = gql`
  mutation RenameFeeType($input: RenameFeeTypeInput!) {
    renameFeeType(input: $input) { ${FEE_TYPE_LIST} }
  }
`;

export const SET_FEE_TYPE_VISIBILITY = gql`
  mutation SetFeeTypeVisibility($name: String!, $isVisible: Boolean!) {
    setFeeTypeVisibility(name: $name, isVisible: $isVisible) { ${FEE_TYPE_LIST} }
  }
`;
