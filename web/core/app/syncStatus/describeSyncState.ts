import type { SyncStatus } from './useSyncStatus';
import { timeAgo } from './timeAgo';

export type PillTone = 'ok' | 'warn' | 'bad' | 'busy';
export type PillIcon = 'cloud' | 'cloudOff' | 'alert' | 'cloudSync' | 'cloudUpload' | 'cloudCheck';

export interface PillDescription {
  tone: PillTone;
  icon: PillIcon;
  text: string;
  detail?: string;
}

const changes = (count: number) => `${count} change${count === 1 ? '' : 's'}`;

/** What the pill shows for a sync status. */
export function describeSyncState(
  status: Pick<SyncStatus, 'state' | 'online' | 'waiting' | 'attention' | 'lastFullSync'> &
    Partial<Pick<SyncStatus, 'failure'>>,
  now?: number,
): PillDescription {
  const { waiting, attention } = status;
  switch (status.state) {
    case 'online-only':
      return status.online
        ? { tone: 'ok', icon: 'cloud', text: 'Online' }
        : { tone: 'warn', icon: 'cloudOff', text: 'No connection', detail: 'Your screens need a connection.' };
    case 'attention':
      return {
        tone: 'bad',
        icon: 'alert',
        text: `${changes(attention)} need${attention === 1 ? 's' : ''} you`,
        detail: 'Open to see what happened and choose what to keep.',
      };
    case 'offline':
      return waiting > 0
        ? {
            tone: 'warn',
            icon: 'cloudOff',
            text: `Offline · ${changes(waiting)} saved here`,
            detail: 'Saved on this computer. They are sent when you reconnect.',
          }
        : {
            tone: 'warn',
            icon: 'cloudOff',
            text: 'Offline · all work saved here',
            detail: `Last synced ${timeAgo(status.lastFullSync, now)}.`,
          };
    case 'signin':
      return {
        tone: 'warn',
        icon: 'alert',
        text: waiting > 0 ? `Sign in to send ${changes(waiting)}` : 'Sign in to sync',
        detail: 'You signed in offline. Your work is saved here; sign in online to send it.',
      };
    case 'syncing':
      return { tone: 'busy', icon: 'cloudSync', text: waiting > 0 ? `Sending ${changes(waiting)}…` : 'Syncing…' };
    case 'failed':
      return {
        tone: 'bad',
        icon: 'alert',
        text: waiting > 0 ? `Sync failed · ${changes(waiting)} not sent` : 'Sync failed',
        detail: status.failure ?? 'The last sync did not finish.',
      };
    case 'waiting':
      return {
        tone: 'warn',
        icon: 'cloudUpload',
        text: `${changes(waiting)} waiting to send`,
        detail: 'Saved on this computer and queued.',
      };
    case 'never':
      return { tone: 'busy', icon: 'cloudSync', text: 'Not synced yet' };
    case 'synced':
      return {
        tone: 'ok',
        icon: 'cloudCheck',
        text: `All synced · ${timeAgo(status.lastFullSync, now)}`,
        detail: 'Every change on this computer is on the server.',
      };
  }
}
