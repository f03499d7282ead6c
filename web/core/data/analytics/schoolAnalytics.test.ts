import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SqlValue } from '../sqlBridge';
import {
  analyticsSelect,
  analyticsSelectOne,
  buildAnalyticsContext,
  classLabel,
  enumLabel,
  finishSection,
  formatCount,
  formatMoney,
  formatPercent,
  localDayKey,
  percentOf,
  personName,
  tableColumns,
  termDateFilter,
  termFilter,
  termOrDateFilter,
  type AnalyticsContext,
  type AnalyticsDb,
} from './schoolAnalytics';

type Call = { query: string; values: readonly SqlValue[] };

/** A connection answering each statement with the rows of the first matching pattern. */
function fakeDb(answers: Array<[RegExp, unknown[] | Error]> = []) {
  const calls: Call[] = [];
  const db: AnalyticsDb = {
    async select<T>(query: string, values: readonly SqlValue[] = []) {
      calls.push({ query, values });
      const answer = answers.find(([pattern]) => pattern.test(query))?.[1] ?? [];
      if (answer instanceof Error) throw answer;
      return answer as T[];
    },
  };
  return { db, calls };
}

const context = (over: Partial<AnalyticsContext> = {}): AnalyticsContext => ({
  schoolId: 'school',
  sessionId: null,
  termId: null,
  termIds: null,
  from: null,
  to: null,
  classNames: [],
  db: null,
  ...over,
});

afterEach(() => vi.restoreAllMocks());

describe('buildAnalyticsContext', () => {
  it('adds no condition without a session or a term, and reads nothing', async () => {
    const { db, calls } = fakeDb();
    const built = await buildAnalyticsContext({ schoolId: 'school', db });
    expect(built.termIds).toBeNull();
    expect(calls).toEqual([]);
    expect(termFilter(built, 't.term_id')).toEqual({ sql: '', params: [] });
    expect(termOrDateFilter(built, 'p.term_id', 'p.date')).toEqual({ sql: '', params: [] });
  });

  it('reads a session’s live terms: earliest start, latest end', async () => {
    const { db, calls } = fakeDb([
      [
        /session_id/,
        [
          { id: 't2', start: '2026-01-08T00:00:00.000Z', end: '2026-04-04' },
          { id: 't1', start: '2025-09-08', end: '2025-12-18T00:00:00.000Z' },
          { id: 't3', start: null, end: null },
        ],
      ],
    ]);
    const built = await buildAnalyticsContext({ schoolId: 'school', sessionId: 's1', db });
    expect(calls[0].values).toEqual(['s1']);
    expect(built).toMatchObject({ termIds: ['t2', 't1', 't3'], from: '2025-09-08', to: '2026-04-04' });
  });

  it('a session whose terms are all deleted matches nothing, by term or by date', async () => {
    const built = await buildAnalyticsContext({ schoolId: 'school', sessionId: 's1', db: fakeDb().db });
    expect(built.termIds).toEqual([]);
    expect(termFilter(built, 'x.term_id').sql).toBe(' AND 1 = 0');
    expect(termDateFilter(built, 'x.date').sql).toBe(' AND 1 = 0');
  });

  it('a term without dates still filters by term, while date-only figures count nothing', async () => {
    const { db } = fakeDb([[/WHERE id = \?/, [{ id: 't1', start: null, end: '' }]]]);
    const built = await buildAnalyticsContext({ schoolId: 'school', termId: 't1', db });
    expect(termFilter(built, 'x.term_id')).toEqual({ sql: ' AND x.term_id IN (?)', params: ['t1'] });
    expect(termDateFilter(built, 'x.date')).toEqual({ sql: ' AND 1 = 0', params: [] });
  });

  it('a terms read that fails is logged and the choice counts nothing, never throwing to the screen', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { db } = fakeDb([[/FROM terms/, new Error('database is locked')]]);
    const built = await buildAnalyticsContext({ schoolId: 'school', termId: 't1', db });
    expect(built).toMatchObject({ termIds: [], from: null, to: null });
    expect(termFilter(built, 'x.term_id').sql).toBe(' AND 1 = 0');
    expect(warn).toHaveBeenCalledWith('[schoolAnalytics] query failed:', 'database is locked');
  });

  it('without a connection or a school the context stays unfiltered', async () => {
    const { db, calls } = fakeDb();
    expect((await buildAnalyticsContext({ schoolId: 'school', termId: 't1', db: null })).termIds).toBeNull();
    expect((await buildAnalyticsContext({ schoolId: '', termId: 't1', db })).termIds).toBeNull();
    expect(calls).toEqual([]);
  });
});

