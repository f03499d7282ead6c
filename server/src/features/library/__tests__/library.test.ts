import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const BOOK = 'id title author isbn category totalCopies availableCopies status';
const LOAN = 'id status dueDate dateReturned conditionOnReturn book { id title } borrower { id model firstName }';
const Q = {
  create: `mutation CreateLibrary($input: CreateLibraryInput!) { createLibrary(input: $input) { ${BOOK} } }`,
  update: `mutation UpdateLibrary($input: UpdateLibraryInput!) { updateLibrary(input: $input) { ${BOOK} } }`,
  remove: `mutation DeleteLibrary($id: ID!) { deleteLibrary(id: $id) { success message } }`,
  borrow: `mutation BorrowBook($input: BorrowBookInput!) { borrowBook(input: $input) { ${LOAN} } }`,
  giveBack: `mutation ReturnBook($input: ReturnBookInput!) { returnBook(input: $input) { ${LOAN} } }`,
  books: `query LibraryBooks($input: LibraryQueryInput!) { libraries(input: $input) { items { ${BOOK} } } }`,
  loans: `query LibraryLoans($input: BookLoanQueryInput!) { bookLoans(input: $input) { items { ${LOAN} } } }`,
  stats: `query GetLibraryStats($schoolId: ID!) { libraryStats(schoolId: $schoolId) {
    totalTitles totalCopies totalAvailableCopies activeLoans overdueLoans mostBorrowedBooks { borrowCount book { title } } } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const DAY = 86_400_000;
const dayFromNow = (days: number) => new Date(Date.now() + days * DAY).toISOString();
const student = (n: number) => ({ id: h.server.demo!.studentIds[n], model: 'STUDENT' });

async function newBook(title: string, totalCopies: number): Promise<string> {
  const { data, errors } = await gql(Q.create, { input: { title, totalCopies, category: 'FICTION' } });
  expect(errors).toBeUndefined();
  return data.createLibrary.id;
}

const lend = (book: string, borrower = student(20), token = admin.token, dueDate = dayFromNow(14)) =>
  gql(Q.borrow, { input: { book, borrower, dueDate } }, token);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  await gql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: teacher.id, permissions: ['MANAGE_LIBRARY'] },
  );
});
afterAll(() => h.close());

describe('the demo library', () => {
  it('has a catalogue with loans out, three of them overdue', async () => {
    const { data } = await gql(Q.stats, { schoolId });
    expect(data.libraryStats.totalTitles).toBeGreaterThanOrEqual(35);
    expect(data.libraryStats.overdueLoans).toBe(3);
    expect(data.libraryStats.activeLoans).toBeGreaterThan(3);
    expect(data.libraryStats.totalAvailableCopies).toBe(data.libraryStats.totalCopies - data.libraryStats.activeLoans);
  });
});

describe('lending and returning', () => {
  it('lends while a copy is free, issued by the caller, and refuses once none is', async () => {
    const book = await newBook('The Famished Road', 2);
    const first = await lend(book, { id: h.server.demo!.teacherIds[3], model: 'STAFF' }, teacher.token);
    expect(first.errors).toBeUndefined();
    expect(first.data.borrowBook).toMatchObject({ status: 'BORROWED', borrower: { model: 'STAFF' } });
    expect(storage().getRecord('book_loans', first.data.borrowBook.id)!.data.issuedBy).toEqual({
      id: teacher.id,
      model: 'STAFF',
    });
    expect(codeOf(await lend(book))).toBeUndefined();

    const refused = await lend(book, student(21));
    expect(codeOf(refused)).toBe('CONFLICT');
    expect(refused.errors![0].message).toBe('No copy of "The Famished Road" is free to lend.');

    const back = await gql(Q.giveBack, { input: { id: first.data.borrowBook.id, conditionOnReturn: 'LOST' } });
    expect(back.data.returnBook).toMatchObject({ status: 'LOST', conditionOnReturn: 'LOST' });
    expect(codeOf(await gql(Q.giveBack, { input: { id: first.data.borrowBook.id } }))).toBe('CONFLICT');
    expect(codeOf(await lend(book, student(21)))).toBeUndefined();
  });

  it.each([
    ['a blank due date', { dueDate: '' }, 'BAD_USER_INPUT'],
    ['a due date before today', { dueDate: dayFromNow(-2) }, 'BAD_USER_INPUT'],
    ['a borrower of no school', { borrower: { id: 'aaaaaaaaaaaaaaaaaaaaaaaa', model: 'STUDENT' } }, 'BAD_USER_INPUT'],
    ['an unknown book', { book: 'aaaaaaaaaaaaaaaaaaaaaaaa' }, 'NOT_FOUND'],
  ])('refuses %s', async (_, change, code) => {
    const book = await newBook(`Refused ${Math.random()}`, 1);
    const answer = await gql(Q.borrow, { input: { book, borrower: student(22), dueDate: dayFromNow(7), ...change } });
    expect(codeOf(answer)).toBe(code);
  });

  it('lists the loans still out with status BORROWED and only those past their due day with overdueOnly', async () => {
    const book = await newBook('Sozaboy', 3);
    const today = (await lend(book, student(23), admin.token, new Date().toISOString())).data.borrowBook;
    const late = storage().getRecord('book_loans', (await lend(book, student(24))).data.borrowBook.id)!;
    // A loan due two days ago, as a loan made earlier in the term would be.
    storage().putRecord({ ...late, data: { ...late.data, dueDate: dayFromNow(-2) } });

    const out = (await gql(Q.loans, { input: { school: schoolId, status: 'BORROWED', limit: 300 } })).data.bookLoans;
    const overdue = (await gql(Q.loans, { input: { school: schoolId, overdueOnly: true, limit: 300 } })).data.bookLoans;
    const ids = (items: Array<{ id: string }>) => items.map((l) => l.id);
    expect(ids(out.items)).toEqual(expect.arrayContaining([today.id, late.id]));
    expect(ids(overdue.items)).toContain(late.id);
    expect(ids(overdue.items)).not.toContain(today.id);
    expect(overdue.items.every((l: { status: string }) => l.status === 'OVERDUE')).toBe(true);
    expect(out.items.find((l: { id: string }) => l.id === today.id).status).toBe('BORROWED');
  });
});

describe('changing and deleting a title', () => {
  it('refuses fewer copies than are on loan, and a delete while copies are out', async () => {
    const book = await newBook('Weep Not, Child', 3);
    const loans = [await lend(book, student(25)), await lend(book, student(26))];
    const fewer = await gql(Q.update, { input: { id: book, totalCopies: 1 } });
    expect(codeOf(fewer)).toBe('CONFLICT');
    expect(fewer.errors![0].message).toBe("2 copies are out on loan, so there can't be fewer copies than that.");
    expect((await gql(Q.update, { input: { id: book, totalCopies: 2 } })).data.updateLibrary.availableCopies).toBe(0);

    const refused = (await gql(Q.remove, { id: book })).data.deleteLibrary;
    expect(refused.success).toBe(false);
    expect(refused.message).toMatch(/out on loan/);
    expect(storage().getRecord('library_books', book)!.deleted).toBe(false);

    for (const loan of loans) await gql(Q.giveBack, { input: { id: loan.data.borrowBook.id } });
    expect((await gql(Q.remove, { id: book })).data.deleteLibrary.success).toBe(true);
    expect(storage().getRecord('library_books', book)!.deleted).toBe(true);
  });

  it('finds books by title, author or ISBN for the desk', async () => {
    await gql(Q.create, {
      input: { title: 'Ake: The Years of Childhood', author: 'Wole Soyinka', isbn: '9780679725404' },
    });
    const found = async (search: string) =>
      (await gql(Q.books, { input: { school: schoolId, search, limit: 200 } })).data.libraries.items.map(
        (b: { title: string }) => b.title,
      );
    expect(await found('ake:')).toEqual(['Ake: The Years of Childhood']);
    expect(await found('soyinka')).toEqual(
      expect.arrayContaining(['Ake: The Years of Childhood', 'The Lion and the Jewel']),
    );
    expect(await found('9780679725404')).toEqual(['Ake: The Years of Childhood']);
  });
});

describe('who may run the library', () => {
  it.each([
    ['libraries', Q.books, () => ({ input: { school: schoolId } })],
    ['bookLoans', Q.loans, () => ({ input: { school: schoolId, status: 'BORROWED' } })],
    ['libraryStats', Q.stats, () => ({ schoolId })],
    ['createLibrary', Q.create, () => ({ input: { title: 'Not mine to add' } })],
    ['deleteLibrary', Q.remove, () => ({ id: 'aaaaaaaaaaaaaaaaaaaaaaaa' })],
    ['borrowBook', Q.borrow, () => ({ input: { book: 'x', borrower: student(1), dueDate: dayFromNow(3) } })],
    ['returnBook', Q.giveBack, () => ({ input: { id: 'x' } })],
  ])('%s is FORBIDDEN to a staff member without MANAGE_LIBRARY', async (_, query, variables) => {
    expect(codeOf(await gql(query, variables(), staff.token))).toBe('FORBIDDEN');
  });

  it('keeps a librarian to their own school', async () => {
    expect(codeOf(await gql(Q.books, { input: { school: 'another-school' } }, teacher.token))).toBe('FORBIDDEN');
  });
});

describe('the push of the library stores', () => {
  const push = (field: string, storeName: string, data: Record<string, unknown>, id: string | null = null) =>
    gql(pushDoc(field), {
      input: {
        storeName,
        changes: [
          {
            changeId: `l-${Math.random()}`,
            ...(id ? { id } : { tempId: crypto.randomUUID() }),
            operation: id ? 'update' : 'create',
            data,
          },
        ],
        auth: { id: admin.id, type: 'admin' },
      },
    });

  it('keeps a pushed book in the token’s school, without the copies the server works out', async () => {
    const answer = await push('syncLibrary', 'library_books', {
      title: 'Second Class Citizen',
      totalCopies: 2,
      availableCopies: 99,
      school: { id: 'another-school' },
    });
    expect(answer.data.syncLibrary.conflicts).toEqual([]);
    const id = answer.data.syncLibrary.idMappings[0].realId;
    const saved = storage().getRecord('library_books', id)!;
    expect(saved.schoolId).toBe(schoolId);
    expect(saved.data).toMatchObject({ title: 'Second Class Citizen', totalCopies: 2, school: { id: schoolId } });
    expect(saved.data.availableCopies).toBeUndefined();
  });

  it.each([
    ['fewer copies than are out', { totalCopies: 1 }, /^2 copies are out on loan/],
    ['copies of 1.5', { totalCopies: 1.5 }, 'Copies must be a whole number, 1 or more.'],
    ['a blank title', { title: '  ' }, "Enter the book's title."],
  ])('refuses a pushed book with %s', async (_, change, reason) => {
    const book = await newBook(`Pushed ${Math.random()}`, 3);
    await lend(book, student(27));
    await lend(book, student(28));
    const answer = await push('syncLibrary', 'library_books', change, book);
    expect(answer.data.syncLibrary.conflicts[0]).toMatchObject({
      kind: 'REJECTED',
      reason: expect.stringMatching(reason),
    });
    expect(storage().getRecord('library_books', book)!.data.totalCopies).toBe(3);
  });

  it('takes a loan’s due date from a push but never its borrower or issuer, and makes no loan', async () => {
    const book = await newBook('Nervous Conditions', 1);
    const loan = (await lend(book, student(29))).data.borrowBook;
    const due = dayFromNow(30);
    const changed = await push(
      'syncBookLoan',
      'book_loans',
      { dueDate: due, borrower: { id: 'someone', model: 'STAFF' }, issuedBy: { id: 'me', model: 'STAFF' } },
      loan.id,
    );
    expect(changed.data.syncBookLoan.conflicts).toEqual([]);
    expect(storage().getRecord('book_loans', loan.id)!.data).toMatchObject({
      dueDate: due,
      borrower: student(29),
      issuedBy: { id: schoolId, model: 'SCHOOL' },
    });
    const made = await push('syncBookLoan', 'book_loans', { book: { id: book }, borrower: student(30) });
    expect(made.data.syncBookLoan.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
  });
});
