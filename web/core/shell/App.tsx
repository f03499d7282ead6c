import { useEffect, useState } from 'react';
import { invoke, isNativeAvailable } from '@/core/native';
import styles from './App.module.css';

/**
 * First page until the application root lands: proves the page runs and can
 * reach the shell.
 */
export function App() {
  const [shellStatus, setShellStatus] = useState('checking');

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

  return (
    <main className={styles.page} data-shell-status={shellStatus}>
      <h1>QEN Admin</h1>
      <p>{shellStatus === 'connected' ? 'Connected to the desktop shell.' : 'Starting…'}</p>
    </main>
  );
}
