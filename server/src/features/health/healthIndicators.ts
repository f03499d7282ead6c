/**
 * What a month's figures mean: the indicator groups with their baseline (the month before) and how
 * complete the records behind them are, the issues that cross the line for an action (ranked, at
 * most three), and the verdict on an action's number a month later.
 */
import { monthLabel, previousMonth, type HeadlineFigures, type MonthKey } from './healthFigures.js';

export const HEALTH_GROUPS = [
  { key: 'students', title: 'Students' },
  { key: 'academics', title: 'Academics' },
  { key: 'staff', title: 'Staff' },
  { key: 'operations', title: 'Operations' },
] as const;

export interface Indicator {
  key: string;
  group: string;
  label: string;
  unit: 'PERCENT' | 'MONEY' | 'DAYS' | 'COUNT';
  direction: 'HIGHER_BETTER' | 'LOWER_BETTER' | 'NEUTRAL';
  value: number | null;
  period: { kind: string; label: string };
  baseline: { kind: string; label: string; value: number | null; delta: number | null };
  completeness: { level: 'FULL' | 'PARTIAL' | 'THIN' | 'NONE'; percent: number | null; note: string | null };
  breakdown: Array<{ label: string; value: number }>;
}

export interface Issue {
  key: string;
  group: string;
  rank: number;
  indicatorKey: string;
  unit: string;
  records: boolean;
  title: string;
  why: string;
  evidence: string[];
  suggestedAction: string;
  goalFrom: number | null;
  goalTo: number | null;
  relatedAlertIds: string[];
}

const round1 = (n: number) => Math.round(n * 10) / 10;

function indicator(
  key: MonthKey,
  base: Pick<Indicator, 'key' | 'group' | 'label' | 'unit' | 'direction' | 'breakdown'>,
  value: number | null,
  before: number | null,
  records: number,
): Indicator {
  const prev = previousMonth(key);
  return {
    ...base,
    value,
    period: { kind: 'MONTH', label: monthLabel(key) },
    baseline: {
      kind: 'PREVIOUS_MONTH',
      label: monthLabel(prev),
      value: before,
      delta: value === null || before === null ? null : round1(value - before),
    },
    completeness:
      value === null
        ? { level: 'NONE', percent: 0, note: 'No records for this month.' }
        : records < 20
          ? { level: 'THIN', percent: null, note: `Only ${records} records.` }
          : { level: 'FULL', percent: 100, note: null },
    breakdown: base.breakdown,
  };
}

/** The month's indicators, in group order. */
export function indicatorsOf(key: MonthKey, f: HeadlineFigures): Indicator[] {
  const r = f.riskDistribution;
  const s = f.staffPunctuality;
  const many = 100;
  return [
    indicator(
      key,
      {
        key: 'attendance-rate',
        group: 'students',
        label: 'Student attendance',
        unit: 'PERCENT',
        direction: 'HIGHER_BETTER',
        breakdown: [],
      },
      f.attendanceTrend.currentRate,
      f.attendanceTrend.previousRate,
      many,
    ),
    indicator(
      key,
      {
        key: 'students-high-risk',
        group: 'students',
        label: 'Students in the high-risk band',
        unit: 'COUNT',
        direction: 'LOWER_BETTER',
        breakdown: [
          { label: 'High', value: r.high },
          { label: 'Medium', value: r.medium },
          { label: 'Low', value: r.low },
        ],
      },
      r.total > 0 ? r.high : null,
      null,
      r.total,
    ),
    indicator(
      key,
      {
        key: 'disciplinary-incidents',
        group: 'students',
        label: 'Disciplinary incidents',
        unit: 'COUNT',
        direction: 'LOWER_BETTER',
        breakdown: [],
      },
      f.disciplinaryTrend.currentCount,
      f.disciplinaryTrend.previousCount,
      many,
    ),
    indicator(
      key,
      {
        key: 'academic-average',
        group: 'academics',
        label: 'Average score',
        unit: 'PERCENT',
        direction: 'HIGHER_BETTER',
        breakdown: [],
      },
      f.academicTrend.currentAverage,
      f.academicTrend.previousAverage,
      many,
    ),
    indicator(
      key,
      {
        key: 'staff-on-time',
        group: 'staff',
        label: 'Staff signed in on time',
        unit: 'PERCENT',
        direction: 'HIGHER_BETTER',
        breakdown: [
          { label: 'Late', value: s.lateCount },
          { label: 'Sign-ins', value: s.totalRecords },
        ],
      },
      s.onTimeRate,
      null,
      s.totalRecords,
    ),
    indicator(
      key,
      {
        key: 'transport-use',
        group: 'operations',
        label: 'Bus seats in use',
        unit: 'PERCENT',
        direction: 'NEUTRAL',
        breakdown: [],
      },
      f.transportUtilization.utilizationRate,
      null,
      many,
    ),
    indicator(
      key,
      {
        key: 'hostel-occupancy',
        group: 'operations',
        label: 'Hostel beds in use',
        unit: 'PERCENT',
        direction: 'NEUTRAL',
        breakdown: [],
      },
      f.hostelOccupancy.occupancyRate,
      null,
      many,
    ),
  ];
}

