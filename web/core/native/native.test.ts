import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { Channel, emit, invoke, listen } from './index';
import { startLoopbackHost, type LoopbackHost } from '@/testing/loopbackHost';

let host: LoopbackHost;
beforeAll(async () => {
  host = await startLoopbackHost();
});
afterAll(async () => {
  await host?.stop();
});

const DB = 'sqlite:mirevald-admin-0123456789abcdef01234567.db';

describe('native bridge over the loopback host', () => {
  it('greets', async () => {
    await expect(invoke('greet', { name: 'Ada' })).resolves.toBe("Hello, Ada! You've been greeted from Ostrel!");
  });

  it.each([
    ['greet', {}, 'command greet missing required key name'],
    ['greet', { name: 5 }, 'invalid args `name` for command `greet`: invalid type: integer `5`, expected a string'],
    ['export_backups', {}, 'Command export_backups not found'],
    ['plugin:process|exit', {}, 'Command plugin:process|exit not allowed by ACL'],
    ['plugin:tray|new', {}, 'plugin tray not found'],
  ])('%s %j is refused with its message', async (cmd, args, message) => {
    await expect(invoke(cmd, args)).rejects.toBe(message);
  });

  it('round-trips SQL through the bridge into the application data folder', async () => {
    await expect(invoke('plugin:sql|load', { db: DB })).resolves.toBe(DB);
    await invoke('plugin:sql|execute', {
      db: DB,
      query: 'CREATE TABLE t (id TEXT PRIMARY KEY, n REAL, flag INTEGER)',
      values: [],
    });
    await expect(
      invoke('plugin:sql|execute', { db: DB, query: 'INSERT INTO t VALUES (?, ?, ?)', values: ['a', 1.5, true] }),
    ).resolves.toEqual([1, 1]);
    await expect(
      invoke('plugin:sql|select', { db: DB, query: 'SELECT * FROM t WHERE id = ?', values: ['a'] }),
    ).resolves.toEqual([{ id: 'a', n: 1.5, flag: 1 }]);
    expect(existsSync(join(host.appDataDir, 'mirevald-admin-0123456789abcdef01234567.db'))).toBe(true);
    await expect(
      invoke('plugin:sql|execute', { db: DB, query: 'INSERT INTO t VALUES (?, 2, 0)', values: ['a'] }),
    ).rejects.toMatch(/^UNIQUE constraint failed: t\.id \(code 19\)$/);
    await expect(invoke('plugin:sql|close', {})).resolves.toBeNull();
  });

  it('delivers an emitted event to a listener, and stops after unlisten', async () => {
    const seen: unknown[] = [];
    const unlisten = await listen<{ n: number }>('test-event', (e) => seen.push(e.payload));
    await emit('test-event', { n: 1 });
    await invoke('greet', { name: 'flush' }); // replies and events arrive in order
    unlisten();
    await emit('test-event', { n: 2 });
    await invoke('greet', { name: 'flush' });
    expect(seen).toEqual([{ n: 1 }]);
  });

  it('serialises a Channel as its wire form', () => {
    const ch = new Channel<number>();
    expect(JSON.parse(JSON.stringify({ onEvent: ch }))).toEqual({ onEvent: { __qenChannel: ch.id } });
    ch.close();
  });
});

describe('paths', () => {
  it('resolves the application data folder to where the databases live', async () => {
    const { appDataDir, join } = await import('./path');
    await expect(appDataDir()).resolves.toBe(host.appDataDir);
    await expect(join(host.appDataDir, 'backups', '..', 'backups')).resolves.toBe(`${host.appDataDir}/backups`);
  });
});
