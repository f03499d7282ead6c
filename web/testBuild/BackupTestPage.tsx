/**
 * A page for trying the backup panel and the download centre before the
 * settings pages exist: it opens the database of the stored session as
 * sign-in would (without a record key, so encrypted stores stay closed) and
 * shows how many school sessions it holds. Reached at "/backup-test".
 */
import { useEffect, useState } from 'react';
import { Provider } from 'react-redux';
import { DB } from '@/core/data/DB';
import { Portals } from '@/core/ui/kit/Portals';
import { store } from '@/core/app/store/store';
import { DownloadCenter } from '@/features/downloads/components/DownloadCenter';
import { BackupRestoreSettings } from '../features/backups/components/BackupRestoreSettings';
import { currentBackupTarget } from '../features/backups/utils/backupTarget';
import { errorText } from '@/core/data/errors';

type Opening =
  { state: 'opening' } | { state: 'ready'; dbName: string; sessions: number } | { state: 'failed'; message: string };

export function BackupTestPage() {
  const [opening, setOpening] = useState<Opening>({ state: 'opening' });

  useEffect(() => {
    document.title = 'QEN Admin';
    (async () => {
      const { dbName, encryptedStores } = currentBackupTarget();
      await DB.init({ dbName, encryptedStores });
      setOpening({ state: 'ready', dbName, sessions: (await DB.getAll('sessions')).length });
    })().catch((error: unknown) => setOpening({ state: 'failed', message: errorText(error) }));
  }, []);

  return (
    <Provider store={store}>
      <main style={{ padding: '1rem 2rem' }} data-backup-test={opening.state}>
        <h1>Backup &amp; Restore</h1>
        {opening.state === 'opening' && <p>Opening the local database…</p>}
        {opening.state === 'failed' && <p role="alert">{opening.message}</p>}
        {opening.state === 'ready' && (
          <>
            <p>
              {opening.dbName}: <span data-testid="session-count">{opening.sessions}</span> school sessions on this
              computer.
            </p>
            <BackupRestoreSettings />
          </>
        )}
      </main>
      <DownloadCenter />
      <Portals />
    </Provider>
  );
}