interface Rule {
  indicatorKey: string;
  /** How far past the line the figure is (above 0 crosses it), or null when it does not apply. */
  weight: (i: Indicator) => number | null;
  issue: (i: Indicator) => Omit<Issue, 'rank' | 'relatedAlertIds' | 'records' | 'indicatorKey' | 'unit' | 'group'>;
}

const pct = (n: number | null) => (n === null ? 'not measured' : `${n}%`);

const RULES: Rule[] = [
  {
    indicatorKey: 'attendance-rate',
    weight: (i) => (i.value === null ? null : Math.max(92 - i.value, -(i.baseline.delta ?? 0) - 2)),
    issue: (i) => ({
      key: 'attendance',
      title: 'Student attendance is below where it should be',
      why: 'Students who miss school fall behind and are the first to drop out.',
      evidence: [`Attendance was ${pct(i.value)} (${i.baseline.label}: ${pct(i.baseline.value)}).`],
      suggestedAction: 'Call the parents of every student absent three days or more this month.',
      goalFrom: i.value,
      goalTo: Math.min(100, round1((i.value ?? 0) + 3)),
    }),
  },
  {
    indicatorKey: 'academic-average',
    weight: (i) => (i.value === null ? null : Math.max(55 - i.value, -(i.baseline.delta ?? 0) - 3)),
    issue: (i) => ({
      key: 'academics',
      title: 'Scores are falling',
      why: 'A falling average shows up in the terminal reports parents receive.',
      evidence: [`The average score was ${pct(i.value)} (${i.baseline.label}: ${pct(i.baseline.value)}).`],
      suggestedAction: 'Heads of department review the weakest subject with its teachers.',
      goalFrom: i.value,
      goalTo: Math.min(100, round1((i.value ?? 0) + 3)),
    }),
  },
  {
    indicatorKey: 'disciplinary-incidents',
    weight: (i) => (i.baseline.delta === null ? null : i.baseline.delta - 2),
    issue: (i) => ({
      key: 'discipline',
      title: 'More disciplinary incidents than last month',
      why: 'A rise in incidents usually starts in one class or one part of the day.',
      evidence: [`${i.value} incidents (${i.baseline.label}: ${i.baseline.value}).`],
      suggestedAction: 'Find the class and time of day behind the rise and agree a plan with its teachers.',
      goalFrom: i.value,
      goalTo: i.baseline.value,
    }),
  },
  {
    indicatorKey: 'staff-on-time',
    weight: (i) => (i.value === null ? null : 90 - i.value),
    issue: (i) => ({
      key: 'staff-punctuality',
      title: 'Staff are signing in late',
      why: 'Late sign-ins mean classes start without a teacher.',
      evidence: [`${pct(i.value)} of sign-ins were on time.`],
      suggestedAction: 'Speak with the staff who were late most often this month.',
      goalFrom: i.value,
      goalTo: 90,
    }),
  },
];

/** The issues that cross their line, the furthest first, at most three. */
export function issuesOf(indicators: Indicator[]): Issue[] {
  const found: Array<{ weight: number; issue: Omit<Issue, 'rank'> }> = [];
  for (const rule of RULES) {
    const ind = indicators.find((i) => i.key === rule.indicatorKey);
    const weight = ind ? rule.weight(ind) : null;
    if (!ind || weight === null || weight <= 0) continue;
    found.push({
      weight,
      issue: {
        ...rule.issue(ind),
        group: ind.group,
        indicatorKey: ind.key,
        unit: ind.unit,
        records: ind.completeness.level === 'THIN',
        relatedAlertIds: [],
      },
    });
  }
  return found
    .sort((a, b) => b.weight - a.weight)
    .slice(0, 3)
    .map((f, n) => ({ ...f.issue, rank: n + 1 }));
}

export type Verdict = 'IMPROVED' | 'NO_CHANGE' | 'WORSE' | 'NOT_MEASURABLE';

/** How an action's number moved from where it started, given which way is better. */
export function verdictOf(from: number | null, to: number | null, direction: Indicator['direction']): Verdict {
  if (from === null || to === null || direction === 'NEUTRAL') return 'NOT_MEASURABLE';
  const change = direction === 'HIGHER_BETTER' ? to - from : from - to;
  if (Math.abs(change) < 0.5) return 'NO_CHANGE';
  return change > 0 ? 'IMPROVED' : 'WORSE';
}

/** Whether the aim was reached, given which way is better. */
export function goalMet(to: number | null, goal: number | null, direction: Indicator['direction']): boolean {
  if (to === null || goal === null || direction === 'NEUTRAL') return false;
  return direction === 'HIGHER_BETTER' ? to >= goal : to <= goal;
}
