import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  bookEditProblem,
  bookFormOf,
  borrowerDirectory,
  catalogCounts,
  catalogFigures,
  defaultDeskDueDate,
  defaultDueDate,
  dueDateInstant,
  emptyCatalogText,
  filterCatalog,
  loanStatusNow,
  searchBorrowers,
  updateLibraryInput,
  type CatalogFilter,
  type LibraryBook,
} from './libraryRules';

const book = (id: string, overrides: Partial<LibraryBook> = {}): LibraryBook => ({
  id,
  title: id,
  totalCopies: 2,
  currentlyOnLoan: 0,
  borrowCount: 0,
  availableCopies: 2,
  overdueCount: 0,
  ...overrides,
});

describe('the borrower search', () => {
  const directory = borrowerDirectory(
    [
      { id: 's1', firstName: 'Adaeze', lastName: 'Okafor', studentId: 'DMC/2023/014' },
      { id: 's2', firstName: 'Tobi', lastName: 'Okafor', studentId: 'DMC/2024/002' },
      { id: 's3', firstName: '', lastName: '', studentId: 'DMC/2022/101' },
    ],
    [{ id: 't1', firstName: 'Grace', lastName: 'Okafor', email: 'grace.okafor@demo.school' }],
  );

  it.each([
    ['two words in order', 'STUDENT', 'adaeze okafor', ['s1']],
    ['two words in either order', 'STUDENT', 'okafor ADAEZE', ['s1']],
    ['a name and a code', 'STUDENT', 'okafor 2024', ['s2']],
    ['one word shared by several', 'STUDENT', 'okafor', ['s1', 's2']],
    ['a code of someone without a name', 'STUDENT', '2022/101', ['s3']],
    ['staff by e-mail and name, not students', 'STAFF', 'okafor demo.school', ['t1']],
    ['words no one holds together', 'STUDENT', 'tobi grace', []],
    ['blank text', 'STUDENT', '   ', []],
  ] as const)('finds by %s', (_, model, text, ids) => {
    expect(searchBorrowers(directory, model, text).map((p) => p.id)).toEqual(ids);
  });

  it('names someone without a name by their code, and lists at most eight', () => {
    expect(directory.find((p) => p.id === 's3')).toMatchObject({ name: 'DMC/2022/101', code: 'DMC/2022/101' });
    const many = borrowerDirectory(
      Array.from({ length: 12 }, (_, i) => ({ id: `m${i}`, firstName: 'Chidi', lastName: `N${i}` })),
      [],
    );
    expect(searchBorrowers(many, 'STUDENT', 'chidi')).toHaveLength(8);
  });
});

describe('the catalogue filters', () => {
  const books = [
    book('Things Fall Apart', { author: 'Chinua Achebe', currentlyOnLoan: 2, overdueCount: 1 }),
    book('Arrow of God', { author: 'Chinua Achebe', currentlyOnLoan: 1 }),
    book('Purple Hibiscus', { isbn: '9781616202415' }),
  ];

  it('counts each chip over the whole catalogue', () => {
    expect(catalogCounts(books)).toEqual({ ALL: 3, ON_LOAN: 2, OVERDUE: 1 });
  });

  it.each([
    ['ALL', '', ['Things Fall Apart', 'Arrow of God', 'Purple Hibiscus']],
    ['ON_LOAN', '', ['Things Fall Apart', 'Arrow of God']],
    ['OVERDUE', '', ['Things Fall Apart']],
    ['ALL', '  ACHEBE ', ['Things Fall Apart', 'Arrow of God']],
    ['ALL', '978161', ['Purple Hibiscus']],
    ['OVERDUE', 'arrow', []],
  ] as const)('%s with the search "%s"', (filter, search, titles) => {
    expect(filterCatalog(books, filter, search).map((b) => b.title)).toEqual(titles);
  });

  it.each([
    [0, 'ALL', '', 'No books in the catalog yet.'],
    [3, 'OVERDUE', '', 'No books are overdue.'],
    [3, 'ON_LOAN', '', 'No books are out on loan.'],
    [3, 'OVERDUE', 'zzz', 'No books match.'],
    [3, 'ALL', 'zzz', 'No books match.'],
  ] as const)('with %i books, %s and "%s" says nothing is there', (total, filter, search, text) => {
    expect(emptyCatalogText(total, filter as CatalogFilter, search)).toBe(text);
  });
});