describe('term conditions', () => {
  const chosen = context({ termIds: ['t1', 't2'], from: '2025-09-08', to: '2026-04-04' });

  it('termOrDateFilter puts the term part first and the dates after', () => {
    expect(termOrDateFilter(chosen, 'p.term_id', 'p.date')).toEqual({
      sql: ' AND ((p.term_id IS NOT NULL AND p.term_id IN (?, ?)) OR (p.term_id IS NULL AND substr(p.date, 1, 10) BETWEEN ? AND ?))',
      params: ['t1', 't2', '2025-09-08', '2026-04-04'],
    });
  });
});

describe('analyticsSelect', () => {
  it('a failing statement is logged and gives no rows; One gives an empty object', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { db } = fakeDb([[/book_loans/, new Error('no such table: book_loans')]]);
    expect(await analyticsSelect({ db }, 'SELECT COUNT(*) AS n FROM book_loans')).toEqual([]);
    expect(await analyticsSelectOne({ db }, 'SELECT COUNT(*) AS n FROM book_loans')).toEqual({});
    expect(warn).toHaveBeenCalledWith('[schoolAnalytics] query failed:', 'no such table: book_loans');
  });

  it('without a connection reads nothing', async () => {
    expect(await analyticsSelect({ db: null }, 'SELECT 1')).toEqual([]);
    expect(await tableColumns({ db: null }, 'students')).toEqual(new Set());
  });

  it('asks for a table’s columns once per connection', async () => {
    const first = fakeDb([[/pragma_table_info/, [{ name: 'id' }, { name: 'status' }]]]);
    const second = fakeDb([[/pragma_table_info/, [{ name: 'id' }]]]);
    expect(await tableColumns({ db: first.db }, 'book_loans')).toEqual(new Set(['id', 'status']));
    await tableColumns({ db: first.db }, 'book_loans');
    expect(first.calls).toHaveLength(1);
    expect(first.calls[0].values).toEqual(['book_loans']);
    expect(await tableColumns({ db: second.db }, 'book_loans')).toEqual(new Set(['id']));
  });
});

describe('formatting', () => {
  it.each([
    [formatPercent(0), '0%'],
    [formatPercent(null), '—'],
    [formatPercent(87.46), '87.5%'],
    [formatPercent(90), '90%'],
    [formatMoney(1249.5), '₦1,250'],
    [formatMoney(null), '₦0'],
    [formatCount(1234), '1,234'],
    [formatCount('x'), '0'],
    [enumLabel('PARTIALLY_PAID'), 'Partially paid'],
    [enumLabel(''), 'Not set'],
    [personName({ firstName: 'ada', lastName: 'OBI' }), 'Ada Obi'],
    [personName({}), 'Unknown'],
    [classLabel({ classNum: 3, className: 'SS 1', section: 'A' }, ['JSS 1', 'JSS 2', 'JSS 3']), 'SS 1 A'],
    [classLabel({ classNum: 0, className: 'Year 7', section: 'B' }, ['JSS 1']), 'JSS 1 B'],
    [classLabel(null), '—'],
    [classLabel({ section: '' }), '—'],
    [localDayKey(new Date(2026, 0, 5, 23, 30)), '2026-01-05'],
  ])('%s is %s', (actual, expected) => expect(actual).toBe(expected));

  it('percentOf is null without a whole and has one decimal', () => {
    expect(percentOf(3, 0)).toBeNull();
    expect(percentOf(34, 40)).toBe(85);
    expect(percentOf(2, 3)).toBe(66.7);
  });

  it('finishSection fills the lists and drops nameless bests and empty charts', () => {
    const section = finishSection({
      key: 'k',
      title: 'T',
      bests: [
        null,
        { label: 'Best', name: '', value: '1', tone: 'best' },
        { label: 'B', name: 'N', value: '2', tone: 'best' },
      ],
      charts: [{ type: 'bar', title: 'C', labels: [], series: [] }],
    });
    expect(section).toMatchObject({ tiles: [], details: {}, charts: [] });
    expect(section.bests).toHaveLength(1);
  });
});
