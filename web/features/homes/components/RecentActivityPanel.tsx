import { Clipboard, HelpCircle } from 'react-feather';
import { relativeTime, type ActivityEntry } from '../utils/teacherHome';
import { HomePanel } from './HomePanel';
import styles from './StaffHome.module.css';

/** "Recent Activity": assignments and question-bank actions of the last 30 days. */
export function RecentActivityPanel({ entries, now }: { entries: readonly ActivityEntry[]; now: Date }) {
  return (
    <HomePanel title="Recent Activity">
      {entries.length === 0 ? (
        <p className={styles.muted}>No recent activity</p>
      ) : (
        <ul className={styles.rows}>
          {entries.map((entry) => {
            const Icon = entry.kind === 'assignment' ? Clipboard : HelpCircle;
            return (
              <li key={entry.id} className={styles.row} data-activity={entry.kind}>
                <Icon size={16} aria-hidden="true" />
                <span className={styles.rowMain}>
                  <span>{entry.label}</span>
                  <span className={styles.muted}>{entry.detail}</span>
                </span>
                <span className={styles.muted}>{relativeTime(entry.time, now)}</span>
              </li>
            );
          })}
        </ul>
      )}
    </HomePanel>
  );
}
