import { Outlet } from 'react-router-dom';
import { useTeacherClass } from '../hooks/useTeacherClass';
import { ClassNav } from './ClassNav';
import { SideComponent } from './SideComponent';
import styles from './ClassFrame.module.css';

/** The class page: the tab bar above a card holding the routed tab beside the side panel. */
export function ClassFrame() {
  const { birthdays, events } = useTeacherClass();
  return (
    <div className={styles.frame}>
      <ClassNav />
      <div className={styles.card}>
        <main className={styles.tab}>
          <Outlet />
        </main>
        <SideComponent birthdays={birthdays} events={events} />
      </div>
    </div>
  );
}
