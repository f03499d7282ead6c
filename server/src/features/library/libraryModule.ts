/**
 * The library: the catalogue of titles, loans of copies to students and staff, and returns, for the
 * administrator and for staff holding MANAGE_LIBRARY. The school is always the token's; who issued a
 * loan is the caller; the copies free to lend are worked out from the loans.
 */
import type { FeatureModule } from '../../graphql/feature.js';
import { BOOKS, LOANS } from './libraryRecords.js';
import { borrowBook, createLibrary, deleteLibrary, returnBook, updateLibrary } from './libraryChanges.js';
import { bookPushRule, loanPushRule } from './libraryPush.js';
import { bookLoans, libraries, libraryStats } from './libraryReads.js';

const BOOK_FIELDS = `title: String, author: String, isbn: String, publisher: String, category: String,
  publicationYear: Int, totalCopies: Int, image: String`;

const typeDefs = `
type LibrarySchool { id: ID! }
type Library {
  id: ID!, title: String!, author: String, isbn: String, category: String!, publisher: String,
  publicationYear: Int, totalCopies: Int!, availableCopies: Int!, image: String, status: String!,
  school: LibrarySchool, updatedAt: String
}
type LibraryPage { items: [Library!]!, total: Int! }
type LibraryLoanBook { id: ID!, title: String }
type LibraryBorrower { id: ID!, model: String, firstName: String, lastName: String }
type LibraryLoan {
  id: ID!, status: String!, dateBorrowed: String, dueDate: String, dateReturned: String,
  conditionOnReturn: String, notes: String, updatedAt: String, book: LibraryLoanBook, borrower: LibraryBorrower
}
type LibraryLoanPage { items: [LibraryLoan!]!, total: Int! }
type LibraryDeleteResult { success: Boolean!, message: String }
type LibraryMostBorrowed { borrowCount: Int!, currentlyOnLoan: Int!, book: LibraryLoanBookDetail }
type LibraryLoanBookDetail { id: ID!, title: String, author: String }
type LibraryTopBorrower {
  borrowerId: ID!, borrowerModel: String, totalBorrowed: Int!, currentlyBorrowed: Int!, overdueCount: Int!
}
type LibraryStats {
  totalTitles: Int!, totalCopies: Int!, totalAvailableCopies: Int!, activeLoans: Int!, overdueLoans: Int!,
  loansInRange: Int!, mostBorrowedBooks: [LibraryMostBorrowed!]!, topBorrowers: [LibraryTopBorrower!]!
}
"The school is taken from the sign-in; a school named here must be the caller's."
input CreateLibraryInput { school: ID, ${BOOK_FIELDS} }
"Only the fields sent change."
input UpdateLibraryInput { id: ID!, ${BOOK_FIELDS} }
input LibraryBorrowerInput { id: ID!, model: String! }
input BorrowBookInput { book: ID!, borrower: LibraryBorrowerInput!, dueDate: String }
input ReturnBookInput { id: ID!, conditionOnReturn: String, notes: String }
input LibraryQueryInput { school: ID, search: String, limit: Int }
"overdueOnly: loans still out whose due day is before today's (UTC)."
input BookLoanQueryInput { school: ID, status: String, overdueOnly: Boolean, book: ID, limit: Int }
extend type Query {
  libraries(input: LibraryQueryInput!): LibraryPage!
  bookLoans(input: BookLoanQueryInput!): LibraryLoanPage!
  libraryStats(schoolId: ID!, startDate: String, endDate: String): LibraryStats!
}
extend type Mutation {
  createLibrary(input: CreateLibraryInput!): Library!
  updateLibrary(input: UpdateLibraryInput!): Library!
  deleteLibrary(id: ID!): LibraryDeleteResult!
  borrowBook(input: BorrowBookInput!): LibraryLoan!
  returnBook(input: ReturnBookInput!): LibraryLoan!
}
`;

/** The library's catalogue, loans and figures. */
export function libraryModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { libraries, bookLoans, libraryStats },
      Mutation: { createLibrary, updateLibrary, deleteLibrary, borrowBook, returnBook },
    },
    pushRules: { [BOOKS]: bookPushRule, [LOANS]: loanPushRule },
  };
}
