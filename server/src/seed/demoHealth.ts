/**
 * The demo school's health reports: the eleven months before this one kept as final reports (the
 * oldest three from before indicators and actions, at version 1), last month with three issues
 * citing the demo early-warning alerts and four actions (one carried forward from the month before,
 * one already done), and the current month worked out live. Five peer schools of the same country
 * and education system have opted in to benchmarking with a year of figures; the demo school has not.
 */
import { BENCHMARK_PEERS, HEALTH_ACTIONS, HEALTH_REPORTS, peerSchool, reportId } from '../features/health/index.js';
import {
  monthLabel,
  periodOf,
  previousMonth,
  type HeadlineFigures,
  type MonthKey,
} from '../features/health/healthFigures.js';
import { HEALTH_GROUPS, indicatorsOf, issuesOf, type Issue } from '../features/health/healthIndicators.js';
import type { ActionData } from '../features/health/healthActions.js';
import type { FollowUp, ReportData } from '../features/health/healthReports.js';
import type { Storage } from '../storage/db.js';

export interface DemoHealthPlace {
  schoolId: string;
  schoolName: string;
  country: string;
  educationSystem: string;
  /** The class teacher who owns last month's attendance action. */
  teacherId: string;
  teacherName: string;
  /** The staff member with VIEW_REPORTS who owns the scores action. */
  reportsStaffId: string;
  reportsStaffName: string;
  today: Date;
}

/** The demo alerts last month's issues cite (the alert centre's demo keeps them under these ids). */
export const DEMO_HEALTH_ALERT_IDS = {
  attendanceFalling: 'a1e700000000000000000001',
  studentDown: 'a1e700000000000000000002',
  scoresNotEntered: 'a1e700000000000000000003',
  feesBehind: 'a1e700000000000000000004',
} as const;

const MONTHS_KEPT = 11;
const VERSION_ONE_MONTHS = 3;

/** Plausible figures for the month `back` months ago, a little worse towards last month. */
function figuresFor(back: number, people: Array<{ id: string; name: string }>): HeadlineFigures {
  const wobble = ((back * 5) % 7) - 3;
  const attendance = 93 - (back === 1 ? 4.2 : 0) + wobble * 0.4;
  const late = 9 + ((back * 3) % 6);
  const total = 160 + ((back * 7) % 20);
  const r1 = (n: number) => Math.round(n * 10) / 10;
  return {
    attendanceTrend: { currentRate: r1(attendance), previousRate: r1(attendance + 1.1), delta: -1.1 },
    riskDistribution: { high: 14 + (back % 4), medium: 31, low: 255 - (back % 4), total: 300 },
    academicTrend: {
      currentAverage: r1(61 - (back === 1 ? 4 : 0) + wobble),
      previousAverage: 61,
      delta: r1(wobble - (back === 1 ? 4 : 0)),
    },
    disciplinaryTrend: { currentCount: 6 + (back % 5), previousCount: 7, delta: (back % 5) - 1 },
    staffPunctuality: {
      onTimeRate: r1(((total - late) / total) * 100),
      lateCount: late,
      totalRecords: total,
      byStaff: people.map((p, n) => ({
        staff: p.id,
        name: p.name,
        lateCount: 4 - n * 2,
        totalRecords: 20 + n,
        onTimeRate: r1(((16 + n * 3) / (20 + n)) * 100),
      })),
    },
    transportUtilization: { studentsUsingTransport: 96, totalSeatingCapacity: 120, utilizationRate: 80 },
    hostelOccupancy: { occupiedCount: 44, totalCapacity: 52, occupancyRate: 84.6 },
  };
}

const monthsBack = (today: Date, back: number): MonthKey => {
  let key: MonthKey = { year: today.getUTCFullYear(), month: today.getUTCMonth() + 1 };
  for (let n = 0; n < back; n += 1) key = previousMonth(key);
  return key;
};

const noonOn = (key: MonthKey, day: number) => new Date(Date.UTC(key.year, key.month - 1, day, 12)).toISOString();

