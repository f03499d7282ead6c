import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { useBridgeDatabase } from '../../testing/bridgeDatabase';
import type { LocalDatabase } from '../../DB';
import type { SqlHandle } from '../../sqlBridge';
import { VIEWS } from './index';
import { VIEW_COLUMNS } from './viewColumns.fixture';
import { openedHandle } from '../../testing/rawConnection';

const bridge = useBridgeDatabase();
let db: LocalDatabase;
let handle: SqlHandle;
let dbName: string;
let warnings: ReturnType<typeof vi.spyOn>;

beforeAll(async () => {
  warnings = vi.spyOn(console, 'warn');
  db = bridge.newDatabase();
  dbName = bridge.freshName();
  handle = await openedHandle(db, { dbName });
});

afterAll(async () => {
  warnings.mockRestore();
  await db.close();
});

async function viewNames(): Promise<string[]> {
  const rows = await handle.select<{ name: string }>(
    `SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name`,
  );
  return rows.map((r) => r.name);
}

describe('views after an open', () => {
  it('creates every view, and only those', async () => {
    expect(await viewNames()).toEqual(VIEWS.map((v) => v.name).sort());
    expect(new Set(VIEWS.map((v) => v.name)).size).toBe(59);
  });

  it.each(VIEWS.map((v) => v.name))('%s answers a query', async (name) => {
    await expect(handle.select(`SELECT * FROM ${name} LIMIT 0`)).resolves.toEqual([]);
  });

  const columnsOf = async (name: string) =>
    (await handle.select<{ name: string }>(`SELECT name FROM pragma_table_info(?) ORDER BY cid`, [name])).map(
      (c) => c.name,
    );

  it.each(Object.entries(VIEW_COLUMNS))('%s has its documented columns in order', async (name, columns) => {
    expect(await columnsOf(name)).toEqual(columns);
  });

  it('opens without a failed statement', () => {
    const failures = warnings.mock.calls.filter((call: unknown[]) => String(call[0]).includes('init statement failed'));
    expect(failures).toEqual([]);
  });

  it('gives the same views after a second open', async () => {
    const before = await handle.select(`SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name`);
    await db.close();
    handle = await openedHandle(db, { dbName });
    const after = await handle.select(`SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name`);
    expect(after).toEqual(before);
    for (const { name } of VIEWS) await handle.select(`SELECT * FROM ${name} LIMIT 0`);
  });
});
