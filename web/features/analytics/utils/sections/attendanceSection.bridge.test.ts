import { beforeAll, describe, expect, it } from 'vitest';
import { buildAnalyticsContext, type AnalyticsDb, type AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import { readOnlySelect } from '@/core/data/readOnlySql';
import { insertRows, useFreshDatabase } from '@/core/data/schema/views/testRows';
import type { SqlValue } from '@/core/data/sqlBridge';
import { loadAttendanceSection } from './attendanceSection';

// The register's figures are counted from grouped marks: these cases hold the stored values whose
// grouping could part or merge what one figure counts (a day with and without a time, a status in
// another case, a mark late by its flag, a student who changed class, a mark with no class, a
// student since deleted, a blank or padded source, a student's marks of two terms).
const db = useFreshDatabase();

const SCHOOL = 'register-school';
const TERM = 'register-term';
type Row = Record<string, SqlValue>;
let made = 0;
const row = (table: string, fields: Row): [string, Row] => [
  table,
  { id: `${table}-${(made += 1)}`, school_id: SCHOOL, ...fields },
];
const student = (id: string, classId: string | null, fields: Row = {}) =>
  row('students', { id, student_id: id, first_name: id, last_name: 'obi', class_id: classId, ...fields });
const mark = (studentId: string, date: string, status: string, fields: Row = {}) =>
  row('attendance', { student_id: studentId, date, status, term_id: TERM, class_id: 'sec-a', ...fields });

const statements: Array<[string, readonly SqlValue[]]> = [];
const reader: AnalyticsDb = {
  select: (query, values = []) => {
    statements.push([query, values]);
    return readOnlySelect(db.handle, query, values);
  },
};

let section: AnalyticsSection;
let allSessions: AnalyticsSection;

beforeAll(async () => {
  await insertRows(db.handle, [
    row('terms', {
      id: TERM,
      session_id: 'register-session',
      name: 'FIRST_TERM',
      start: '2026-02-02',
      end: '2026-04-30',
    }),
    row('classes', { id: 'class-1', name: 'jss 1', class_num: 1 }),
    row('class_sections', { id: 'sec-a', class_id: 'class-1', section: 'A' }),
    row('class_sections', { id: 'sec-b', class_id: 'class-1', section: 'B' }),
    student('amaka', 'sec-a'),
    student('bayo', 'sec-b'),
    student('gone', 'sec-a', { _deleted: 1 }),
    // Monday 2 February: once as a plain day, once with a time; one school day.
    mark('amaka', '2026-02-02', 'PRESENT', { source: '' }),
    mark('bayo', '2026-02-02T08:10:00.000Z', 'late', { source: ' qr ' }),
    // Tuesday: late by its flag only, a source in two spellings, an absence.
    mark('amaka', '2026-02-03', 'PRESENT', { late: 1, source: 'QR' }),
    mark('bayo', '2026-02-03', 'ABSENT', { source: null }),
    // Monday of the next week: bayo had moved from section A; one mark has no class at all.
    mark('amaka', '2026-02-09', 'Present'),
    mark('bayo', '2026-02-09', 'PRESENT', { class_id: 'sec-b' }),
    mark('amaka', '2026-02-10', 'ABSENT', { class_id: null }),
    // A student deleted since: the marks count, the student is in no list.
    mark('gone', '2026-02-09', 'ABSENT'),
    // Never counted.
    mark('amaka', '2026-02-11', 'not_marked'),
    mark('bayo', '2026-02-11', 'PRESENT', { _deleted: 1 }),
    // Another term's: counted over all sessions only, with the same student's and class's marks above.
    mark('amaka', '2026-05-04', 'ABSENT', { term_id: 'register-term-2' }),
    mark('amaka', '2026-05-05', 'LATE', { term_id: 'register-term-2' }),
  ]);
  section = await loadAttendanceSection(
    await buildAnalyticsContext({ schoolId: SCHOOL, termId: TERM, classNames: ['', 'JSS 1'], db: reader }),
  );
  allSessions = await loadAttendanceSection(
    await buildAnalyticsContext({ schoolId: SCHOOL, classNames: ['', 'JSS 1'], db: reader }),
  );
});

const tile = (label: string) => section.tiles.find((t) => t.label === label)?.value;
const chart = (title: string) => {
  const found = section.charts?.find((c) => c?.title === title);
  return found && { labels: found.labels, data: found.series.map((s) => s.data) };
};
const rows = (key: string, ...columns: string[]) =>
  section.details[key]?.rows.map((r) => columns.map((c) => (r as Record<string, unknown>)[c]));

describe('Attendance figures from grouped marks', () => {
  it.each<[string, () => unknown, unknown]>([
    ['records and students', () => [tile('Attendance records'), section.tiles[0].hint], ['8', '3 students']],
    // 2 Feb with and without a time is one day; 3, 9 and 10 Feb the others.
    ['school days', () => tile('School days marked'), '4'],
    // "late" in lower case and PRESENT flagged late are both late and both present.
    ['late arrivals', () => tile('Late arrivals'), '2'],
    ['absences', () => tile('Absences'), '3'],
    ['present rate', () => tile('Present rate'), '62.5%'],
    [
      'statuses, case folded, most first',
      () => chart('Records by status'),
      { labels: ['Present', 'Absent', 'Late'], data: [[4, 3, 1]] },
    ],
    [
      'sources: blank is the teacher, padded and upper case are one',
      () => chart('How attendance was taken'),
      { labels: ['Teacher', 'Qr'], data: [[6, 2]] },
    ],
    ['weekdays', () => chart('Present rate by weekday'), { labels: ['Monday', 'Tuesday'], data: [[80, 33.3]] }],
    [
      'weeks, labelled by their first marked day',
      () => chart('Present rate by week'),
      { labels: ['2026-02-02', '2026-02-09'], data: [[75, 50]] },
    ],
    // By the class each mark was taken in; the mark with no class is in no class.
    [
      'classes',
      () => rows('classes', 'class', 'records', 'present'),
      [
        ['JSS 1 B', 1, '100%'],
        ['JSS 1 A', 6, '66.7%'],
      ],
    ],
    // By the student's class now, every mark of theirs; the deleted student is left out.
    [
      'students by absence',
      () => rows('mostAbsent', 'student', 'class', 'records', 'absent', 'late'),
      [
        ['Amaka Obi', 'JSS 1 A', 4, 1, 1],
        ['Bayo Obi', 'JSS 1 B', 3, 1, 1],
      ],
    ],
    [
      'students by late arrivals',
      () => rows('mostLate', 'student', 'late'),
      [
        ['Amaka Obi', 1],
        ['Bayo Obi', 1],
      ],
    ],
  ])('%s', (_, figure, want) => {
    expect(figure()).toEqual(want);
  });

  // Over all sessions a student's and a class's marks of each term are summed into one row.
  it.each<[string, () => unknown, unknown]>([
    [
      'records, students and days',
      () => [allSessions.tiles[0].value, allSessions.tiles[0].hint, allSessions.tiles[2].value],
      ['10', '3 students', '6'],
    ],
    [
      'classes',
      () => allSessions.details.classes?.rows.map((r) => [r.class, (r as Record<string, unknown>).records, r.present]),
      [
        ['JSS 1 B', 1, '100%'],
        ['JSS 1 A', 8, '62.5%'],
      ],
    ],
    [
      'students by absence',
      () =>
        allSessions.details.mostAbsent?.rows.map((r) => {
          const cells = r as Record<string, unknown>;
          return [cells.student, cells.records, cells.absent, cells.late];
        }),
      [
        ['Amaka Obi', 6, 2, 2],
        ['Bayo Obi', 3, 1, 1],
      ],
    ],
  ])('all sessions: %s', (_, figure, want) => {
    expect(figure()).toEqual(want);
  });

  it('counts the marks from the register indexes alone, reading no row and sorting none', async () => {
    const register = statements.filter(([s]) => /FROM attendance a\b/.test(s));
    // The term's two statements and all sessions' two.
    expect(register).toHaveLength(4);
    for (const [statement, values] of register) {
      const plan = (await db.handle.select<{ detail: string }>(`EXPLAIN QUERY PLAN ${statement}`, values)).map(
        (p) => p.detail,
      );
      const reads = plan.filter((d) => /\b(SCAN|SEARCH) a\b/.test(d));
      expect(reads, statement).toEqual([expect.stringMatching(/USING COVERING INDEX idx_att_(marks|term_students) /)]);
      // The marks are grouped in the order the index holds them: a year of them is never sorted.
      expect(plan[plan.indexOf(reads[0]) + 1] ?? '', statement).not.toMatch(/TEMP B-TREE FOR GROUP BY/);
    }
  });
});
