import { describe, expect, it } from 'vitest';
import {
  averageOneDecimal,
  averageTwoDecimals,
  gradeNote,
  gradeProgressSeries,
  mondayOf,
  progressFigures,
  reportAverage,
  reportProgressSeries,
  trendChipText,
  type ProgressPoint,
} from './progressSeries';
import { byId } from './studentGrades';

type Rec = Record<string, unknown>;

const DAY = 86_400_000;
const MONDAY = Date.UTC(2025, 0, 6);
const grade = (subject: string, percentage: unknown, at: number, over: Rec = {}): Rec => ({
  subject: { name: subject },
  percentage,
  createdAt: new Date(at).toISOString(),
  ...over,
});
const terms = byId([
  { id: 't1', name: 'First Term', sessionId: 's1', start: '2024-09-09' },
  { id: 't2', name: 'Second Term', sessionId: 's1', start: '2025-01-06' },
  { id: 't3', name: 'First Term', sessionId: 's2', start: '2025-09-08' },
]);
const sessions = byId([
  { id: 's1', year: 2024 },
  { id: 's2', year: 2025 },
]);

describe('averages', () => {
  it('rounds to one decimal, or to two over the entries that are numbers; nothing without values', () => {
    expect(averageOneDecimal([1, 2, 2])).toBe(1.7);
    expect(averageTwoDecimals([1, 2, 2, Number.NaN, 'x'])).toBe(1.67);
    expect(averageOneDecimal([])).toBeNull();
    expect(averageTwoDecimals([Number.NaN])).toBeNull();
  });

  it("takes a report's cumulative average, else its average grade", () => {
    expect(
      reportAverage({ academicProgress: [{ cumulativeAverage: 60, averageGrade: 10 }, { averageGrade: 71 }] }),
    ).toBe(65.5);
    expect(reportAverage({})).toBeNull();
  });
});