/** Last month's three issues, each citing the demo alerts behind it. */
function lastMonthIssues(f: HeadlineFigures): Issue[] {
  const base = { records: false, why: '', evidence: [] as string[] };
  return [
    {
      ...base,
      key: 'attendance',
      group: 'students',
      rank: 1,
      indicatorKey: 'attendance-rate',
      unit: 'PERCENT',
      title: 'Student attendance fell for the second month running',
      why: 'Students who miss school fall behind and are the first to drop out.',
      evidence: [
        `Attendance was ${f.attendanceTrend.currentRate}%, down from ${f.attendanceTrend.previousRate}%.`,
        'JSS 2 A lost the most days.',
      ],
      suggestedAction: 'Call the parents of every student absent three days or more this month.',
      goalFrom: f.attendanceTrend.currentRate,
      goalTo: 92,
      relatedAlertIds: [DEMO_HEALTH_ALERT_IDS.attendanceFalling],
    },
    {
      ...base,
      key: 'academics',
      group: 'academics',
      rank: 2,
      indicatorKey: 'academic-average',
      unit: 'PERCENT',
      title: 'Scores are falling and some are not entered',
      why: 'A falling average shows up in the terminal reports parents receive.',
      evidence: ['One student is down in three subjects.', 'Scores for two CASS tests are still missing.'],
      suggestedAction: 'Heads of department review Mathematics results with its teachers.',
      goalFrom: f.academicTrend.currentAverage,
      goalTo: 60,
      relatedAlertIds: [DEMO_HEALTH_ALERT_IDS.studentDown, DEMO_HEALTH_ALERT_IDS.scoresNotEntered],
    },
    {
      ...base,
      key: 'fees',
      group: 'finance',
      rank: 3,
      indicatorKey: 'fees-outstanding',
      unit: 'MONEY',
      records: true,
      title: 'Fee collection is behind plan',
      why: 'Unpaid fees this far into term usually stay unpaid.',
      evidence: ['Twelve families owe more than half of this term’s fees.'],
      suggestedAction: 'The bursar calls every family more than half a term behind.',
      goalFrom: 1234567.6,
      goalTo: 800000,
      relatedAlertIds: [DEMO_HEALTH_ALERT_IDS.feesBehind],
    },
  ];
}

function action(
  key: MonthKey,
  fields: Partial<ActionData> & Pick<ActionData, 'id' | 'issueKey' | 'title' | 'ownerId' | 'ownerName'>,
): ActionData {
  const review = { year: key.month === 12 ? key.year + 1 : key.year, month: key.month === 12 ? 1 : key.month + 1 };
  return {
    year: key.year,
    month: key.month,
    reviewYear: review.year,
    reviewMonth: review.month,
    carriedMonths: 0,
    group: 'students',
    unit: 'PERCENT',
    indicatorKey: 'attendance-rate',
    detail: null,
    dueAt: noonOn(review, 28),
    status: 'OPEN',
    outcome: null,
    closedAt: null,
    closedByName: null,
    goalFrom: null,
    goalTo: null,
    resultValue: null,
    resultVerdict: null,
    ...fields,
  };
}

