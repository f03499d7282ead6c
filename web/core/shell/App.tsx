import { lazy, Suspense, useEffect, useState } from 'react';
import { invoke, isNativeAvailable } from '@/core/native';
import { KitGallery } from './kit/KitGallery';
import { VoiceTestPage } from '@/voice/VoiceTestPage';
import styles from './App.module.css';

const BackupTestPage = lazy(() => import('@/backups/testing/BackupTestPage').then((m) => ({ default: m.BackupTestPage })));

const FIRST_OPENED_KEY = 'firstOpenedAt';

type ShellStatus = 'checking' | 'connected' | 'unavailable';

/** Whether this computer has opened QEN before; remembers the first time. */
function useReturningVisit(): boolean {
  const [returning] = useState(() => {
    try {
      if (localStorage.getItem(FIRST_OPENED_KEY)) return true;
      localStorage.setItem(FIRST_OPENED_KEY, new Date().toISOString());
    } catch {
      /* storage unavailable: treat as a first visit */
    }
    return false;
  });
  return returning;
}

/**
 * First page until the application root lands: proves the page runs, keeps
 * its storage between launches and can reach the shell.
 */
export function App() {
  const [shellStatus, setShellStatus] = useState<ShellStatus>('checking');
  const returning = useReturningVisit();

  useEffect(() => {
    document.title = 'QEN Admin';
    if (!isNativeAvailable()) {
      setShellStatus('unavailable');
      return;
    }
    invoke<string>('greet', { name: 'QEN' })
      .then(() => setShellStatus('connected'))
      .catch(() => setShellStatus('unavailable'));
  }, []);

  if (window.location.pathname === '/kit-gallery') return <KitGallery />;
  if (window.location.pathname === '/backup-test') {
    return (
      <Suspense fallback={null}>
        <BackupTestPage />
      </Suspense>
    );
  }
  if (window.location.pathname === '/voice-test') return <VoiceTestPage />;

  return (
    <main className={styles.page} data-shell-status={shellStatus} data-visit={returning ? 'returning' : 'first'}>
      <div className={`${styles.accent} ${returning ? styles.returning : styles.first}`} />
      <h1>{returning ? 'Welcome back to QEN Admin' : 'Welcome to QEN Admin'}</h1>
      <p>
        {shellStatus === 'connected'
          ? 'Connected to the desktop shell.'
          : shellStatus === 'unavailable'
            ? 'The desktop shell is not available.'
            : 'Starting…'}
      </p>
    </main>
  );
}
