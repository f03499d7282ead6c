import { Link } from 'react-router-dom';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { StaffRole } from './staffAdminScreens';
import { useStaffAdminScreens } from './useStaffAdminScreens';
import styles from './StaffAdmin.module.css';

/** The index of /teacher/admin and /non-teaching-staff/admin: one card per permitted screen. */
export function StaffAdminHome({ role }: { role: StaffRole }) {
  const { screens, loading } = useStaffAdminScreens(role);
  return (
    <div className={styles.page}>
      <h1 className={styles.heading}>Admin</h1>
      <p className={styles.hint}>
        What your school&apos;s admin has asked you to look after. These screens need an internet connection.
      </p>
      {loading && screens.length === 0 && <Spinner />}
      {!loading && screens.length === 0 && <p className={styles.empty}>You have not been given any admin work yet.</p>}
      <ul className={styles.cards}>
        {screens.map((entry) => (
          <li key={entry.to}>
            <Link to={entry.to} className={styles.card}>
              <span className={styles.cardTitle}>{entry.title}</span>
              <span className={styles.cardAbout}>{entry.about}</span>
            </Link>
          </li>
        ))}
      </ul>
    </div>
  );
}

export default StaffAdminHome;
