import { InfoCard } from '@/core/app/frames/InfoCard';
import { useAppSelector } from '@/core/app/store/hooks';
import { ControlRoomCard } from '@/features/control-room';
import { ADMIN_SHORTCUTS } from './adminShortcuts';
import { DashboardStats } from './DashboardStats';
import { SocialFeed } from './SocialFeed';
import { Upcoming } from './Upcoming';
import styles from './AdminMain.module.css';

/** The administrator's first screen: the day at a glance, what is coming, and the ways into the rest. */
export function AdminMain() {
  const schoolId = useAppSelector((state) => {
    const id = (state.school.school as { id?: unknown }).id;
    return typeof id === 'string' ? id : '';
  });
  return (
    <div className={styles.page}>
      <h1 className={styles.welcome}>Welcome to MirevaldTanso</h1>
      <DashboardStats />
      <Upcoming />
      <ControlRoomCard />
      {ADMIN_SHORTCUTS.map((group) => (
        <section key={group.heading} className={styles.group} aria-label={group.heading}>
          <div className={styles.groupHead}>
            <h2>{group.heading}</h2>
            <span className={styles.hint}>{group.hint}</span>
          </div>
          <div className={styles.cards}>
            {group.cards.map((card) => (
              <InfoCard key={card.title} src={card.image} title={card.title} desc={card.desc ?? ''} url={card.to} />
            ))}
          </div>
        </section>
      ))}
      <SocialFeed schoolId={schoolId} />
    </div>
  );
}