describe('the catalogue figures', () => {
  // Counted from the rows the list shows: a book added here counts at once, whatever the server
  // last said; the tiles count copies where the chips count titles.
  const shelf = [
    book('maths', { totalCopies: 6, currentlyOnLoan: 2, availableCopies: 4 }),
    book('efuru', { totalCopies: 2, currentlyOnLoan: 1, availableCopies: 1, overdueCount: 1 }),
    book('atlas'),
  ];
  it.each([
    ['the shelf', shelf, { titles: 3, available: 7, onLoan: 3, overdue: 1 }],
    [
      'the shelf and a new book',
      [...shelf, book('new', { totalCopies: 1, availableCopies: 1 })],
      { titles: 4, available: 8, onLoan: 3, overdue: 1 },
    ],
    ['no books', [], { titles: 0, available: 0, onLoan: 0, overdue: 0 }],
  ])('of %s', (_, books, figures) => {
    expect(catalogFigures(books)).toEqual(figures);
    expect(catalogFigures(books).titles).toBe(catalogCounts(books).ALL);
  });
});

describe('a loan turning overdue', () => {
  afterEach(() => vi.useRealTimers());

  it.each([
    ['late on its due day', '2025-03-10T23:59:00.000Z', 'BORROWED'],
    ['at the start of the next UTC day', '2025-03-11T00:00:00.000Z', 'OVERDUE'],
    ['a week later', '2025-03-18T09:00:00.000Z', 'OVERDUE'],
  ])('is on loan or overdue %s', (_, now, status) => {
    vi.useFakeTimers({ now: new Date(now) });
    expect(loanStatusNow({ status: 'BORROWED', dueDate: '2025-03-10T00:00:00.000Z' })).toBe(status);
  });

  it.each([
    ['RETURNED', 'RETURNED'],
    ['LOST', 'LOST'],
    ['OVERDUE', 'OVERDUE'],
  ])('leaves a %s loan past its due day as %s', (status, shown) => {
    vi.useFakeTimers({ now: new Date('2025-04-01T12:00:00.000Z') });
    expect(loanStatusNow({ status, dueDate: '2025-03-10T00:00:00.000Z' })).toBe(shown);
  });
});

describe('the book edit checks', () => {
  const form = (change: Partial<ReturnType<typeof bookFormOf>>) => ({
    ...bookFormOf(book('Efuru', { totalCopies: 3 })),
    ...change,
  });

  it.each([
    ['a blank title, before anything else', { title: '  ', totalCopies: '0' }, 3, "Enter the book's title."],
    ['0 copies', { totalCopies: '0' }, 0, 'Copies must be a whole number, 1 or more.'],
    ['1.5 copies', { totalCopies: '1.5' }, 0, 'Copies must be a whole number, 1 or more.'],
    ['no copies typed', { totalCopies: '' }, 0, 'Copies must be a whole number, 1 or more.'],
    [
      'fewer copies than are out',
      { totalCopies: '2' },
      3,
      "3 copies are out on loan, so there can't be fewer copies than that.",
    ],
    ['a year of "abc"', { publicationYear: 'abc' }, 0, 'The year must be a whole number.'],
    ['as many copies as are out', { totalCopies: '3' }, 3, null],
  ])('%s', (_, change, onLoan, problem) => {
    expect(bookEditProblem(form(change), onLoan)).toBe(problem);
  });

  it('sends the texts trimmed, an empty year as null and the copies as a number', () => {
    expect(
      updateLibraryInput(
        'b1',
        form({ title: ' Efuru ', publisher: ' Heinemann ', publicationYear: '', totalCopies: '4' }),
      ),
    ).toMatchObject({ id: 'b1', title: 'Efuru', publisher: 'Heinemann', publicationYear: null, totalCopies: 4 });
  });
});

describe('due dates', () => {
  it.each([
    ['the catalogue, from a local date', () => defaultDueDate(new Date(2025, 0, 25, 18, 30)), '2025-02-08'],
    ['the desk, 14 days after now in UTC', () => defaultDeskDueDate(Date.UTC(2025, 11, 25, 23, 30)), '2026-01-08'],
  ])('the first due date of %s', (_, due, day) => {
    expect(due()).toBe(day);
  });

  it.each([
    ['2025-03-10', '2025-03-10T00:00:00.000Z'],
    ['', null],
    ['2025-13-40', null],
  ])('sends the day "%s" as %s', (day, instant) => {
    expect(dueDateInstant(day)).toBe(instant);
  });
});
