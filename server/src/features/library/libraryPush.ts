import { copiesProblem } from '@qen/contract';
import type { PushRule } from '../../sync/pushRules.js';
import { BOOK_WRITABLE, LOAN_WRITABLE, bookChanges, copiesOnLoan, loanChangeProblem } from './libraryRecords.js';

type Data = Record<string, unknown>;

const pick = (data: Data, fields: readonly string[]) =>
  Object.fromEntries(Object.entries(data).filter(([field]) => fields.includes(field)));

/**
 * A pushed book: the administrator's fields only, checked as the operations check them, never fewer
 * copies than are out; the school and the copies free to lend stay the server's.
 */
export const bookPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    if (identity.role !== 'admin') return 'Only the administrator keeps the library catalogue.';
    const onLoan = stored ? copiesOnLoan(storage, identity.schoolId, stored.id) : 0;
    if (operation === 'delete') return onLoan > 0 ? 'Copies are out on loan. Record their return first.' : null;
    let values: Data;
    try {
      values = bookChanges(pick(data, BOOK_WRITABLE));
    } catch (err) {
      if (err instanceof RangeError) return err.message;
      throw err;
    }
    const title = values.title ?? stored?.data.title;
    if (typeof title !== 'string' || !title.trim()) return "Enter the book's title.";
    const problem = copiesProblem(values.totalCopies ?? stored?.data.totalCopies ?? 1, onLoan);
    if (problem) return problem;
    const kept: Data = stored ? { ...stored.data } : { category: 'OTHER', totalCopies: 1, status: 'ACTIVE' };
    for (const field of Object.keys(record)) delete record[field];
    Object.assign(record, kept, values, { schoolId: identity.schoolId, school: { id: identity.schoolId } });
    return null;
  },
};

/**
 * A pushed loan: only the administrator's change of an existing loan's due date or return. Loans are
 * made by `borrowBook`, so its borrower, book and issuer are never taken from a push.
 */
export const loanPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record }) => {
    if (identity.role !== 'admin') return 'Only the administrator keeps library loans.';
    if (!stored) return 'A loan is recorded by lending the book.';
    if (operation === 'delete') return 'Loans are kept as the library’s record.';
    const values = pick(data, LOAN_WRITABLE);
    const problem = loanChangeProblem(values);
    if (problem) return problem;
    for (const field of Object.keys(record)) delete record[field];
    Object.assign(record, stored.data, values, { schoolId: identity.schoolId, school: { id: identity.schoolId } });
    return null;
  },
};