export function seedDemoHealth(storage: Storage, place: DemoHealthPlace): void {
  const { schoolId } = place;
  const last = monthsBack(place.today, 1);
  const before = monthsBack(place.today, 2);
  const people = [
    { id: place.teacherId, name: place.teacherName },
    { id: place.reportsStaffId, name: place.reportsStaffName },
  ];
  const lastFigures = figuresFor(1, people);
  const issues = lastMonthIssues(lastFigures);
  const admin = { ownerId: schoolId, ownerName: `Administrator (${place.schoolName})` };
  const actions: ActionData[] = [
    action(last, {
      id: 'a1e7a0000000000000000001',
      issueKey: 'attendance',
      title: issues[0].suggestedAction,
      detail: issues[0].title,
      ownerId: place.teacherId,
      ownerName: place.teacherName,
      carriedMonths: 1,
      goalFrom: issues[0].goalFrom,
      goalTo: issues[0].goalTo,
    }),
    action(last, {
      id: 'a1e7a0000000000000000002',
      issueKey: 'academics',
      group: 'academics',
      indicatorKey: 'academic-average',
      title: issues[1].suggestedAction,
      detail: issues[1].title,
      ownerId: place.reportsStaffId,
      ownerName: place.reportsStaffName,
      goalFrom: issues[1].goalFrom,
      goalTo: issues[1].goalTo,
    }),
    action(last, {
      id: 'a1e7a0000000000000000003',
      issueKey: 'fees',
      group: 'finance',
      unit: 'MONEY',
      indicatorKey: 'fees-outstanding',
      title: issues[2].suggestedAction,
      detail: issues[2].title,
      ...admin,
      goalFrom: issues[2].goalFrom,
      goalTo: issues[2].goalTo,
    }),
    action(last, {
      id: 'a1e7a0000000000000000004',
      issueKey: 'registers',
      title: 'Remind class teachers to mark the morning register by 8:15.',
      detail: 'Registers came in late in three classes.',
      ...admin,
      status: 'DONE',
      outcome: 'Registers are now in by 8:15 in every class.',
      closedAt: noonOn(last, 20),
      closedByName: place.schoolName,
    }),
    action(before, {
      id: 'a1e7a0000000000000000005',
      issueKey: 'staff-punctuality',
      group: 'staff',
      indicatorKey: 'staff-on-time',
      title: 'Speak with the staff who were late most often this month.',
      ...admin,
      status: 'DONE',
      outcome: 'Spoke with four teachers; two now use the early bus.',
      closedAt: noonOn(before, 25),
      closedByName: place.schoolName,
      goalFrom: 88.1,
      goalTo: 90,
      resultValue: lastFigures.staffPunctuality.onTimeRate,
      resultVerdict: 'IMPROVED',
    }),
  ];
  for (const a of actions) storage.saveDocument(HEALTH_ACTIONS, a.id, schoolId, { ...a });

  const followUp: FollowUp[] = [
    {
      actionId: actions[4].id,
      issueKey: 'staff-punctuality',
      group: 'staff',
      title: actions[4].title,
      ownerName: admin.ownerName,
      status: 'DONE',
      outcome: actions[4].outcome,
      label: 'Staff signed in on time',
      unit: 'PERCENT',
      from: 88.1,
      goal: 90,
      to: lastFigures.staffPunctuality.onTimeRate,
      verdict: 'IMPROVED',
      goalMet: (lastFigures.staffPunctuality.onTimeRate ?? 0) >= 90,
      text: `Staff signed in on time went from 88.1% to ${lastFigures.staffPunctuality.onTimeRate}%.`,
    },
    {
      actionId: actions[0].id,
      issueKey: 'attendance',
      group: 'students',
      title: actions[0].title,
      ownerName: place.teacherName,
      status: 'OPEN',
      outcome: null,
      label: 'Student attendance',
      unit: 'PERCENT',
      from: 91.2,
      goal: 92,
      to: lastFigures.attendanceTrend.currentRate,
      verdict: 'WORSE',
      goalMet: false,
      text: 'Not finished yet, so it is carried forward to this report.',
    },
  ];

  for (let back = 1; back <= MONTHS_KEPT; back += 1) {
    const key = monthsBack(place.today, back);
    const figures = back === 1 ? lastFigures : figuresFor(back, people);
    const versionOne = back > MONTHS_KEPT - VERSION_ONE_MONTHS;
    const generated = noonOn(monthsBack(place.today, back - 1), 1);
    const report: ReportData = {
      id: reportId(schoolId, key),
      schoolId,
      ...key,
      label: monthLabel(key),
      ...periodOf(key),
      ...figures,
      generatedAt: generated,
      emailedAt: generated,
      version: versionOne ? 1 : 2,
      provisional: false,
    };
    if (!versionOne) {
      const indicators = indicatorsOf(key, figures);
      if (back === 1) {
        indicators.push({
          key: 'fees-outstanding',
          group: 'finance',
          label: 'Fees still owed this term',
          unit: 'MONEY',
          direction: 'LOWER_BETTER',
          value: 1234567.6,
          period: { kind: 'TERM', label: 'This term so far' },
          baseline: { kind: 'PLAN', label: 'Plan for this point of term', value: 800000, delta: 434567.6 },
          completeness: { level: 'PARTIAL', percent: 80, note: 'Two payments are not yet matched to students.' },
          breakdown: [
            { label: 'JSS', value: 734567.6 },
            { label: 'SSS', value: 500000 },
          ],
        });
      }
      Object.assign(report, {
        groups: [...HEALTH_GROUPS, ...(back === 1 ? [{ key: 'finance', title: 'Fees' }] : [])],
        indicators,
        issues: back === 1 ? issues : issuesOf(indicators),
        followUp: back === 1 ? followUp : [],
        dataNotes: back === 1 ? ['Bus use is counted from the seats on the road, not from daily boarding.'] : [],
      });
    }
    storage.saveDocument(HEALTH_REPORTS, report.id, schoolId, { ...report });
  }

  const cohort = { country: place.country, educationSystem: place.educationSystem };
  [
    'Crestview College',
    'Unity Model School',
    'Bright Stars Academy',
    'Harmony Secondary School',
    'Royal Oak College',
  ].forEach((name, n) => {
    const id = `be7c00000000000000000${String(n + 1).padStart(3, '0')}`;
    storage.saveDocument(BENCHMARK_PEERS, id, id, { ...peerSchool(name, cohort, n, place.today.getTime()) });
  });
}
