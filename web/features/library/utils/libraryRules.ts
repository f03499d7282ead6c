/**
 * The library screens' plain rules: labels, the borrower directory and its search, the catalogue's
 * filters, the checks of a book's form, due dates and what the server is sent.
 */
import { copiesProblem, DAY_MS, shownLoanStatus } from '@qen/contract';

export { LIBRARY_CATEGORIES, RETURN_CONDITIONS } from '@qen/contract';

export const LOAN_STATUS_LABELS: Readonly<Record<string, string>> = {
  BORROWED: 'On loan',
  OVERDUE: 'Overdue',
  RETURNED: 'Returned',
  LOST: 'Lost',
};

export const RETURN_CONDITION_LABELS: Readonly<Record<string, string>> = {
  GOOD: 'Good',
  DAMAGED: 'Damaged',
  LOST: 'Lost (not coming back)',
};

export type CatalogFilter = 'ALL' | 'ON_LOAN' | 'OVERDUE';
export const CATALOG_FILTERS: ReadonlyArray<readonly [CatalogFilter, string]> = [
  ['ALL', 'All'],
  ['ON_LOAN', 'On loan'],
  ['OVERDUE', 'Overdue'],
];

/** A book as the local view reads it. */
export interface LibraryBook {
  id: string;
  title: string;
  author?: string | null;
  isbn?: string | null;
  publisher?: string | null;
  category?: string | null;
  publicationYear?: number | null;
  totalCopies: number;
  image?: string | null;
  status?: string | null;
  updatedAt?: string | null;
  currentlyOnLoan: number;
  borrowCount: number;
  availableCopies: number;
  overdueCount: number;
  [field: string]: unknown;
}

export interface LoanPerson {
  id: string;
  model?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
}

/** A loan as the local view reads it. */
export interface BookLoan {
  id: string;
  bookId?: string | null;
  status: string;
  dateBorrowed?: string | null;
  dueDate?: string | null;
  dateReturned?: string | null;
  conditionOnReturn?: string | null;
  notes?: string | null;
  book?: { id: string; title?: string | null; author?: string | null; isbn?: string | null } | null;
  borrower?: LoanPerson | null;
  [field: string]: unknown;
}

export type BorrowerModel = 'STUDENT' | 'STAFF';

/** One person of the borrower directory. */
export interface LibraryPerson {
  id: string;
  model: BorrowerModel;
  name: string;
  code: string;
  haystack: string;
}

type PersonRecord = Record<string, unknown>;
const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));

function personOf(record: PersonRecord, model: BorrowerModel): LibraryPerson {
  const code = textOf(model === 'STUDENT' ? record.studentId : record.email);
  const name = `${textOf(record.firstName)} ${textOf(record.lastName)}`.trim() || code || 'Unnamed';
  return {
    id: textOf(record.id),
    model,
    name,
    code,
    haystack: [name, code, textOf(record.email)].join(' ').toLowerCase(),
  };
}

/** The people who may borrow: students, then staff. */
export function borrowerDirectory(students: readonly PersonRecord[], staff: readonly PersonRecord[]): LibraryPerson[] {
  return [...students.map((s) => personOf(s, 'STUDENT')), ...staff.map((s) => personOf(s, 'STAFF'))];
}

/** The first eight people of a kind whose name, code or e-mail hold every word of the search. */
export function searchBorrowers(directory: readonly LibraryPerson[], model: BorrowerModel, text: string) {
  const words = text.trim().toLowerCase().split(/\s+/).filter(Boolean);
  if (words.length === 0) return [];
  return directory
    .filter((person) => person.model === model && words.every((word) => person.haystack.includes(word)))
    .slice(0, 8);
}

/** The status a loan shows now: "Overdue" from the day after its due day (UTC). */
export const loanStatusNow = (loan: Pick<BookLoan, 'status' | 'dueDate'>, now: Date | number = Date.now()) =>
  shownLoanStatus(loan, now);

export const isActiveLoan = (loan: Pick<BookLoan, 'status'>) => loan.status === 'BORROWED' || loan.status === 'OVERDUE';

/** The books a chip and a search keep: the search text in the title, author or ISBN. */
export function filterCatalog(books: readonly LibraryBook[], filter: CatalogFilter, search: string): LibraryBook[] {
  const text = search.trim().toLowerCase();
  return books.filter(
    (book) =>
      (filter === 'ALL' ||
        (filter === 'ON_LOAN' && Number(book.currentlyOnLoan) > 0) ||
        (filter === 'OVERDUE' && Number(book.overdueCount) > 0)) &&
      (!text || [book.title, book.author, book.isbn].some((field) => textOf(field).toLowerCase().includes(text))),
  );
}

