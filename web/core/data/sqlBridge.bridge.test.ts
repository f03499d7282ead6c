// The page's batch call through the real SQL bridge of the loopback host.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadDatabase, MAX_BATCH_RUNS, SqlError, type SqlHandle } from './sqlBridge';
import { randomServerId, useBridgeDatabase } from './testing/bridgeDatabase';

useBridgeDatabase();
let handle: SqlHandle;

beforeAll(async () => {
  handle = await loadDatabase(`sqlite:mirevald-admin-${randomServerId()}.db`);
  await handle.execute('CREATE TABLE t (id TEXT PRIMARY KEY, n INTEGER, note TEXT)');
  await handle.execute('CREATE TABLE log (line TEXT)');
});

async function ids(): Promise<string[]> {
  return (await handle.select<{ id: string }>('SELECT id FROM t ORDER BY id')).map((r) => r.id);
}

describe('batch', () => {
  it('runs statements and parameter sets in order, binding as single statements do', async () => {
    const result = await handle.batch([
      {
        query: 'INSERT INTO t (id, n, note) VALUES (?, ?, ?)',
        valueSets: [
          ['a', 1, undefined],
          ['b', true, 'x'],
        ],
      },
      { query: 'UPDATE t SET n = n + ? WHERE id = ?', values: [10, 'a'] },
      // No parameter sets: the statement does not run at all.
      { query: 'INSERT INTO log VALUES (?)', valueSets: [] },
      { query: 'DELETE FROM log' },
    ]);
    expect(result.rowsAffected).toBe(3);
    expect(await handle.select('SELECT id, n, note FROM t ORDER BY id')).toEqual([
      { id: 'a', n: 11, note: null },
      { id: 'b', n: 1, note: 'x' },
    ]);
    await handle.execute('DELETE FROM t');
  });

  it('answers nothing written when nothing is to run', async () => {
    expect(await handle.batch([{ query: 'INSERT INTO t (id) VALUES (?)', valueSets: [] }])).toEqual({
      rowsAffected: 0,
      lastInsertId: 0,
    });
  });

  it('leaves nothing written when a statement in the middle fails, with SQLite’s message and code', async () => {
    await handle.execute("INSERT INTO t (id) VALUES ('taken')");
    const failing = handle.batch([
      { query: 'INSERT INTO log VALUES (?)', values: ['first'] },
      { query: 'INSERT INTO t (id) VALUES (?)', valueSets: [['c'], ['taken'], ['d']] },
      { query: 'INSERT INTO log VALUES (?)', values: ['last'] },
    ]);
    await expect(failing).rejects.toBeInstanceOf(SqlError);
    await expect(failing).rejects.toMatchObject({ code: 19, message: 'UNIQUE constraint failed: t.id (code 19)' });
    expect(await ids()).toEqual(['taken']);
    expect(await handle.select('SELECT * FROM log')).toEqual([]);
    await handle.execute('DELETE FROM t');
  });

  it('refuses transaction control inside, and a call over the bound, writing nothing', async () => {
    await expect(
      handle.batch([{ query: "INSERT INTO t (id) VALUES ('e')" }, { query: 'COMMIT' }]),
    ).rejects.toMatchObject({ code: 23 });
    const tooMany = Array.from({ length: MAX_BATCH_RUNS + 1 }, (_, i) => [`r${i}`]);
    await expect(handle.batch([{ query: 'INSERT INTO t (id) VALUES (?)', valueSets: tooMany }])).rejects.toThrow(
      /A batch may carry at most 20000 statement runs/,
    );
    expect(await ids()).toEqual([]);
  });
});
