/**
 * The demo school's library: textbooks for each subject, readers and reference works, a term's
 * loans to students and teachers (some out, three overdue, several back, one lost), and the
 * librarian holding MANAGE_LIBRARY so the staff desk has someone to run it.
 */
import { DAY_MS } from '@qen/contract';
import { grantDemoPermission } from './demoPermissions.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** [title, author, category, copies, ISBN, publisher, year] */
type Book = [string, string, string, number, string, string, number];

export const DEMO_LIBRARY_BOOKS: readonly Book[] = [
  ['New General Mathematics for JSS 1', 'M. F. Macrae', 'TEXTBOOK', 6, '9780582566421', 'Pearson', 2014],
  ['New General Mathematics for JSS 2', 'M. F. Macrae', 'TEXTBOOK', 6, '9780582566438', 'Pearson', 2014],
  ['New General Mathematics for SS 1', 'J. B. Channon', 'TEXTBOOK', 4, '9781405869652', 'Pearson', 2015],
  ['Intensive English for JSS 1', 'O. Ogundipe', 'TEXTBOOK', 5, '9789780297015', 'Evans', 2016],
  ['Intensive English for SS 1', 'O. Ogundipe', 'TEXTBOOK', 4, '9789780297039', 'Evans', 2016],
  ['Basic Science for Junior Secondary Schools 1', 'STAN', 'TEXTBOOK', 5, '9789781291234', 'Longman', 2017],
  ['Basic Science for Junior Secondary Schools 2', 'STAN', 'TEXTBOOK', 5, '9789781291241', 'Longman', 2017],
  ['Basic Technology for JSS 1', 'A. Adeyemi', 'TEXTBOOK', 4, '9789781764512', 'Spectrum', 2018],
  ['Social Studies for Junior Secondary Schools', 'E. O. Iwuchukwu', 'TEXTBOOK', 4, '9789780812347', 'Africana', 2016],
  ['Civic Education for Junior Secondary Schools', 'F. Ezeh', 'TEXTBOOK', 4, '9789789139051', 'Learn Africa', 2018],
  [
    'Agricultural Science for Secondary Schools',
    'O. A. Komolafe',
    'TEXTBOOK',
    3,
    '9789781291562',
    'University Press',
    2015,
  ],
  ['Computer Studies for Junior Secondary Schools', 'T. Okafor', 'TEXTBOOK', 3, '9789781712346', 'Tonad', 2019],
  ['Le Français Facile 1', 'C. Ouedraogo', 'TEXTBOOK', 3, '9789780811234', 'Nelson', 2017],
  ['Essential Chemistry for Senior Secondary Schools', 'I. O. Odesina', 'TEXTBOOK', 3, '9789783765454', 'Tonad', 2016],
  ['Senior Secondary Physics', 'P. N. Okeke', 'TEXTBOOK', 3, '9789781703450', 'Macmillan', 2015],
  ['Modern Biology for Senior Secondary Schools', 'S. T. Ramalingam', 'TEXTBOOK', 3, '9789781751253', 'Africana', 2016],
  ['Things Fall Apart', 'Chinua Achebe', 'FICTION', 3, '9780385474542', 'Heinemann', 1958],
  ['Arrow of God', 'Chinua Achebe', 'FICTION', 2, '9780385014809', 'Heinemann', 1964],
  ['The Lion and the Jewel', 'Wole Soyinka', 'FICTION', 2, '9780192110466', 'Oxford University Press', 1963],
  ['Purple Hibiscus', 'Chimamanda Ngozi Adichie', 'FICTION', 2, '9781616202415', 'Algonquin', 2003],
  ['Half of a Yellow Sun', 'Chimamanda Ngozi Adichie', 'FICTION', 2, '9781400095209', 'Knopf', 2006],
  ['The Palm-Wine Drinkard', 'Amos Tutuola', 'FICTION', 1, '9780802133632', 'Faber and Faber', 1952],
  ['Eze Goes to School', 'Onuora Nzekwu', 'FICTION', 4, '9789781290800', 'African Universities Press', 1963],
  ['Without a Silver Spoon', 'Eddie Iroh', 'FICTION', 3, '9789781293335', 'Spectrum', 1981],
  ['The Drummer Boy', 'Cyprian Ekwensi', 'FICTION', 3, '9789781292345', 'African Universities Press', 1960],
  ['Efuru', 'Flora Nwapa', 'FICTION', 2, '9780435900267', 'Heinemann', 1966],
  ['Anthills of the Savannah', 'Chinua Achebe', 'FICTION', 1, '9780385260459', 'Heinemann', 1987],
  ['The Joys of Motherhood', 'Buchi Emecheta', 'FICTION', 1, '9780807616239', 'Heinemann', 1979],
  ['A History of Nigeria', 'Toyin Falola', 'NON_FICTION', 2, '9781107633728', 'Cambridge University Press', 2008],
  ['There Was a Country', 'Chinua Achebe', 'NON_FICTION', 1, '9781594204821', 'Penguin', 2012],
  ['Long Walk to Freedom', 'Nelson Mandela', 'NON_FICTION', 1, '9780316548182', 'Little, Brown', 1994],
  ['The Boy Who Harnessed the Wind', 'William Kamkwamba', 'NON_FICTION', 2, '9780061730337', 'William Morrow', 2009],
  [
    'Oxford Advanced Learner’s Dictionary',
    'A. S. Hornby',
    'REFERENCE',
    4,
    '9780194798792',
    'Oxford University Press',
    2020,
  ],
  ['Collins English Thesaurus', 'Collins', 'REFERENCE', 2, '9780008102852', 'HarperCollins', 2015],
  ['Philip’s Atlas for Nigeria', 'Philip’s', 'REFERENCE', 3, '9781849070256', 'Philip’s', 2018],
  ['Britannica Concise Encyclopedia', 'Encyclopaedia Britannica', 'REFERENCE', 1, '9781593392932', 'Britannica', 2006],
  ['WAEC Past Questions: Mathematics', 'WAEC', 'REFERENCE', 4, '9789789876540', 'Tonad', 2023],
  ['WAEC Past Questions: English Language', 'WAEC', 'REFERENCE', 4, '9789789876557', 'Tonad', 2023],
  ['National Geographic Kids (March issue)', 'National Geographic', 'PERIODICAL', 2, '', 'National Geographic', 2024],
  ['School Magazine: The Demo Herald', 'Press Club', 'OTHER', 3, '', 'Demo College', 2024],
];

