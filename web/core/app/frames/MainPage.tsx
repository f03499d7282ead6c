import { mdiArrowLeft, mdiCogOutline, mdiHelpCircleOutline, mdiLockOutline } from '@mdi/js';
import { useState, type ReactNode } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import { Notifications } from '@/core/app/notifications/Notifications';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { Avatar } from './Avatar';
import { isClassPage, isRoleRoot } from './framePath';
import { readStoredSession } from './frameRecords';
import { Nav } from './Nav';
import { useLockShortcut } from './useLockShortcut';
import styles from './Frame.module.css';

export interface MainPageProps {
  /** The role's navigation element. */
  nav: ReactNode;
  /** Avatar image address. */
  src?: string | null;
}

/** The page frame every role screen renders inside: sidebar, top bar, status and the routed screen. */
export function MainPage({ nav, src }: MainPageProps) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [session] = useState(() => readStoredSession());
  // "Try again" remounts the routed screen rather than the whole frame.
  const [retry, setRetry] = useState(0);
  const classPage = isClassPage(pathname);
  useLockShortcut();

  return (
    <div className={styles.mainPage}>
      <aside className={styles.sidebar}>
        {isRoleRoot(pathname) ? (
          <div className={styles.backPlaceholder} />
        ) : (
          <Nav to={-1} path={mdiArrowLeft} text="Back" hideActive />
        )}
        {nav}
      </aside>
      <div className={styles.content}>
        {!classPage && (
          <header className={styles.topBar}>
            <OptionalScreen name="SyncStatusPill" />
            <Notifications onViewAll={() => navigate('notifications')} />
            <Nav to="settings" path={mdiCogOutline} text="Settings" />
            <Nav to="help" path={mdiHelpCircleOutline} text="Help" />
            <Nav onClick={() => DB.lockNow()} path={mdiLockOutline} text="Lock" hideActive />
            <Avatar src={src} name={session?.name} />
          </header>
        )}
        <OptionalScreen name="ConnectionNotice" props={{ onRetry: () => setRetry((count) => count + 1) }} />
        <OptionalScreen name="SavingIndicator" />
        <main className={styles.outlet} key={retry}>
          <Outlet />
        </main>
      </div>
    </div>
  );
}
