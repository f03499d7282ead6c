import { KitDialog } from '@/core/ui/compact/kit';
/**
 * Pieces the administrator's weekly report list and its dialogs share: the overlay that closes on
 * Escape and on a click outside, the status badge, the performance pill and the week's dates.
 */
import type { ReactNode } from 'react';
import { REPORT_STATUS_LABELS, localDayOf } from '../utils/weeklyReport';
import styles from './AdminWeeklyReports.module.css';

const STATUS_COLOURS: Readonly<Record<string, string>> = {
  AUTO_GENERATED: '#6B7280',
  DRAFT: '#F59E0B',
  SUBMITTED: '#3B82F6',
  REVIEWED: '#8B5CF6',
  ACKNOWLEDGED: '#10B981',
};

const PERFORMANCE_COLOURS: ReadonlyArray<[RegExp, string]> = [
  [/excellent/i, '#10B981'],
  [/needs.improvement/i, '#F97316'],
  [/unsatisfactory/i, '#EF4444'],
  [/satisfactory/i, '#F59E0B'],
  [/good/i, '#3B82F6'],
];

/** A report's status on a chip in its colour; a value outside the list as it is, in grey. */
export function StatusBadge({ status }: { status: unknown }) {
  const value = String(status ?? '');
  const colour = STATUS_COLOURS[value] ?? '#6B7280';
  return (
    <span className={styles.badge} style={{ color: colour, borderColor: colour }}>
      {REPORT_STATUS_LABELS[value] ?? value}
    </span>
  );
}

/** The colour of a performance word; grey for one it does not know. */
export const performanceColour = (value: unknown): string =>
  PERFORMANCE_COLOURS.find(([words]) => words.test(String(value ?? '')))?.[1] ?? '#6B7280';

/** A performance value as it comes, "N/A" when empty. */
export function PerformancePill({ value }: { value: unknown }) {
  const text = value === null || value === undefined || value === '' ? 'N/A' : String(value);
  return (
    <span className={styles.pill} style={{ background: performanceColour(value) }}>
      {text}
    </span>
  );
}

const DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });

/** "03 Mar 2025 – 07 Mar 2025": the stored calendar days, whatever the time zone. */
export function weekLabel(report: { weekStart?: unknown; weekEnd?: unknown }): string {
  const day = (value: unknown) => {
    const date = localDayOf(value);
    return date ? DAY.format(date) : '—';
  };
  return `${day(report.weekStart)} – ${day(report.weekEnd)}`;
}

/** Initials of a first and last name, upper-cased. */
export const initialsOf = (student: { firstName?: unknown; lastName?: unknown } | null | undefined) =>
  `${String(student?.firstName ?? '').charAt(0)}${String(student?.lastName ?? '').charAt(0)}`.toUpperCase();

/** A dialog over a backdrop: Escape and a click outside close it unless `locked`. */
export function Overlay({
  label,
  onClose,
  locked = false,
  side = false,
  children,
}: {
  label: string;
  onClose: () => void;
  locked?: boolean;
  /** A drawer at the right instead of a centred dialog. */
  side?: boolean;
  children: ReactNode;
}) {
  return (
    <KitDialog
      className={side ? styles.drawer : styles.dialog}
      backdropClassName={styles.backdrop}
      label={label}
      onClose={() => !locked && onClose()}
      outsideCloses
    >
      {children}
    </KitDialog>
  );
}
