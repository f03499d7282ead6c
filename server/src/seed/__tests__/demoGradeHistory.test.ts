import { describe, expect, it } from 'vitest';
import { schoolWeeks, seedDemoGradeHistory } from '../demoGradeHistory.js';

const terms = [
  { termId: 'last-third', from: '2026-04-20', to: '2026-07-17' },
  { termId: 'first', from: '2026-09-14', to: '2026-12-18' },
];
const days = (weeks: ReturnType<typeof schoolWeeks>) => weeks.map((w) => new Date(w.at).toISOString().slice(0, 10));

describe('the school weeks of the grade history', () => {
  it.each<[string, string, string, string, string]>([
    // today, first week's day, its term, last week's day, its term
    ['a Tuesday', '2026-12-15T09:00:00Z', '2026-07-08', 'last-third', '2026-12-09'],
    ['a Sunday', '2026-12-13T12:00:00Z', '2026-07-01', 'last-third', '2026-12-02'],
  ])('%s', (_, today, first, firstTerm, last) => {
    const weeks = schoolWeeks(terms, new Date(today), 15);
    expect(weeks).toHaveLength(15);
    expect(days(weeks)[0]).toBe(first);
    expect(weeks[0].termId).toBe(firstTerm);
    expect(days(weeks)[14]).toBe(last);
    // This week is left to the class pages.
    const monday = Date.parse(today) - ((new Date(today).getUTCDay() + 6) % 7) * 86_400_000;
    expect(weeks.every((w) => w.at < monday)).toBe(true);
    // The summer holiday has no week.
    expect(days(weeks).some((d) => d > '2026-07-17' && d < '2026-09-14')).toBe(false);
  });

  it('gives each student a test a week and an assignment every third week, its points those earned', () => {
    const made: Array<Record<string, unknown>> = [];
    const count = seedDemoGradeHistory((_, data) => String(made.push(data)), {
      studentIds: ['s1', 's2'],
      subjectIds: ['maths', 'english'],
      terms,
      today: new Date('2026-12-15T09:00:00Z'),
      random: () => 0.5,
    });
    expect(count).toBe(made.length);
    expect(made.filter((g) => g.type === 'CLASS_TEST')).toHaveLength(30);
    const assignments = made.filter((g) => g.type === 'assignment');
    expect(assignments).toHaveLength(10);
    for (const a of assignments) expect(Number(a.percentage)).toBe(Number(a.totalPoints) * 10);
    expect(made.every((g) => Date.parse(String(g.createdAt)) < Date.parse('2026-12-15T09:00:00Z'))).toBe(true);
  });
});
