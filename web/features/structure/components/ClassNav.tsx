import {
  mdiAccountGroup,
  mdiAccountStar,
  mdiCalendarCheck,
  mdiClipboardTextClock,
  mdiFileChart,
  mdiFileDocumentEdit,
  mdiGavel,
  mdiMapMarkerCheck,
  mdiTimetable,
  mdiViewDashboard,
} from '@mdi/js';
import { Nav } from '@/core/app/frames/Nav';
import styles from './ClassFrame.module.css';

/**
 * The class page's tabs in their order: [path below the class page, label, icon]. The screens of
 * the tabs are registered by the areas that own them; a tab whose screen is not built yet opens
 * the "Not available" notice in place.
 */
export const CLASS_TABS: ReadonlyArray<readonly [path: string, label: string, icon: string]> = [
  ['dashboard', 'Dashboard', mdiViewDashboard],
  ['timetable', 'Time Table', mdiTimetable],
  ['students', 'Students', mdiAccountGroup],
  ['attendance', 'Attendance', mdiCalendarCheck],
  ['weekly-reports', 'Weekly Reports', mdiClipboardTextClock],
  ['midterm-reports', 'Mid-term Reports', mdiFileChart],
  ['disciplinary-records', 'Disciplinary Records', mdiGavel],
  ['assignments', 'Assignments', mdiFileDocumentEdit],
  ['personal-developments', 'Personal Development Section', mdiAccountStar],
  ['check-in', 'Lesson Check-in', mdiMapMarkerCheck],
];

/** The tab bar of a class page; each tab links to its path below the page. */
export function ClassNav() {
  return (
    <nav className={styles.tabs} aria-label="Class tabs">
      {CLASS_TABS.map(([path, label, icon]) => (
        <Nav key={path} to={path} path={icon} text={label} className={styles.tab} />
      ))}
    </nav>
  );
}
