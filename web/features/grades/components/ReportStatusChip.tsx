import { REPORT_STATUS_LABELS } from '../utils/weeklyReport';
import styles from './WeeklyReports.module.css';

const STATUS_LOOK: Record<string, [colour: string, icon: string]> = {
  AUTO_GENERATED: ['#64748B', '⚡'],
  DRAFT: ['#D97706', '✏️'],
  SUBMITTED: ['#2563EB', '📤'],
  REVIEWED: ['#7C3AED', '✔️'],
  ACKNOWLEDGED: ['#059669', '📬'],
};

const PERFORMANCE_COLOURS: Record<string, string> = {
  EXCELLENT: '#059669',
  GOOD: '#2563EB',
  SATISFACTORY: '#D97706',
  NEEDS_IMPROVEMENT: '#EA580C',
  UNSATISFACTORY: '#DC2626',
};

/** The colour a performance level is written in; grey for a value outside the list. */
export const performanceColour = (value: unknown) => PERFORMANCE_COLOURS[String(value)] ?? '#64748B';

/** A report's status with its icon and label; a value outside the list as it is, in grey. */
export function ReportStatusChip({ status }: { status: string | null | undefined }) {
  const value = status ?? '';
  const [colour, icon] = STATUS_LOOK[value] ?? ['#64748B', '●'];
  return (
    <span className={styles.chip} style={{ color: colour, borderColor: colour }}>
      <span aria-hidden="true">{icon}</span> {REPORT_STATUS_LABELS[value] ?? value}
    </span>
  );
}
