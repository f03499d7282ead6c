/**
 * What a killed export, restore or copy leaves is gone once the shell starts
 * again: the working files it noted in its journal (an export's ".tmp-" file,
 * a copy's ".part", both in folders the user chose) and the restore's
 * clear-text staging database. Nothing else in those folders is touched.
 */
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { startLoopbackHost, type LoopbackHost } from '@/testing/loopbackHost';

const dataHome = mkdtempSync(join(tmpdir(), 'qen-leftovers-'));
let host: LoopbackHost | null = null;
afterAll(async () => {
  await host?.stop();
  rmSync(dataHome, { recursive: true, force: true });
});

it('a start-up removes the noted working files and the restore staging, and nothing else', async () => {
  const appData = join(dataHome, 'olvex.mirevaldtanso.admin');
  const chosen = join(dataHome, 'usb');
  for (const folder of [appData, chosen]) mkdirSync(folder, { recursive: true });
  const exportTemp = join(chosen, '.school.mirevaldbackup.tmp-0a1b2c3d4e5f');
  const copyPart = join(chosen, 'backup-2026.mirevaldbackup.part');
  const usersFile = join(chosen, 'timetable.pdf');
  const staging = join(appData, 'mirevald-admin-65f1c0ffee00112233445566.db.staging');
  for (const file of [exportTemp, copyPart, usersFile, staging]) writeFileSync(file, 'records');
  // As the killed shell left its journal; a line naming the user's own file must not reach it.
  writeFileSync(join(appData, '.unfinished-files'), [exportTemp, copyPart, usersFile].map((f) => `${f}\n`).join(''));

  host = await startLoopbackHost({ dataHome });

  expect([exportTemp, copyPart, staging].filter((file) => existsSync(file))).toEqual([]);
  expect(readFileSync(usersFile, 'utf8')).toBe('records');
  expect(existsSync(join(appData, '.unfinished-files'))).toBe(false);
});
