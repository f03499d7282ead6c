import { describe, expect, it } from 'vitest';
import {
  attendanceText,
  barOf,
  DAY_MS,
  engagementText,
  focusLines,
  gradesText,
  incidentText,
  NOTHING_STANDS_OUT,
  recentIncidents,
  subjectChanges,
  type BreakdownFacts,
  type SubjectChange,
} from './breakdown';
import { DEFAULT_WEIGHTS, totalLine } from './riskWeights';

const NOW = Date.parse('2026-12-16T12:00:00.000Z');
const daysAgo = (days: number) => new Date(NOW - days * DAY_MS).toISOString();

const calm: BreakdownFacts = {
  attendance: { present: 20, absent: 0, late: 0, percentage: 100 },
  average: 70,
  averageChange: 2,
  falling: [],
  low: [],
  incidents: [],
  engagement: null,
};
const subject = (name: string, current: number, previous: number | null = null): SubjectChange => ({
  name,
  current,
  previous,
  change: previous === null ? null : Math.round((current - previous) * 10) / 10,
});
const withApp = { ...DEFAULT_WEIGHTS, attendanceWeight: 30, gradeWeight: 30, engagementWeight: 20 };

describe('where to focus', () => {
  it.each<[string, Partial<BreakdownFacts>, typeof DEFAULT_WEIGHTS, string[]]>([
    [
      'attendance below 90 with absences and late marks',
      { attendance: { present: 14, absent: 4, late: 2, percentage: 80 } },
      DEFAULT_WEIGHTS,
      [
        "Attendance is 80.0% this term (4 absences, 2 late). Follow up with the student and parents on why they're missing school.",
      ],
    ],
    [
      'one absence and no late mark',
      { attendance: { present: 8, absent: 1, late: 0, percentage: 88.89 } },
      DEFAULT_WEIGHTS,
      [
        "Attendance is 88.9% this term (1 absence). Follow up with the student and parents on why they're missing school.",
      ],
    ],
    [
      'three late marks at good attendance',
      { attendance: { present: 17, absent: 0, late: 3, percentage: 100 } },
      DEFAULT_WEIGHTS,
      ['Late 3 times this term — punctuality needs attention.'],
    ],
    [
      'falling and low subjects, the first three each',
      {
        falling: [
          subject('Physics', 40, 70),
          subject('Chemistry', 50, 60),
          subject('Biology', 60, 66),
          subject('Art', 70, 75),
        ],
        low: [subject('Physics', 40, 70), subject('French', 45), subject('Music', 48), subject('History', 49)],
      },
      DEFAULT_WEIGHTS,
      [
        'Falling grades in Physics (-30 pts), Chemistry (-10 pts), Biology (-6 pts). Check in with those subject teachers.',
        'Below 50% in Physics (40%), French (45%), Music (48%). Consider extra lessons or revision support.',
      ],
    ],
    [
      'incidents with the newest one’s category',
      { incidents: [{ category: 'BULLYING_OR_HARASSMENT' }, { category: 'LATENESS' }] },
      DEFAULT_WEIGHTS,
      [
        '2 disciplinary incidents in the last 90 days (most recent: bullying or harassment). A counselling or pastoral check-in may help.',
      ],
    ],
    [
      'one incident without a category',
      { incidents: [{ title: 'Fight' }] },
      DEFAULT_WEIGHTS,
      ['1 disciplinary incident in the last 90 days. A counselling or pastoral check-in may help.'],
    ],
    [
      'app inactivity over a week',
      { engagement: { days: 12 } },
      withApp,
      ["Hasn't used the student app in 12 days — encourage them to keep up with revision."],
    ],
    [
      'never used the app',
      { engagement: { days: null } },
      withApp,
      ['Has never used the student app — help them get signed in.'],
    ],
    ['a week of inactivity is not yet worth a line', { engagement: { days: 7 } }, withApp, [NOTHING_STANDS_OUT]],
    ['app activity while its weight is 0', { engagement: { days: null } }, DEFAULT_WEIGHTS, [NOTHING_STANDS_OUT]],
    ['nothing stands out', {}, DEFAULT_WEIGHTS, [NOTHING_STANDS_OUT]],
  ])('%s', (_label, facts, weights, lines) => {
    expect(focusLines({ ...calm, ...facts }, weights)).toEqual(lines);
  });

  it('keeps the order attendance, grades, incidents, app', () => {
    const lines = focusLines(
      {
        ...calm,
        attendance: { present: 5, absent: 5, late: 0, percentage: 50 },
        falling: [subject('Physics', 55, 70)],
        low: [subject('French', 30)],
        incidents: [{ category: 'CONDUCT' }],
        engagement: { days: null },
      },
      withApp,
    );
    expect(lines.map((line) => line.split(' ')[0])).toEqual(['Attendance', 'Falling', 'Below', '1', 'Has']);
  });
});

