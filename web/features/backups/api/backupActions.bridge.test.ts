/**
 * The backup actions over the shell's loopback host: real backup commands,
 * the real SQL bridge and the host's scripted file dialogs.
 */
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { invoke } from '@/core/native';
import { appDataDir, join as joinPath } from '@/core/native/path';
import { openDialog, saveDialog } from '@/core/native/services';
import type { LocalDatabase } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { memoryStorage, session } from '../testing/memoryStorage';
import { createBackupActions, type BackupActions } from './backupActions';
import { rawConnection } from '@/core/data/testing/rawConnection';

const bridge = useBridgeDatabase();
const userId = randomServerId();
const dbName = `mirevald-admin-${userId}`;
let db: LocalDatabase;
let actions: BackupActions;

/** Queues the answers of the next file dialogs. */
async function answerDialogs(...answers: Array<string | null>) {
  const res = await fetch(`${bridge.host.origin}/__qen/test/dialog-answers`, {
    method: 'POST',
    headers: { 'X-QEN-Token': bridge.host.token, 'Content-Type': 'application/json' },
    body: JSON.stringify(answers),
  });
  expect(res.status).toBe(200);
}

async function sessionYears(): Promise<string[]> {
  const rows = await rawConnection(db).select<{ year: string }>('SELECT year FROM sessions ORDER BY year');
  return rows.map((r) => r.year);
}

beforeAll(async () => {
  db = bridge.newDatabase({ isOffline: () => false });
  await db.init({ dbName });
  actions = createBackupActions({
    invoke: (cmd, args) => invoke(cmd, args),
    saveDialog,
    openDialog: (options) => openDialog(options),
    rotatingBackupsDir: async () => joinPath(await appDataDir(), 'backups'),
    db,
    storage: memoryStorage({ auth: session('admin', userId) }),
    now: () => Date.now(),
  });
  mkdirSync(join(bridge.host.dataHome, 'usb'));
});

describe('passphrase backups', () => {
  it('exports to the chosen file and restores it over later changes', async () => {
    await db.put('sessions', { id: randomServerId(), year: '2024/2025' }, false);
    const chosen = join(bridge.host.dataHome, 'usb', 'school.mirevaldbackup');
    await answerDialogs(chosen);
    await expect(actions.exportBackup('correct horse')).resolves.toBe(chosen);
    expect(readFileSync(chosen).subarray(0, 4).toString('latin1')).toBe('MRVB');

    await db.put('sessions', { id: randomServerId(), year: '2025/2026' }, false);
    await answerDialogs(chosen);
    const picked = await actions.chooseBackupFile();
    expect(picked).toBe(chosen);
    await expect(actions.importBackup('correct horse', picked!)).resolves.toBe(true);
    expect(await sessionYears()).toEqual(['2024/2025']);
  });

  it('leaves the database open and unchanged after a wrong passphrase', async () => {
    const chosen = join(bridge.host.dataHome, 'usb', 'school.mirevaldbackup');
    await db.put('sessions', { id: randomServerId(), year: '2026/2027' }, false);
    await expect(actions.importBackup('wrong horse', chosen)).rejects.toBe(
      'Wrong passphrase, or the backup file is corrupted.',
    );
    expect(await sessionYears()).toEqual(['2024/2025', '2026/2027']);
  });
});

describe('rotating backups', () => {
  it('keeps the oldest of five through the safety copy made before restoring it', async () => {
    const made: string[] = [];
    for (let i = 0; i < 5; i++) {
      await db.put('sessions', { id: randomServerId(), year: `20${30 + i}/20${31 + i}` }, false);
      made.push(await actions.runRotatingBackup());
      await new Promise((r) => setTimeout(r, 3)); // distinct millisecond names
    }
    const listed = await actions.listRotatingBackups();
    expect(listed.map((e) => e.path)).toEqual([...made].reverse());
    const oldest = listed[4];
    expect(oldest).toEqual({
      filename: basename(made[0]),
      path: made[0],
      sizeBytes: expect.any(Number),
      createdAtMillis: expect.any(Number),
    });

    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await actions.makeSafetyCopy(oldest.path);
    expect(console.warn).not.toHaveBeenCalled();
    expect(existsSync(oldest.path)).toBe(true);
    expect(await actions.listRotatingBackups()).toHaveLength(6);

    await expect(actions.restoreRotatingBackup(oldest.path)).resolves.toBe(true);
    expect(await sessionYears()).toEqual(['2024/2025', '2026/2027', '2030/2031']);

    // The next backup prunes back to five.
    await actions.runRotatingBackup();
    expect(await actions.listRotatingBackups()).toHaveLength(5);
  });
});
