// Backups and file copies driven from the page in Chromium through the
// loopback host: export, list and restore with `invoke`, and a copy whose
// progress events reach the page.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hostDoor, startHostRig, type HostRig } from '../support/schoolRig';

const DB_NAME = 'mirevald-admin-65f1c0ffee00112233445566';
const DB = `sqlite:${DB_NAME}.db`;

let rig: HostRig;
let page: Page;

function call<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T | { rejected: unknown }> {
  return page.evaluate(
    ([c, a]) => window.qenNative.invoke(c as string, a as Record<string, unknown>).catch((m) => ({ rejected: m })),
    [cmd, args] as const,
  ) as Promise<T | { rejected: unknown }>;
}

/** Queues the answer of the next save dialog in the host's scripted desktop. */
async function answerNextDialog(path: string): Promise<void> {
  await hostDoor(rig.host, 'dialog-answers', [path]);
}

async function notifications(): Promise<unknown[]> {
  return (await hostDoor(rig.host, 'record')).notifications;
}

async function names(): Promise<unknown> {
  return call('plugin:sql|select', { db: DB, query: 'SELECT name FROM students ORDER BY name', values: [] });
}

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.openPage();
  mkdirSync(join(rig.host.dataHome, 'chosen'));
  await call('plugin:sql|load', { db: DB });
  await call('plugin:sql|execute', {
    db: DB,
    query: 'CREATE TABLE students (id TEXT PRIMARY KEY, name TEXT)',
    values: [],
  });
  await call('plugin:sql|execute', {
    db: DB,
    query: "INSERT INTO students VALUES ('s1', 'Ada'), ('s2', 'Émile')",
    values: [],
  });
});

afterAll(() => rig?.stop());

describe('backups from the page', () => {
  it('exports to the file chosen in the save dialog and restores it once the database is closed', async () => {
    const chosen = join(rig.host.dataHome, 'chosen', 'school.mirevaldbackup');
    await answerNextDialog(chosen);
    const dest = await call<string>('plugin:dialog|save', { options: { defaultPath: 'school.mirevaldbackup' } });
    expect(dest).toBe(chosen);
    expect(await call('export_backup', { passphrase: 'correct horse', destPath: dest, dbName: DB_NAME })).toBeNull();
    expect(readFileSync(chosen).subarray(0, 4).toString('latin1')).toBe('MRVB');

    await call('plugin:sql|execute', { db: DB, query: 'DELETE FROM students', values: [] });
    // The open connection would keep writing into the replaced file.
    const refused = (await call('import_backup', {
      passphrase: 'correct horse',
      srcPath: chosen,
      dbName: DB_NAME,
    })) as {
      rejected: string;
    };
    expect(refused.rejected).toMatch(/^Could not remove .*-wal: .*\. Close QEN on this computer and try again\.$/);
    expect(await names()).toEqual([]);

    await call('plugin:sql|close', { db: DB });
    expect(await call('import_backup', { passphrase: 'wrong horse!', srcPath: chosen, dbName: DB_NAME })).toEqual({
      rejected: 'Wrong passphrase, or the backup file is corrupted.',
    });
    expect(await call('import_backup', { passphrase: 'correct horse', srcPath: chosen, dbName: DB_NAME })).toBeNull();
    await call('plugin:sql|load', { db: DB });
    expect(await names()).toEqual([{ name: 'Ada' }, { name: 'Émile' }]);
  });

  it('makes, lists and restores rotating backups', async () => {
    const backupsDir = join(rig.host.appDataDir, 'backups');
    const made = (await call<string>('create_rotating_backup', {
      dbName: DB_NAME,
      backupsDir,
      keepCount: 5,
    })) as string;
    expect(made).toMatch(new RegExp(`^${backupsDir}/${DB_NAME}-\\d{13}\\.mirevaldbackup$`));
    const listed = (await call('list_rotating_backups', { dbName: DB_NAME, backupsDir })) as Array<
      Record<string, unknown>
    >;
    expect(listed).toHaveLength(1);
    expect(listed[0]).toMatchObject({ path: made, sizeBytes: readFileSync(made).length });
    expect(String(listed[0].createdAtMillis)).toBe(/-(\d{13})\./.exec(made)![1]);

    expect(
      await call('create_rotating_backup', {
        dbName: DB_NAME,
        backupsDir: join(rig.host.dataHome, 'elsewhere'),
        keepCount: 5,
      }),
    ).toEqual({
      rejected: `Backups folder ${join(rig.host.dataHome, 'elsewhere')} is not allowed: rotating backups are kept in ${backupsDir}.`,
    });

    await call('plugin:sql|execute', { db: DB, query: "DELETE FROM students WHERE id = 's1'", values: [] });
    await call('plugin:sql|close', { db: DB });
    expect(await call('import_rotating_backup', { srcPath: made, dbName: DB_NAME })).toBeNull();
    await call('plugin:sql|load', { db: DB });
    expect(await names()).toEqual([{ name: 'Ada' }, { name: 'Émile' }]);
  });
});

describe('file copies from the page', () => {
  it('copies a file of the data folder to the chosen place with progress events and a notice', async () => {
    const source = join(rig.host.appDataDir, 'large-export.bin');
    const content = Buffer.alloc(24 * 1024 * 1024 + 7);
    for (let i = 0; i < content.length; i += 4096) content[i] = (i / 4096) % 251;
    writeFileSync(source, content);
    const chosen = join(rig.host.dataHome, 'chosen', 'copy.bin');
    await answerNextDialog(chosen);
    const dest = await call<string>('plugin:dialog|save', { options: { defaultPath: 'copy.bin' } });

    const result = await page.evaluate(
      async ([src, to]) => {
        window.qenProgress = [];
        const unlisten = await window.qenNative.listen('download-progress', (e) => window.qenProgress.push(e.payload));
        // The final event is sent before the answer, on the same socket.
        const answer = await window.qenNative.invoke('start_download', {
          downloadId: 'copy-1',
          sourcePath: src,
          destPath: to,
        });
        unlisten();
        return { answer, events: window.qenProgress };
      },
      [source, dest] as const,
    );
    expect(result.answer).toEqual({
      status: 'completed',
      path: chosen,
      bytesCopied: content.length,
      totalBytes: content.length,
    });
    const events = result.events as Array<{ downloadId: string; bytesCopied: number; totalBytes: number }>;
    expect(events.length).toBeGreaterThanOrEqual(1);
    expect(events.at(-1)).toEqual({ downloadId: 'copy-1', bytesCopied: content.length, totalBytes: content.length });
    expect(readFileSync(chosen).equals(content)).toBe(true);
    expect(await notifications()).toContainEqual({ title: 'Download complete', body: 'copy.bin' });

    // A destination the user never chose is refused; unknown ids are paused and cancelled silently.
    expect(
      await call('start_download', {
        downloadId: 'copy-2',
        sourcePath: source,
        destPath: join(rig.host.dataHome, 'x.bin'),
      }),
    ).toEqual({
      rejected: `Saving to ${join(rig.host.dataHome, 'x.bin')} is not allowed: choose the destination in a save dialog first.`,
    });
    expect(await call('pause_download', { downloadId: 'nobody' })).toBeNull();
    expect(await call('cancel_download', { downloadId: 'nobody' })).toBeNull();
    expect(await call('resume_download', { downloadId: 'copy-1' })).toEqual({
      rejected: 'This download can no longer be found — start a new one.',
    });
  });
});