/** How many books each chip keeps, before any search. */
export function catalogCounts(books: readonly LibraryBook[]): Record<CatalogFilter, number> {
  return {
    ALL: books.length,
    ON_LOAN: filterCatalog(books, 'ON_LOAN', '').length,
    OVERDUE: filterCatalog(books, 'OVERDUE', '').length,
  };
}

/** What the list says when a chip and a search keep nothing. */
export function emptyCatalogText(total: number, filter: CatalogFilter, search: string): string {
  if (total === 0) return 'No books in the catalog yet.';
  if (!search.trim() && filter === 'OVERDUE') return 'No books are overdue.';
  if (!search.trim() && filter === 'ON_LOAN') return 'No books are out on loan.';
  return 'No books match.';
}

export interface CatalogFigures {
  titles: number;
  available: number;
  onLoan: number;
  overdue: number;
}

/**
 * The four figures, counted from the very rows the list shows, so they agree with its cards and
 * follow a new book, loan or return at once: the titles, and the copies available, out on loan and
 * overdue. (The chips count titles; these count copies, and say so.)
 */
export function catalogFigures(books: readonly LibraryBook[]): CatalogFigures {
  const sum = (pick: (book: LibraryBook) => number) => books.reduce((total, book) => total + (pick(book) || 0), 0);
  return {
    titles: books.length,
    available: sum((b) => Number(b.availableCopies)),
    onLoan: sum((b) => Number(b.currentlyOnLoan)),
    overdue: sum((b) => Number(b.overdueCount)),
  };
}

/** Copies typed in a field: the number, or 1 when it does not parse (the add dialogs). */
export function copiesOrOne(text: string): number {
  const copies = Number.parseInt(text, 10);
  return Number.isNaN(copies) ? 1 : copies;
}

export interface BookForm {
  title: string;
  author: string;
  isbn: string;
  category: string;
  publisher: string;
  publicationYear: string;
  totalCopies: string;
}

export const bookFormOf = (book: Partial<LibraryBook> | null | undefined): BookForm => ({
  title: textOf(book?.title),
  author: textOf(book?.author),
  isbn: textOf(book?.isbn),
  category: textOf(book?.category) || 'OTHER',
  publisher: textOf(book?.publisher),
  publicationYear: textOf(book?.publicationYear),
  totalCopies: textOf(book?.totalCopies ?? 1),
});

/** Why the edited book cannot be saved, checked in the order the user reads the form; null when it can. */
export function bookEditProblem(form: BookForm, currentlyOnLoan: number): string | null {
  if (!form.title.trim()) return "Enter the book's title.";
  const copies = form.totalCopies.trim() === '' ? Number.NaN : Number(form.totalCopies);
  const copiesRefused = copiesProblem(copies, currentlyOnLoan);
  if (copiesRefused) return copiesRefused;
  const year = form.publicationYear.trim();
  if (year && !/^\d{1,4}$/.test(year)) return 'The year must be a whole number.';
  return null;
}

/** The fields `UpdateLibrary` sends for a form `bookEditProblem` passed. */
export function updateLibraryInput(id: string, form: BookForm) {
  const year = form.publicationYear.trim();
  return {
    id,
    title: form.title.trim(),
    author: form.author.trim(),
    isbn: form.isbn.trim(),
    publisher: form.publisher.trim(),
    category: form.category,
    publicationYear: year ? Number(year) : null,
    totalCopies: Number(form.totalCopies),
  };
}

const two = (n: number) => String(n).padStart(2, '0');

/** The catalogue's first due date: this computer's date 14 days after today, as YYYY-MM-DD. */
export function defaultDueDate(now: Date = new Date()): string {
  const due = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 14);
  return `${due.getFullYear()}-${two(due.getMonth() + 1)}-${two(due.getDate())}`;
}

/** The desk's first due date: the UTC date 14 days after now, as YYYY-MM-DD. */
export const defaultDeskDueDate = (now: number = Date.now()) => new Date(now + 14 * DAY_MS).toISOString().slice(0, 10);

/** A date field's YYYY-MM-DD as the ISO instant sent as a due date; null for no date. */
export function dueDateInstant(day: string): string | null {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(day)) return null;
  const instant = new Date(`${day}T00:00:00.000Z`);
  return Number.isNaN(instant.getTime()) ? null : instant.toISOString();
}

const DATE = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric', timeZone: 'UTC' });

/** "05 Mar 2025", or "—" when absent or unreadable. */
export function libraryDate(value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  const date = new Date(String(value));
  return Number.isNaN(date.getTime()) ? '—' : DATE.format(date);
}

/** First and last name of a loan's person, or the fallback. */
export function personName(person: LoanPerson | null | undefined, fallback = 'Unknown borrower'): string {
  return `${textOf(person?.firstName)} ${textOf(person?.lastName)}`.trim() || fallback;
}
