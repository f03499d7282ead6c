import { describe, expect, it } from 'vitest';
import { subjectRowsWithTrends, typeTotals } from './analyticsReports';
import type { ExamTypeRow, SubjectRow, SubjectTrend } from './examAnalytics';

const type = (overrides: Partial<ExamTypeRow>): ExamTypeRow => ({
  id: 't',
  name: 'Paper',
  isActive: false,
  timeAllowedMins: null,
  sessionsRegistered: 0,
  sessionsSubmitted: 0,
  avgViolations: null,
  avgTimeUsedRatio: null,
  avgScore: null,
  passRate: null,
  aiGradedCount: 0,
  reviewPendingCount: 0,
  ...overrides,
});

describe('totals over an exam’s papers', () => {
  it('weights violations by sittings and takes plain means of the papers that have figures', () => {
    const totals = typeTotals([
      type({ sessionsRegistered: 10, sessionsSubmitted: 8, avgViolations: 0.35, avgScore: 60, passRate: 70 }),
      type({ sessionsRegistered: 3, sessionsSubmitted: 3, avgViolations: 1, avgScore: 45.25, aiGradedCount: 2 }),
      type({ reviewPendingCount: 4 }),
    ]);
    expect(totals).toEqual({
      sessionsRegistered: 13,
      sessionsSubmitted: 11,
      violations: 7, // 3.5 + 3, shown rounded
      aiGradedCount: 2,
      reviewPendingCount: 4,
      avgScore: 52.6,
      passRate: 70,
    });
    expect(typeTotals([])).toMatchObject({ avgScore: null, passRate: null, violations: 0 });
  });
});

describe('subject rows with their trends', () => {
  it('keeps the breakdown’s order and gives a subject without a trend too few terms to judge', () => {
    const row = (subjectId: string) => ({ subjectId, subjectName: subjectId, sample: 1 }) as SubjectRow;
    const trend = {
      subjectId: 'maths',
      trend: 'DECLINING',
      comparison: { previousAverage: 60, difference: -5, direction: 'DECLINED' },
    } as SubjectTrend;
    const rows = subjectRowsWithTrends([row('english'), row('maths')], [trend]);
    expect(rows.map((r) => [r.subjectId, r.trend, r.comparison?.difference ?? null])).toEqual([
      ['english', 'INSUFFICIENT_DATA', null],
      ['maths', 'DECLINING', -5],
    ]);
  });
});
