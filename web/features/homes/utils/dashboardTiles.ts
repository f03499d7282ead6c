/** What "At a glance" shows of the figures: three groups of tiles, each with its value, tone and line. */
import { formatCount, formatMoney } from '@/core/data/analytics/schoolAnalytics';
import type { DashboardFigures } from './dashboardFigures';

export type GlanceTone = 'ok' | 'warn' | 'bad';

export interface GlanceTile {
  label: string;
  value: string;
  /** The bar's fill, 0–100; absent for tiles without a bar or without a rate. */
  bar?: number;
  tone?: GlanceTone;
  line?: string;
  /** Relative to the administrator's home. */
  to: string;
}

export interface GlanceGroup {
  title: string;
  note?: string;
  tiles: GlanceTile[];
}

/** Whole percentages on this panel: 89.6 → "90%". */
export const wholePercent = (rate: number | null) => (rate === null ? '—' : `${Math.round(rate)}%`);

/** Judged on the one-decimal rate, before it is rounded for display. */
export function attendanceTone(rate: number | null): GlanceTone | undefined {
  if (rate === null) return undefined;
  return rate >= 90 ? 'ok' : rate >= 75 ? 'warn' : 'bad';
}

export function collectionTone(rate: number | null): GlanceTone | undefined {
  if (rate === null) return undefined;
  return rate >= 80 ? 'ok' : rate >= 50 ? 'warn' : 'bad';
}

const plural = (n: number, word: string) => `${formatCount(n)} ${word}${n === 1 ? '' : 's'}`;
const barOf = (rate: number | null) => (rate === null ? undefined : Math.min(100, Math.max(0, rate)));
const warnAbove = (n: number): GlanceTone | undefined => (n > 0 ? 'warn' : undefined);

function studentLine({ students }: DashboardFigures): string {
  if (students.marked === 0) return 'No register taken yet today';
  return [
    `${formatCount(students.present)} present of ${formatCount(students.marked)} marked`,
    students.late > 0 ? `${formatCount(students.late)} late` : '',
    `${formatCount(students.enrolled)} on roll`,
  ]
    .filter(Boolean)
    .join(' · ');
}

function staffLine({ staff }: DashboardFigures): string {
  if (staff.marked === 0) return 'No staff sign-ins yet today';
  return [
    `${formatCount(staff.present)} in of ${formatCount(staff.marked)} signed`,
    staff.late > 0 ? `${formatCount(staff.late)} late` : '',
    `${formatCount(staff.total)} staff`,
  ]
    .filter(Boolean)
    .join(' · ');
}

/**
 * The three groups of the panel; `termName` is the current term's, or null without one.
 * `pendingStaff` is the server's count of staff sign-ups waiting (the pending approvals page's
 * source; this computer never keeps them), null while it is not known.
 */
export function glanceGroups(
  figures: DashboardFigures,
  termName: string | null,
  pendingStaff: number | null = null,
): GlanceGroup[] {
  const { students, staff, fees } = figures;
  return [
    {
      title: 'Today',
      tiles: [
        {
          label: 'Student attendance',
          value: wholePercent(students.rate),
          bar: barOf(students.rate),
          tone: attendanceTone(students.rate),
          line: studentLine(figures),
          to: 'attendance/students',
        },
        {
          label: 'Staff attendance',
          value: wholePercent(staff.rate),
          bar: barOf(staff.rate),
          tone: attendanceTone(staff.rate),
          line: staffLine(figures),
          to: 'attendance/staff',
        },
        {
          label: 'Events this week',
          value: formatCount(figures.eventsThisWeek),
          line: 'Today and the next 7 days',
          to: 'events',
        },
      ],
    },
    {
      title: 'Fees',
      note: termName ? `${termName} term` : 'No current term set',
      tiles: [
        {
          label: 'Collected this term',
          value: formatMoney(fees.collectedTerm),
          line: plural(fees.paymentsTerm, 'payment'),
          to: 'finance?tab=payments',
        },
        {
          label: 'Collected today',
          value: formatMoney(fees.collectedToday),
          line: plural(fees.paymentsToday, 'payment'),
          to: 'finance?tab=payments',
        },
        {
          label: 'Outstanding fees',
          value: formatMoney(fees.outstanding),
          tone: warnAbove(fees.outstanding),
          line: `${plural(fees.owing, 'student')} owing · all terms`,
          to: 'finance?tab=fees',
        },
        {
          label: 'Collection rate',
          value: wholePercent(fees.collectionRate),
          bar: barOf(fees.collectionRate),
          tone: collectionTone(fees.collectionRate),
          line:
            fees.billedTerm > 0 ? `of ${formatMoney(fees.billedTerm)} billed this term` : 'Nothing billed this term',
          to: 'finance?tab=invoices',
        },
      ],
    },
    {
      title: 'School',
      tiles: [
        { label: 'Students', value: formatCount(students.enrolled), line: 'Current, on roll', to: 'students' },
        {
          label: 'Staff',
          value: formatCount(staff.total),
          line: `${formatCount(staff.teachers)} teaching · ${formatCount(staff.nonTeaching)} non-teaching`,
          to: 'staff/teachers',
        },
        {
          label: 'Awaiting approval',
          value: pendingStaff === null ? '—' : formatCount(pendingStaff),
          tone: warnAbove(pendingStaff ?? 0),
          line: pendingStaff === null ? 'Staff sign-ups · counted online' : 'Staff sign-ups',
          to: 'staff/teachers/pending',
        },
        {
          label: 'Open discipline cases',
          value: formatCount(figures.openDiscipline),
          tone: warnAbove(figures.openDiscipline),
          to: 'reports/disciplinary',
        },
        {
          label: 'Overdue library books',
          value: formatCount(figures.overdueBooks),
          tone: figures.overdueBooks > 0 ? 'bad' : undefined,
          to: 'assets/library',
        },
        {
          label: 'Open repairs',
          value: formatCount(figures.openMaintenance),
          tone: warnAbove(figures.openMaintenance),
          line: 'Maintenance logs',
          to: 'assets/maintenance',
        },
      ],
    },
  ];
}
