import { describe, expect, it } from 'vitest';
import { toCsv } from '@/core/ui/csv/csv';
import {
  byId,
  DEFAULT_SORT,
  filterGradeRows,
  GRADE_CSV_COLUMNS,
  gradeCsvRows,
  gradeRowOf,
  gradeSummary,
  letterChoices,
  NO_FILTERS,
  nextSort,
  sessionChoices,
  sortGradeRows,
  termChoices,
  type GradeFilters,
  type GradeLookups,
  type GradeRow,
} from './studentGrades';

type Rec = Record<string, unknown>;

const sessions = [
  { id: 's1', year: 2024, termIds: ['t2', 't1'] },
  { id: 's2', year: 2025, termIds: [] },
  { id: 's3' },
  { id: 'gone', year: 2030, Deleted: 1 },
];
const terms = [
  { id: 't1', name: 'First Term', sessionId: 's1', start: '2024-09-09' },
  { id: 't2', name: 'Second Term', session: { id: 's1' }, start: '2025-01-06' },
  { id: 't9', name: 'Odd Term', sessionId: 's1', start: '2024-01-01' },
  { id: 'tx', name: 'Loose Term' },
];
const lookups: GradeLookups = {
  termsById: byId(terms),
  sessionsById: byId(sessions),
  cassById: byId([{ id: 'c1', name: 'First CA', percentage: 20 }]),
  gradeSystem: undefined,
};
const row = (over: Rec): GradeRow =>
  gradeRowOf({ id: 'g', subject: { name: 'Mathematics' }, createdAt: '2025-01-10T10:00:00.000Z', ...over }, lookups);

describe('a grade row', () => {
  it.each<[string, Rec, Partial<GradeRow>]>([
    [
      'an assignment of 7 points: the points earned, nothing to score them out of',
      { type: 'assignment', totalPoints: 7, percentage: 70 },
      { score: 7, outOf: null, assessment: 'Assignment', letter: 'A' },
    ],
    [
      'two thirds of a 30-point question set',
      { percentage: 66.666, question: { id: 'q', totalPoints: 30, paper: 'PAPER_ONE' } },
      { percentage: 66.7, score: 20, outOf: 30, assessment: 'Exam', paper: 'Paper one', letter: 'B' },
    ],
    [
      "a component's name and weight, and its term and session",
      { cassId: 'c1', type: 'CASS', termId: 't1', percentage: 55, totalPoints: 10 },
      { assessment: 'First CA', weight: 20, termName: 'First Term', sessionYear: '2024', score: 5.5 },
    ],
    [
      'a term not stored here: no session or term',
      { termId: 'missing', percentage: 50 },
      { termId: '', sessionId: '', termName: '', assessment: '—' },
    ],
    [
      'a percentage that is text or NaN',
      { percentage: '80', totalPoints: 10 },
      { percentage: null, score: null, letter: null },
    ],
    ['NaN', { percentage: Number.NaN }, { percentage: null, letter: null }],
    [
      'a percentage shown as 69.5: the letter of what is shown',
      { percentage: 69.45 },
      { percentage: 69.5, letter: 'A' },
    ],
    ['an unreadable date', { createdAt: 'soon', updatedAt: null }, { time: 0 }],
    ['no subject and no review status', { subject: null }, { subject: '—', review: 'APPROVED' }],
  ])('%s', (_, record, expected) => {
    expect(row(record)).toMatchObject(expected);
  });
});

describe('filters', () => {
  const at = (y: number, m: number, d: number, h: number, min = 0) => new Date(y, m - 1, d, h, min).toISOString();
  const rows = [
    row({ id: 'morning', createdAt: at(2025, 3, 4, 0, 0), termId: 't1', percentage: 80 }),
    row({ id: 'late', createdAt: at(2025, 3, 4, 23, 59), termId: 't2', percentage: 40, comment: 'Needs, "work"' }),
    row({ id: 'next', createdAt: at(2025, 3, 5, 0, 1), termId: 'missing', percentage: 61 }),
  ];
  const ids = (filters: Partial<GradeFilters>) => filterGradeRows(rows, { ...NO_FILTERS, ...filters }).map((r) => r.id);

  it.each<[string, Partial<GradeFilters>, string[]]>([
    ['"From" equal to "To" keeps the whole local day', { from: '2025-03-04', to: '2025-03-04' }, ['morning', 'late']],
    ['"To" includes late evening', { to: '2025-03-04' }, ['morning', 'late']],
    ['"From" starts at local midnight', { from: '2025-03-05' }, ['next']],
    ['a session filter drops a grade whose term is not stored', { session: 's1' }, ['morning', 'late']],
    ['a term', { term: 't2' }, ['late']],
    ['a letter', { letter: 'B' }, ['next']],
    ['the search reads the comment, any case', { search: 'WORK' }, ['late']],
    ["the search reads the term's name", { search: 'second term' }, ['late']],
  ])('%s', (_, filters, expected) => {
    expect(ids(filters)).toEqual(expected);
  });
});

