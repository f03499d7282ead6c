import { useAppSelector } from '@/core/app/store/hooks';
import { MyControlRoomItems } from '@/features/control-room';
import { displayName, roleText } from '../utils/teacherHome';
import { Upcoming } from './Upcoming';
import styles from './StaffHome.module.css';

/**
 * The non-teaching staff member's first screen: a welcome, what is coming and their own Control Room
 * items. Offline only the welcome shows, as the two blocks need the server.
 */
export function NonTeachingStaffDashboard() {
  const member = useAppSelector((state) => state.nonTeachingStaff.nonTeachingStaff) as Record<string, unknown>;
  const role = roleText(member.nonTeachingRole);
  return (
    <div className={styles.page}>
      <section className={styles.welcome} aria-label="Welcome">
        <h1>{`Welcome, ${displayName(member, 'there')}`}</h1>
        {role && <p className={styles.muted}>{role}</p>}
      </section>
      <Upcoming />
      <MyControlRoomItems root="/non-teaching-staff" />
    </div>
  );
}