describe('the grade series', () => {
  it('shows the last twelve of fifteen weeks while the note counts every grade', () => {
    const grades = Array.from({ length: 15 }, (_, w) => grade('Maths', 50 + w, MONDAY + w * 7 * DAY + DAY));
    grades.push(grade('Maths', 'text', MONDAY), grade('Maths', Number.NaN, MONDAY));
    const series = gradeProgressSeries(grades, 'weeks', terms, sessions);
    expect(series.points).toHaveLength(12);
    expect(series.points[0].value).toBe(53);
    expect(series.gradeCount).toBe(15);
    expect(gradeNote(series.gradeCount)).toBe('Based on 15 recorded grades');
    expect(gradeNote(1)).toBe('Based on 1 recorded grade');
  });

  it.each<[string, number, string]>([
    ['a Sunday belongs to the week that began six days before', MONDAY + 6 * DAY + 23 * 3_600_000, '2025-01-06'],
    ['a Monday starts its own week', MONDAY + 7 * DAY, '2025-01-13'],
  ])('%s', (_, at, monday) => {
    expect(mondayOf(at).key).toBe(monday);
  });

  it.each<[string, number[], string | null]>([
    ['60 then 62', [60, 62], 'Improving'],
    ['60 then 61.9', [60, 61.9], 'Stable'],
    ['60 then 58', [60, 58], 'Declining'],
    ['one bucket', [60], null],
  ])('a subject at %s', (_, values, chip) => {
    const grades = values.map((v, w) => grade('Maths', v, MONDAY + w * 7 * DAY));
    const [maths] = gradeProgressSeries(grades, 'weeks', terms, sessions).subjects;
    expect(trendChipText(maths.trend)).toBe(chip);
  });

  it('groups by term and session, leaving out grades whose term is not stored', () => {
    const grades = [
      grade('Maths', 60, MONDAY, { termId: 't2' }),
      grade('Maths', 70, MONDAY, { termId: 't1' }),
      grade('English', 80, MONDAY, { term: { id: 't3' } }),
      grade('English', 90, MONDAY, { termId: 'unknown' }),
    ];
    const byTerm = gradeProgressSeries(grades, 'terms', terms, sessions);
    expect(byTerm.points).toEqual([
      { label: 'First Term 2024', shortLabel: 'First', value: 70 },
      { label: 'Second Term 2024', shortLabel: 'Second', value: 60 },
      { label: 'First Term 2025', shortLabel: 'First', value: 80 },
    ]);
    expect(byTerm.gradeCount).toBe(4);
    const bySession = gradeProgressSeries(grades, 'sessions', terms, sessions);
    expect(bySession.points.map((p) => [p.label, p.shortLabel, p.value])).toEqual([
      ['2024', '24', 65],
      ['2025', '25', 80],
    ]);
  });

  it('places the grades of a stored term whose session is not stored under "Unknown session"', () => {
    const withLoneTerm = byId([...terms.values(), { id: 't9', name: 'Third Term', sessionId: 's9' }]);
    const grades = [grade('Maths', 70, MONDAY, { termId: 't1' }), grade('Maths', 50, MONDAY, { termId: 't9' })];
    const bySession = gradeProgressSeries(grades, 'sessions', withLoneTerm, sessions);
    expect(bySession.points).toEqual([
      { label: 'Unknown session', shortLabel: '—', value: 50 },
      { label: '2024', shortLabel: '24', value: 70 },
    ]);
  });

  it('has no term points when no grade has a stored term, so the reports stand in', () => {
    const grades = [grade('Maths', 60, MONDAY)];
    expect(gradeProgressSeries(grades, 'terms', terms, sessions).points).toEqual([]);
    const fallback = reportProgressSeries('terms', {
      weekly: [],
      midTerm: [
        {
          term: { name: 'First Term' },
          midtermPeriodEnd: '2025-10-20',
          academicProgress: [{ subjectName: 'Maths', cumulativeAverage: 64, trend: 'IMPROVING' }],
        },
      ],
      terminal: [
        { term: { name: 'Third Term' }, updatedAt: '2025-07-20', overallAverage: 71.25, academicProgress: [] },
      ],
    });
    expect(fallback.points).toEqual([
      { label: 'Third Term (Terminal)', shortLabel: 'End', value: 71.25 },
      { label: 'First Term (Midterm)', shortLabel: 'Mid', value: 64 },
    ]);
    expect(fallback.subjects).toEqual([{ subjectName: 'Maths', value: 64, trend: 'IMPROVING' }]);
  });

  it("takes the sessions from the terminal reports, subjects from the latest year's last report", () => {
    const report = (session: Rec | null, overallAverage: number | null, subjectName: string) => ({
      session,
      overallAverage,
      academicProgress: [{ subjectName, cumulativeAverage: 50, averageGrade: 60, trend: 'STABLE' }],
    });
    const series = reportProgressSeries('sessions', {
      weekly: [],
      midTerm: [],
      terminal: [
        report({ id: 's2', year: 2025 }, 70, 'Late'),
        report({ id: 's1', year: 2024 }, 60, 'Early'),
        report({ id: 's2', year: 2025 }, 75, 'Later'),
        report(null, null, 'Nowhere'),
      ],
    });
    expect(series.points.map((p) => [p.label, p.value])).toEqual([
      ['—', 50],
      ['2024', 60],
      ['2025', 72.5],
    ]);
    expect(series.subjects.map((s) => s.subjectName)).toEqual(['Later']);
  });
});

describe('the figures', () => {
  const points = (...values: (number | null)[]): ProgressPoint[] =>
    values.map((value) => ({ label: '', shortLabel: '', value }));

  it.each<[string, ProgressPoint[], Rec]>([
    [
      'a fall from 70 to 65.5',
      points(70, 80, 65.5),
      { current: '65.5%', change: '-4.5', changeTone: 'down', dataPoints: 3 },
    ],
    ['a rise', points(60.111, 62.2), { change: '+2.09', changeTone: 'up' }],
    ['one point', points(60), { current: '60%', change: '—', dataPoints: 1 }],
    ['no data', points(), { current: '—', change: '—', dataPoints: 0 }],
  ])('%s', (_, shown, expected) => {
    expect(progressFigures(shown)).toMatchObject(expected);
  });
});
