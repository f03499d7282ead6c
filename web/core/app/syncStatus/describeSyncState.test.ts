import { describe, expect, it } from 'vitest';
import { describeSyncState } from './describeSyncState';
import { timeAgo } from './timeAgo';
import { syncStateOf, type SyncState } from './useSyncStatus';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

describe('timeAgo', () => {
  it.each([
    [null, 'never'],
    [ago(-30), 'just now'],
    [ago(44), 'just now'],
    [ago(90), '2 min ago'],
    [ago(59 * 60), '59 min ago'],
    [ago(3_600), '1 hour ago'],
    [ago(2 * 3_600), '2 hours ago'],
    [ago(86_400), '1 day ago'],
    [ago(13 * 86_400), '13 days ago'],
  ])('%s → %s', (time, text) => {
    expect(timeAgo(time, NOW)).toBe(text);
  });

  it('gives the local date from 14 days on', () => {
    const time = ago(14 * 86_400);
    expect(timeAgo(time, NOW)).toBe(new Date(time).toLocaleDateString());
  });
});

describe('syncStateOf', () => {
  const base = {
    online: true,
    syncing: false,
    waiting: 0,
    attention: 0,
    oldestWaiting: null as string | null,
    lastFullSync: null as string | null,
    failure: null as string | null,
    hasLocalData: true,
    authExpired: false,
  };
  it.each<[string, Partial<typeof base>, SyncState]>([
    ['no synced store', { hasLocalData: false, attention: 3 }, 'online-only'],
    ['attention outranks offline', { attention: 1, waiting: 3, online: false }, 'attention'],
    ['offline', { online: false, authExpired: true, syncing: true }, 'offline'],
    ['expired token', { authExpired: true, syncing: true }, 'signin'],
    ['a run in progress', { syncing: true, waiting: 2 }, 'syncing'],
    ['a run in progress outranks the last failure', { syncing: true, failure: 'The disk is full.' }, 'syncing'],
    // An older full run must not read "all synced" over a store that is failing now.
    ['a failed store after a completed run', { failure: 'The disk is full.', lastFullSync: ago(10) }, 'failed'],
    ['a failed store with queued changes', { failure: 'The disk is full.', waiting: 2 }, 'failed'],
    ['queued changes', { waiting: 2, lastFullSync: ago(10) }, 'waiting'],
    ['a completed run', { lastFullSync: ago(10) }, 'synced'],
    ['a fresh database', {}, 'never'],
  ])('%s', (_label, facts, state) => {
    expect(syncStateOf({ ...base, ...facts })).toBe(state);
  });
});

describe('describeSyncState', () => {
  const status = (
    state: SyncState,
    over: Partial<{
      online: boolean;
      waiting: number;
      attention: number;
      lastFullSync: string | null;
      failure: string | null;
    }> = {},
  ) => ({
    state,
    online: true,
    waiting: 0,
    attention: 0,
    lastFullSync: null,
    ...over,
  });
  it.each([
    [status('online-only'), 'ok', 'Online', undefined],
    [status('online-only', { online: false }), 'warn', 'No connection', 'Your screens need a connection.'],
    [
      status('attention', { attention: 1 }),
      'bad',
      '1 change needs you',
      'Open to see what happened and choose what to keep.',
    ],
    [
      status('attention', { attention: 3 }),
      'bad',
      '3 changes need you',
      'Open to see what happened and choose what to keep.',
    ],
    [
      status('offline', { waiting: 2 }),
      'warn',
      'Offline · 2 changes saved here',
      'Saved on this computer. They are sent when you reconnect.',
    ],
    [
      status('offline', { lastFullSync: ago(2 * 3_600) }),
      'warn',
      'Offline · all work saved here',
      'Last synced 2 hours ago.',
    ],
    [
      status('signin', { waiting: 2 }),
      'warn',
      'Sign in to send 2 changes',
      'You signed in offline. Your work is saved here; sign in online to send it.',
    ],
    [
      status('signin'),
      'warn',
      'Sign in to sync',
      'You signed in offline. Your work is saved here; sign in online to send it.',
    ],
    [status('syncing', { waiting: 1 }), 'busy', 'Sending 1 change…', undefined],
    [status('syncing'), 'busy', 'Syncing…', undefined],
    [status('waiting', { waiting: 4 }), 'warn', '4 changes waiting to send', 'Saved on this computer and queued.'],
    [status('failed', { failure: 'The disk is full.' }), 'bad', 'Sync failed', 'The disk is full.'],
    [
      status('failed', { failure: 'The disk is full.', waiting: 2 }),
      'bad',
      'Sync failed · 2 changes not sent',
      'The disk is full.',
    ],
    [status('never'), 'busy', 'Not synced yet', undefined],
    [
      status('synced', { lastFullSync: ago(30) }),
      'ok',
      'All synced · just now',
      'Every change on this computer is on the server.',
    ],
    [
      status('synced', { lastFullSync: ago(90) }),
      'ok',
      'All synced · 2 min ago',
      'Every change on this computer is on the server.',
    ],
  ])('%o', (input, tone, text, detail) => {
    const { tone: shownTone, text: shownText, detail: shownDetail } = describeSyncState(input, NOW);
    expect({ tone: shownTone, text: shownText, detail: shownDetail }).toEqual({ tone, text, detail });
  });
});
