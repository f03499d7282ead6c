/**
 * Term fees: each term's fee structure (lines for all classes, a class's own lines, a due date),
 * applying it to the students as their term bills, the term's students with their bills, one
 * student's bill set by hand or put back, and the school's fee types. For the administrator and
 * staff holding MANAGE_FINANCES; the fee types are changed by the administrator alone.
 */
import type { FeatureModule } from '../../graphql/feature.js';
import { feeStructure, saveFeeStructure } from './feeStructures.js';
import { addFeeType, feeTypes, renameFeeType, setFeeTypeVisibility } from './feeTypes.js';
import { resetStudentTermFees, setStudentTermFees, termStudentFees } from './studentFees.js';

const typeDefs = `
type FeeType { name: String!, isVisible: Boolean!, order: Int! }
type FeeLine { name: String!, amount: Float! }
type ClassFeeLines { classId: ID!, items: [FeeLine!]! }
type TermFeeStructure {
  id: ID, termId: ID!, defaults: [FeeLine!]!, classOverrides: [ClassFeeLines!]!, dueDate: String,
  appliedAt: String, copiedFromTermId: ID, updatedAt: String
}
type FeeApplyCounts { created: Int!, updated: Int!, adjusted: Int!, unchanged: Int! }
type SavedFeeStructure { structure: TermFeeStructure!, applied: FeeApplyCounts }
type FeeBillLine { description: String!, amount: Float! }
type TermStudentFee {
  studentId: ID!, studentName: String!, studentNumber: String, classId: ID, className: String, classNum: Int,
  section: String, invoiceId: ID, items: [FeeBillLine!]!, totalAmount: Float!, amountPaid: Float!, balance: Float!,
  status: String!, adjusted: Boolean!, note: String, previousBalance: Float!
}
type StudentFeeInvoice {
  id: ID!, termId: ID, termName: String, sessionLabel: String, kind: String!, items: [FeeBillLine!]!,
  totalAmount: Float!, amountPaid: Float!, balance: Float!, status: String!, dueDate: String, adjusted: Boolean!,
  note: String, isCurrentTerm: Boolean!
}
input FeeLineInput { name: String!, amount: Float! }
input ClassFeeLinesInput { classId: ID!, items: [FeeLineInput!]! }
input SaveFeeStructureInput {
  term: ID!, defaults: [FeeLineInput!]!, classOverrides: [ClassFeeLinesInput!], dueDate: String, apply: Boolean
}
input SetStudentTermFeesInput { student: ID!, term: ID!, items: [InvoiceItemInput!]!, note: String }
input AddFeeTypeInput { name: String! }
input RenameFeeTypeInput { oldName: String!, newName: String! }
extend type Query {
  feeTypes(includeHidden: Boolean): [FeeType!]!
  feeStructure(term: ID!): TermFeeStructure
  termStudentFees(term: ID!): [TermStudentFee!]!
}
extend type Mutation {
  saveFeeStructure(input: SaveFeeStructureInput!): SavedFeeStructure!
  setStudentTermFees(input: SetStudentTermFeesInput!): StudentFeeInvoice!
  resetStudentTermFees(invoice: ID!): StudentFeeInvoice!
  addFeeType(input: AddFeeTypeInput!): [FeeType!]!
  renameFeeType(input: RenameFeeTypeInput!): [FeeType!]!
  setFeeTypeVisibility(name: String!, isVisible: Boolean!): [FeeType!]!
}
`;
/** Term fees and fee types. */
export function feesModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { feeTypes, feeStructure, termStudentFees },
      Mutation: {
        saveFeeStructure,
        setStudentTermFees,
        resetStudentTermFees,
        addFeeType,
        renameFeeType,
        setFeeTypeVisibility,
      },
    },
  };
}
