/** The library's server operations: the catalogue, loans and returns, figures, and the desk's lists. */
import { gql } from '@apollo/client';

export const LIBRARY_FIELDS = gql`
  fragment LibraryFields on Library {
    id
    title
    author
    isbn
    category
    publisher
    publicationYear
    totalCopies
    availableCopies
    image
    status
  }
`;

export const CREATE_LIBRARY = gql`
  mutation CreateLibrary($input: CreateLibraryInput!) {
    createLibrary(input: $input) {
      ...LibraryFields
    }
  }
  ${LIBRARY_FIELDS}
`;

export const UPDATE_LIBRARY = gql`
  mutation UpdateLibrary($input: UpdateLibraryInput!) {
    updateLibrary(input: $input) {
      ...LibraryFields
    }
  }
  ${LIBRARY_FIELDS}
`;

export const DELETE_LIBRARY = gql`
  mutation DeleteLibrary($id: ID!) {
    deleteLibrary(id: $id) {
      success
      message
    }
  }
`;

export const BORROW_BOOK = gql`
  mutation BorrowBook($input: BorrowBookInput!) {
    borrowBook(input: $input) {
      id
      status
      dateBorrowed
      dueDate
      updatedAt
    }
  }
`;

export const RETURN_BOOK = gql`
  mutation ReturnBook($input: ReturnBookInput!) {
    returnBook(input: $input) {
      id
      status
      dateReturned
      conditionOnReturn
      updatedAt
    }
  }
`;

export const GET_LIBRARY_STATS = gql`
  query GetLibraryStats($schoolId: ID!, $startDate: String, $endDate: String) {
    libraryStats(schoolId: $schoolId, startDate: $startDate, endDate: $endDate) {
      totalTitles
      totalCopies
      totalAvailableCopies
      activeLoans
      overdueLoans
      loansInRange
      mostBorrowedBooks {
        borrowCount
        currentlyOnLoan
        book {
          id
          title
          author
        }
      }
      topBorrowers {
        borrowerId
        borrowerModel
        totalBorrowed
        currentlyBorrowed
        overdueCount
      }
    }
  }
`;

export const LIBRARY_BOOKS = gql`
  query LibraryBooks($input: LibraryQueryInput!) {
    libraries(input: $input) {
      items {
        id
        title
        author
        isbn
        category
        totalCopies
        availableCopies
        status
      }
    }
  }
`;

export const LIBRARY_LOANS = gql`
  query LibraryLoans($input: BookLoanQueryInput!) {
    bookLoans(input: $input) {
      items {
        id
        status
        dateBorrowed
        dueDate
        dateReturned
        book {
          id
          title
        }
        borrower {
          id
          firstName
          lastName
          model
        }
      }
    }
  }
`;

export interface LibraryStats {
  totalTitles: number;
  totalCopies: number;
  totalAvailableCopies: number;
  activeLoans: number;
  overdueLoans: number;
  loansInRange: number;
  mostBorrowedBooks: Array<{
    borrowCount: number;
    currentlyOnLoan: number;
    book: { id: string; title: string | null; author: string | null } | null;
  }>;
}

export interface DeskBook {
  id: string;
  title: string;
  author: string | null;
  isbn: string | null;
  category: string | null;
  totalCopies: number;
  availableCopies: number;
  status: string;
  [field: string]: unknown;
}

export interface DeskLoan {
  id: string;
  status: string;
  dateBorrowed: string | null;
  dueDate: string | null;
  dateReturned: string | null;
  book: { id: string; title: string | null } | null;
  borrower: { id: string; firstName: string | null; lastName: string | null; model: string | null } | null;
  [field: string]: unknown;
}

export interface LibraryAnswers {
  createLibrary?: Record<string, unknown> | null;
  updateLibrary?: Record<string, unknown> | null;
  deleteLibrary?: { success: boolean; message: string | null } | null;
  borrowBook?: Record<string, unknown> | null;
  returnBook?: Record<string, unknown> | null;
}
