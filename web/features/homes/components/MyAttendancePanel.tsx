import { teacherLinks } from '@/core/app/routes/roleLinks';
import { attendancePill, clockText, type AttendanceFigures } from '../utils/teacherHome';
import { HomePanel, PanelPlaceholder } from './HomePanel';
import styles from './StaffHome.module.css';

type AnyRecord = Record<string, unknown>;

const SHOWN = 5;
const DAY_MONTH = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short' });

function dayText(value: unknown): string {
  const date = new Date(String(value ?? ''));
  return Number.isNaN(date.getTime()) ? '' : DAY_MONTH.format(date);
}

/** "My Attendance": the rate as a bar, the figures and the five latest days (`records` newest first). */
export function MyAttendancePanel({
  records,
  loading,
  figures,
}: {
  records: readonly AnyRecord[];
  loading: boolean;
  figures: AttendanceFigures;
}) {
  let body;
  if (loading && records.length === 0) body = <PanelPlaceholder rows={2} />;
  else if (records.length === 0) body = <p className={styles.muted}>No attendance recorded yet</p>;
  else
    body = (
      <>
        <div className={styles.bar} aria-hidden="true">
          <div className={styles.barFill} style={{ width: `${figures.rate ?? 0}%` }} />
        </div>
        <div className={styles.figures}>
          <strong>{`${figures.rate ?? 0}%`}</strong>
          <span className={styles.pill}>{`${figures.present} Present`}</span>
          <span className={styles.pill}>{`${figures.late} Late`}</span>
          <span className={styles.pill}>{`${figures.absent} Absent`}</span>
        </div>
        <ul className={styles.rows}>
          {records.slice(0, SHOWN).map((record) => (
            <li key={String(record.id)} className={styles.row}>
              <span className={styles.rowMain}>{dayText(record.date)}</span>
              <span className={styles.badge}>{attendancePill(record.status)}</span>
              <span className={styles.muted}>{clockText(record.signInTime) ?? ''}</span>
            </li>
          ))}
        </ul>
      </>
    );
  return (
    <HomePanel title="My Attendance" link={['Full history', teacherLinks.attendance()]}>
      {body}
    </HomePanel>
  );
}
