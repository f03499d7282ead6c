/** "Library": the books there are, and the loans of the chosen period. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  labelCounts,
  notDeletedSql,
  personName,
  termDateFilter,
  tile,
  toNumber,
  type AnalyticsContext,
  type AnalyticsSection,
} from '@/core/data/analytics/schoolAnalytics';
import { codeSql, countWhen, orDash, personCountsSql, studentLink, type PersonCountRow } from './sectionSql';

const status = codeSql('l.status');
const notReturned = `(l.date_returned IS NULL OR TRIM(l.date_returned) = '')`;
/**
 * A loan still with its borrower: BORROWED, or already marked OVERDUE by the library, and not
 * returned. The library's own screens and the home screen count both as out.
 */
const onLoan = `${status} IN ('BORROWED', 'OVERDUE') AND ${notReturned}`;

export async function loadLibrarySection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const school = context.schoolId;
  const borrowed = termDateFilter(context, 'l.date_borrowed');
  const loans = `FROM book_loans l WHERE l.school_id = ? AND ${notDeletedSql('l')}${borrowed.sql}`;
  const params = [school, ...borrowed.params];
  const [books, totals, popular, borrowers, categories] = await Promise.all([
    analyticsSelectOne<{ titles: number; copies: number }>(
      context,
      `SELECT COUNT(*) AS titles, COALESCE(SUM(b.total_copies), 0) AS copies FROM library_books b
       WHERE b.school_id = ? AND ${notDeletedSql('b')}`,
      [school],
    ),
    analyticsSelectOne<{ loans: number; returned: number; out: number; overdue: number; damaged: number }>(
      context,
      `SELECT COUNT(*) AS loans, ${countWhen(`NOT ${notReturned} OR ${status} = 'RETURNED'`)} AS returned,
         ${countWhen(onLoan)} AS out,
         ${countWhen(`${onLoan} AND substr(l.due_date, 1, 10) < date('now')`)} AS overdue,
         ${countWhen(`${codeSql('l.condition_on_return')} IN ('DAMAGED', 'LOST')`)} AS damaged
       ${loans}`,
      params,
    ),
    analyticsSelect<{ id: string; title: string | null; author: string | null; loans: number }>(
      context,
      `SELECT b.id AS id, b.title AS title, b.author AS author, COUNT(*) AS loans
       FROM book_loans l JOIN library_books b ON b.id = l.book_id
       WHERE l.school_id = ? AND ${notDeletedSql('l')}${borrowed.sql}
       GROUP BY b.id ORDER BY loans DESC, b.title COLLATE NOCASE LIMIT 100`,
      params,
    ),
    analyticsSelect<PersonCountRow>(context, personCountsSql('l.borrower', loans, 100), params),
    analyticsSelect<{ label: string | null; count: number }>(
      context,
      `SELECT ${codeSql('b.category')} AS label, COUNT(*) AS count FROM library_books b
       WHERE b.school_id = ? AND ${notDeletedSql('b')} GROUP BY label ORDER BY count DESC, label`,
      [school],
    ),
  ]);

  const named = borrowers.filter((b) => toNumber(b.named) === 1);
  const overdue = toNumber(totals.overdue);
  const damaged = toNumber(totals.damaged);
  const topBook = popular[0];
  const topBorrower = named[0];
  const bookLink = (id: string) => adminLinks.libraryBook(String(id));

  return finishSection({
    key: 'library',
    title: 'Library',
    route: adminLinks.assetLibrary(),
    routeLabel: 'Open library',
    tiles: [
      tile('Book titles', formatCount(books.titles), { hint: `${formatCount(books.copies)} copies` }),
      tile('Loans', formatCount(totals.loans), { detail: 'books' }),
      tile('Returned', formatCount(totals.returned)),
      tile('Still out', formatCount(totals.out)),
      tile('Overdue', formatCount(overdue), overdue > 0 ? { tone: 'red' } : {}),
      tile('Returned damaged or lost', formatCount(damaged), damaged > 0 ? { tone: 'amber' } : {}),
      tile('Borrowers', formatCount(named.length), { detail: 'borrowers' }),
    ],
    bests: [
      topBook &&
        best('Most borrowed book', String(topBook.title ?? ''), `${formatCount(topBook.loans)} loans`, {
          to: bookLink(topBook.id),
        }),
      topBorrower &&
        best('Top borrower', personName(topBorrower), `${formatCount(topBorrower.count)} loans`, {
          to: studentLink(topBorrower),
        }),
    ],
    charts: [countChart('doughnut', 'Titles by category', labelCounts(categories))],
    details: {
      books: detailTable(
        'Most borrowed books',
        [
          { key: 'book', label: 'Book' },
          { key: 'author', label: 'Author' },
          { key: 'loans', label: 'Loans', align: 'right' },
        ],
        popular.map((b) => ({
          book: orDash(b.title),
          author: orDash(b.author),
          loans: toNumber(b.loans),
          to: bookLink(b.id),
        })),
      ),
      borrowers: detailTable(
        'Borrowers',
        [
          { key: 'borrower', label: 'Borrower' },
          { key: 'kind', label: 'Kind' },
          { key: 'loans', label: 'Loans', align: 'right' },
        ],
        named.map((b) => ({
          borrower: personName(b),
          kind: enumLabel(b.model),
          loans: toNumber(b.count),
          ...(studentLink(b) ? { to: studentLink(b) } : {}),
        })),
      ),
    },
  });
}
