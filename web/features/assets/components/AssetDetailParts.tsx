import { mdiAlertOutline, mdiRefresh } from '@mdi/js';
import { Icon } from '@mdi/react';
import { Button } from '@/core/ui/kit/Button';
import { Spinner } from '@/core/ui/kit/Spinner';
import { DetailChip } from '@/features/people';
import styles from './Facilities.module.css';

/**
 * The head of an equipment or facility page: whether the server is reachable, Refresh and Edit, and,
 * when the server's copy could not be read, that the last synced copy is shown.
 */
export function AssetDetailTopBar({
  server,
  onRefresh,
  onEdit,
}: {
  /** The read of the server's copy: whether it is reachable, running, or failed. */
  server: { isOnline: boolean; loading: boolean; error?: { message: string } | null };
  onRefresh: () => void;
  onEdit: () => void;
}) {
  const { isOnline, error } = server;
  return (
    <>
      <div className={styles.topBar}>
        <DetailChip tone={isOnline ? 'green' : 'amber'}>{isOnline ? 'Online' : 'Offline'}</DetailChip>
        <div className={styles.actions}>
          <Button onClick={onRefresh}>
            <Icon path={mdiRefresh} size={0.7} spin={server.loading} aria-hidden="true" /> Refresh
          </Button>
          <Button onClick={onEdit}>Edit</Button>
        </div>
      </div>
      {error && (
        <p className={styles.error} role="alert">
          <Icon path={mdiAlertOutline} size={0.7} aria-hidden="true" />{' '}
          {`Live data could not be refreshed (${error.message}). Showing the last synced copy.`}
        </p>
      )}
    </>
  );
}

/** What an equipment or facility page shows while its record is not there: loading, or why it is missing. */
export function AssetDetailMissing({
  noun,
  loading,
  isOnline,
}: {
  /** "equipment" or "facility", as the texts name it. */
  noun: string;
  loading: boolean;
  isOnline: boolean;
}) {
  if (loading) return <Spinner message={`Loading ${noun}…`} />;
  return (
    <p>{isOnline ? `This ${noun} could not be found.` : `No local record for this ${noun}, and you're offline.`}</p>
  );
}
