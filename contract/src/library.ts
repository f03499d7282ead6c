/**
 * Library books and loans as the page and the stand-in both read them: the value lists, when a
 * loan is overdue, and the one check on a title's number of copies.
 */

export const LIBRARY_CATEGORIES = ['FICTION', 'NON_FICTION', 'TEXTBOOK', 'REFERENCE', 'PERIODICAL', 'OTHER'] as const;
export const RETURN_CONDITIONS = ['GOOD', 'DAMAGED', 'LOST'] as const;
/** What a loan is stored as; OVERDUE is only ever worked out from BORROWED and the due date. */
export const STORED_LOAN_STATUSES = ['BORROWED', 'RETURNED', 'LOST'] as const;
export const BORROWER_MODELS = ['STUDENT', 'STAFF'] as const;

export type LibraryCategory = (typeof LIBRARY_CATEGORIES)[number];
export type ReturnCondition = (typeof RETURN_CONDITIONS)[number];
export type StoredLoanStatus = (typeof STORED_LOAN_STATUSES)[number];
export type BorrowerModel = (typeof BORROWER_MODELS)[number];

/** "YYYY-MM-DD" of a time's UTC day, or "" when it cannot be read. */
export function utcDayOf(value: string | number | Date | null | undefined): string {
  if (value === null || value === undefined || value === '') return '';
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? '' : date.toISOString().slice(0, 10);
}

/**
 * Whether a loan still out has passed its due date: its due day is before today's, both UTC days,
 * so a book due today is on time all day wherever the school is.
 */
export function isLoanOverdue(
  loan: { status?: unknown; dueDate?: unknown },
  now: string | number | Date = new Date(),
): boolean {
  if (loan.status !== 'BORROWED' && loan.status !== 'OVERDUE') return false;
  const due = utcDayOf(loan.dueDate as string | null | undefined);
  return due !== '' && due < utcDayOf(now);
}

/** The status a loan shows: OVERDUE in place of BORROWED once it is overdue. */
export function shownLoanStatus(loan: { status?: unknown; dueDate?: unknown }, now?: string | number | Date): string {
  if (isLoanOverdue(loan, now)) return 'OVERDUE';
  return loan.status === 'OVERDUE' ? 'BORROWED' : String(loan.status ?? 'BORROWED');
}

/**
 * Why a title cannot have this many copies, or null: a whole number of 1 or more, and no fewer than
 * the copies out on loan now.
 */
export function copiesProblem(totalCopies: unknown, onLoan = 0): string | null {
  if (typeof totalCopies !== 'number' || !Number.isInteger(totalCopies) || totalCopies < 1) {
    return 'Copies must be a whole number, 1 or more.';
  }
  if (totalCopies < onLoan) return `${onLoan} copies are out on loan, so there can't be fewer copies than that.`;
  return null;
}