describe('filter choices', () => {
  it('offers sessions newest first, with those met only in the rows, "Unknown" without a year', () => {
    const met = { ...row({}), sessionId: 'elsewhere', sessionYear: '2023' };
    expect(sessionChoices(sessions, [met]).map((c) => c.label)).toEqual(['2025', '2024', '2023', 'Unknown']);
  });

  it("lists a session's terms in its own order, unlisted terms last", () => {
    expect(termChoices('s1', terms, lookups.sessionsById, []).map((c) => c.value)).toEqual(['t2', 't1', 't9']);
    expect(termChoices('', terms, lookups.sessionsById, [])).toEqual([]);
  });

  it.each<[string, unknown, string[]]>([
    ['the default scale', undefined, ['A', 'B', 'C', 'D', 'E', 'F']],
    [
      "the school's own letters",
      [
        ['80 - 100', 'A1', 'Distinction'],
        ['0 - 79', 'F9', 'Fail'],
      ],
      ['A1', 'F9'],
    ],
  ])('the grade filter offers %s', (_, system, expected) => {
    expect(letterChoices(system)).toEqual(expected);
  });
});

describe('sorting', () => {
  const rows = [
    row({ id: 'older', createdAt: '2025-01-01T00:00:00Z', percentage: 50 }),
    row({ id: 'newer', createdAt: '2025-02-01T00:00:00Z', percentage: 70 }),
    row({ id: 'english', createdAt: '2024-12-01T00:00:00Z', subject: { name: 'English' } }),
  ];
  const order = (column: Parameters<typeof nextSort>[1], descending: boolean) =>
    sortGradeRows(rows, { column, descending }).map((r) => r.id);

  it.each<[Parameters<typeof nextSort>[1], boolean, string[]]>([
    ['Subject', false, ['english', 'newer', 'older']],
    ['Subject', true, ['newer', 'older', 'english']],
    ['Date', true, ['newer', 'older', 'english']],
    ['%', false, ['english', 'older', 'newer']], // no percentage counts as -1
  ])('by %s, descending %s', (column, descending, expected) => {
    expect(order(column, descending)).toEqual(expected);
  });

  it('turns the same column round and starts another descending only for dates', () => {
    expect(nextSort(DEFAULT_SORT, 'Date')).toEqual({ column: 'Date', descending: false });
    expect(nextSort(DEFAULT_SORT, 'Subject')).toEqual({ column: 'Subject', descending: false });
    expect(nextSort({ column: 'Subject', descending: false }, 'Date')).toEqual({ column: 'Date', descending: true });
  });
});

describe('summary', () => {
  it.each<[string, GradeRow[], boolean, Rec]>([
    [
      'over the filtered rows',
      [row({ percentage: 40 }), row({ percentage: 75.55 }), row({})],
      true,
      { countLabel: 'Grades shown of 9', count: 3, average: '57.8%', highest: '75.6%', lowest: '40%' },
    ],
    ['without a filter', [row({})], false, { countLabel: 'Grades', average: '—', highest: '—', lowest: '—' }],
  ])('%s', (_, shown, filtered, expected) => {
    expect(gradeSummary(shown, 9, filtered)).toMatchObject(expected);
  });
});

describe('the CSV file', () => {
  it('writes the header, an empty "Out of" for an assignment, and a comment that cannot run', () => {
    const csv = toCsv(
      GRADE_CSV_COLUMNS,
      gradeCsvRows([
        row({ type: 'assignment', totalPoints: 7, percentage: 70, comment: '=1+1', aiUsed: 1 }),
        row({ createdAt: null, percentage: 50, reviewStatus: 'PENDING', comment: 'Fine, "really"\nyes' }),
      ]),
    );
    expect(csv.split('\r\n')).toEqual([
      'Date,Subject,Assessment,Paper,Session,Term,Score,Out of,Percentage,Grade,Questions,Attempts,Review,AI marked,Comment',
      "2025-01-10,Mathematics,Assignment,,,,7,,70,A,,,Approved,Yes,'=1+1",
      ',Mathematics,,,,,,,50,C,,,Needs review,No,"Fine, ""really""\nyes"', // "—" is an empty cell
    ]);
  });
});
