// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBackupActions } from '../api/backupActions';
import { ADMIN_ID, memoryStorage, session, STAFF_ID, TEACHER_ID } from '../testing/memoryStorage';
import { lastRotatingBackupKey } from '../utils/backupTarget';
import { FIRST_SCHEDULED_BACKUP_MS, SCHEDULED_BACKUP_EVERY_MS, useScheduledBackup } from './useScheduledBackup';

const HOUR = 3_600_000;

function schedule(auth: string) {
  const storage = memoryStorage({ auth });
  const made: Array<{ at: number; dbName: unknown }> = [];
  const actions = createBackupActions({
    invoke: async (cmd, args) => {
      if (cmd !== 'create_rotating_backup') throw new Error(`unexpected ${cmd}`);
      made.push({ at: Date.now(), dbName: args.dbName });
      return `/backups/${String(args.dbName)}-${Date.now()}.mirevaldbackup`;
    },
    saveDialog: async () => null,
    openDialog: async () => null,
    rotatingBackupsDir: async () => '/backups',
    db: { checkpoint: async () => {}, close: async () => {}, init: async () => {} },
    storage,
    now: () => Date.now(),
  });
  return { storage, made, run: actions.maybeRunScheduledBackup };
}

/** Advances the clock and lets the backup started by a timer finish. */
async function passes(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
}

const START = Date.UTC(2025, 2, 14, 8, 0);

beforeEach(() => {
  vi.useFakeTimers({ now: START });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('useScheduledBackup', () => {
  it('tries a minute after it starts, then every 6 hours, backing up once a day', async () => {
    const s = schedule(session('admin', ADMIN_ID));
    renderHook(() => useScheduledBackup(true, s.run));
    await passes(FIRST_SCHEDULED_BACKUP_MS - 1);
    expect(s.made).toEqual([]);
    await passes(1);
    expect(s.made.map((m) => m.at - START)).toEqual([FIRST_SCHEDULED_BACKUP_MS]);
    expect(s.storage.getItem(lastRotatingBackupKey(`mirevald-admin-${ADMIN_ID}`))).toBe(
      String(START + FIRST_SCHEDULED_BACKUP_MS),
    );

    // The 6, 12, 18 and 24 hour tries find the morning's backup younger than a day.
    await passes(4 * SCHEDULED_BACKUP_EVERY_MS - FIRST_SCHEDULED_BACKUP_MS);
    expect(s.made).toHaveLength(1);
    await passes(SCHEDULED_BACKUP_EVERY_MS);
    expect(s.made.map((m) => (m.at - START) / HOUR)).toEqual([FIRST_SCHEDULED_BACKUP_MS / HOUR, 30]);
  });

  it('stops with the frame and starts afresh when enabled again', async () => {
    const s = schedule(session('teacher', TEACHER_ID));
    const hook = renderHook(({ enabled }) => useScheduledBackup(enabled, s.run), { initialProps: { enabled: false } });
    await passes(SCHEDULED_BACKUP_EVERY_MS);
    expect(s.made).toEqual([]);

    hook.rerender({ enabled: true });
    await passes(FIRST_SCHEDULED_BACKUP_MS / 2);
    hook.rerender({ enabled: false });
    hook.rerender({ enabled: true });
    await passes(FIRST_SCHEDULED_BACKUP_MS / 2);
    expect(s.made).toEqual([]);
    await passes(FIRST_SCHEDULED_BACKUP_MS / 2);
    expect(s.made).toHaveLength(1);

    hook.unmount();
    s.storage.clear();
    s.storage.setItem('auth', session('teacher', TEACHER_ID));
    await passes(2 * SCHEDULED_BACKUP_EVERY_MS);
    expect(s.made).toHaveLength(1);
  });

  it('keeps one day per database: a teacher after an administrator on the same computer still gets one', async () => {
    const s = schedule(session('admin', ADMIN_ID));
    const hook = renderHook(() => useScheduledBackup(true, s.run));
    await passes(FIRST_SCHEDULED_BACKUP_MS);
    hook.unmount();

    s.storage.setItem('auth', session('teacher', TEACHER_ID));
    renderHook(() => useScheduledBackup(true, s.run));
    await passes(FIRST_SCHEDULED_BACKUP_MS);
    expect(s.made.map((m) => m.dbName)).toEqual([`mirevald-admin-${ADMIN_ID}`, `mirevald-teacher-${TEACHER_ID}`]);
  });

  it('makes none for non-teaching staff', async () => {
    const s = schedule(session('non-teaching-staff', STAFF_ID));
    renderHook(() => useScheduledBackup(true, s.run));
    await passes(3 * SCHEDULED_BACKUP_EVERY_MS);
    expect(s.made).toEqual([]);
  });
});