/**
 * The loans: [book index, borrower ('student' n or 'teacher' n), days ago borrowed, days from
 * borrowing to the due date, what happened]. Three of the loans still out are past their due day.
 */
type Loan = [number, 'student' | 'teacher', number, number, number, 'out' | 'returned' | 'lost'];
const LOANS: readonly Loan[] = [
  [16, 'student', 0, 4, 14, 'out'],
  [19, 'student', 1, 6, 14, 'out'],
  [0, 'student', 2, 3, 14, 'out'],
  [0, 'student', 12, 2, 14, 'out'],
  [3, 'student', 3, 10, 14, 'out'],
  [29, 'teacher', 1, 5, 21, 'out'],
  [22, 'student', 4, 25, 14, 'out'], // overdue
  [17, 'student', 5, 30, 14, 'out'], // overdue
  [32, 'teacher', 2, 40, 21, 'out'], // overdue
  [23, 'student', 6, 35, 14, 'returned'],
  [16, 'student', 7, 45, 14, 'returned'],
  [5, 'student', 8, 28, 14, 'returned'],
  [30, 'teacher', 0, 50, 21, 'returned'],
  [24, 'student', 9, 33, 14, 'returned'],
  [20, 'student', 10, 60, 14, 'lost'],
  [36, 'student', 11, 18, 14, 'returned'],
];

export interface DemoLibraryPlace {
  schoolId: string;
  studentIds: readonly string[];
  teacherIds: readonly string[];
  /** The staff member who runs the library. */
  librarianId: string;
  today: Date;
}

/** Seeds the books and loans; answers the books' ids in `DEMO_LIBRARY_BOOKS` order. */
export function seedDemoLibrary(storage: Storage, put: Put, place: DemoLibraryPlace): string[] {
  const { schoolId } = place;
  const bookIds = DEMO_LIBRARY_BOOKS.map(([title, author, category, totalCopies, isbn, publisher, year]) =>
    put('library_books', {
      school: { id: schoolId },
      title,
      author,
      category,
      totalCopies,
      isbn: isbn || null,
      publisher,
      publicationYear: year,
      image: null,
      status: 'ACTIVE',
    }),
  );
  const now = place.today.getTime();
  for (const [book, kind, n, daysAgo, loanDays, outcome] of LOANS) {
    const borrowed = now - daysAgo * DAY_MS;
    const borrower =
      kind === 'student' ? { id: place.studentIds[n], model: 'STUDENT' } : { id: place.teacherIds[n], model: 'STAFF' };
    const back = outcome === 'out' ? null : new Date(borrowed + Math.min(loanDays - 2, daysAgo - 1) * DAY_MS);
    put('book_loans', {
      school: { id: schoolId },
      book: { id: bookIds[book] },
      borrower,
      issuedBy: { id: place.librarianId, model: 'STAFF' },
      dateBorrowed: new Date(borrowed).toISOString(),
      dueDate: new Date(borrowed + loanDays * DAY_MS).toISOString(),
      dateReturned: back ? back.toISOString() : null,
      status: outcome === 'out' ? 'BORROWED' : outcome === 'lost' ? 'LOST' : 'RETURNED',
      conditionOnReturn: outcome === 'out' ? null : outcome === 'lost' ? 'LOST' : 'GOOD',
      notes: outcome === 'lost' ? 'Left on the school bus; not found.' : null,
    });
  }
  grantDemoPermission(storage, place.librarianId, 'MANAGE_LIBRARY');
  return bookIds;
}