describe('subjects from the grade trends', () => {
  const trend = (name: string | null, averages: Array<number | null>) => ({
    subject: { id: name, name },
    trends: averages.map((average, termIndex) => ({ termIndex, average })),
  });

  it('compares the current term with the latest earlier term that has an average', () => {
    const { falling, low } = subjectChanges(
      [trend('Physics', [80, null, 62.44]), trend('Chemistry', [40, 45, 41]), trend(null, [70, 60, 30])],
      2,
    );
    expect(falling).toEqual([
      { name: 'Unknown subject', current: 30, previous: 60, change: -30 },
      { name: 'Physics', current: 62.4, previous: 80, change: -17.6 },
    ]);
    expect(low.map((s) => s.name)).toEqual(['Unknown subject', 'Chemistry']);
  });

  it('leaves out a subject without an average this term, and takes the latest term when none is set', () => {
    expect(subjectChanges([trend('Physics', [40, 70, null])], 2)).toEqual({ falling: [], low: [] });
    expect(subjectChanges([trend('Physics', [70, 40, null])], null).low).toEqual([
      { name: 'Physics', current: 40, previous: 70, change: -30 },
    ]);
    // A first average has nothing to fall from.
    expect(subjectChanges([trend('Physics', [30])], 0).low).toEqual([
      { name: 'Physics', current: 30, previous: null, change: null },
    ]);
  });
});

describe('incidents', () => {
  it('keeps live records of the last 90 whole days, newest first', () => {
    const records = [
      { id: 'old', date: daysAgo(91) },
      { id: 'edge', date: daysAgo(90.5) },
      { id: 'gone', date: daysAgo(1), _deleted: true },
      { id: 'new', date: daysAgo(2) },
      { id: 'undated', date: null },
    ];
    expect(recentIncidents(records, NOW).map((r) => r.id)).toEqual(['new', 'edge']);
  });

  it.each([
    [{ title: 'Fight', severity: 'MAJOR', actionTaken: 'Detention' }, 'Fight · major — Detention'],
    [{ category: 'LATENESS' }, 'LATENESS'],
    [{ title: ' ', category: null }, 'Incident'],
  ])('writes %o as %s', (incident, text) => {
    expect(incidentText(incident)).toBe(text);
  });
});

describe('breakdown texts', () => {
  it.each([
    [attendanceText({ present: 0, absent: 0, late: 0, percentage: null }), 'No attendance recorded this term yet.'],
    [
      attendanceText({ present: 8, absent: 10, late: 2, percentage: 50 }),
      '50.0% this term — 8 present, 10 absent, 2 late.',
    ],
    [gradesText(null, null), 'No grades recorded this term yet.'],
    [gradesText(55, null), 'Average 55% this term (no previous term to compare).'],
    [gradesText(55.04, -15.26), 'Average 55% this term, down 15.3 pts from last term.'],
    [gradesText(72.5, 4), 'Average 72.5% this term, up 4 pts from last term.'],
    [engagementText(null), 'No app activity data synced yet.'],
    [engagementText({ days: null }), 'Has never used the student app.'],
    [engagementText({ days: 1 }), 'Last used the student app 1 day ago.'],
    [engagementText({ days: 9 }), 'Last used the student app 9 days ago.'],
  ])('%s', (text, expected) => {
    expect(text).toBe(expected);
  });
});

describe('score bars', () => {
  it.each([
    [26.4, 40, 0.66, 'high'],
    [26.3, 40, 0.6575, 'medium'],
    [13.2, 40, 0.33, 'medium'],
    [13.1, 40, 0.3275, 'low'],
    [50, 40, 1, 'high'],
    [5, 0, 0, 'low'],
  ])('%d of %d fills %d and is %s', (points, weight, fill, tone) => {
    expect(barOf(points, weight)).toEqual({ fill: expect.closeTo(fill, 6), tone });
  });
});

describe('the settings total line', () => {
  it.each([
    [DEFAULT_WEIGHTS, '✓ Total: 100 / 100'],
    [{ ...DEFAULT_WEIGHTS, gradeWeight: 39 }, '⚠ Total: 99 / 100 — adjust the sliders until this reads 100'],
    [{ ...DEFAULT_WEIGHTS, engagementWeight: 1 }, '⚠ Total: 101 / 100 — adjust the sliders until this reads 100'],
  ])('%o reads %s', (weights, line) => {
    expect(totalLine(weights)).toBe(line);
  });
});
