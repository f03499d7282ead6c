/** Small helpers for tests that write fixture rows and read views over the bridge. */
import { afterAll, beforeAll } from 'vitest';
import type { SqlHandle, SqlRow, SqlValue } from '../../sqlBridge';
import { useBridgeDatabase } from '../../testing/bridgeDatabase';
import { openedHandle } from '../../testing/rawConnection';

/** Inserts one row given as column → value. */
export async function insertRow(handle: SqlHandle, table: string, row: Record<string, SqlValue>): Promise<void> {
  const columns = Object.keys(row);
  await handle.execute(
    `INSERT INTO ${table} (${columns.map((c) => `"${c}"`).join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
    columns.map((c) => row[c]),
  );
}

/** Inserts rows into several tables, in the order given. */
export async function insertRows(
  handle: SqlHandle,
  rows: ReadonlyArray<readonly [table: string, row: Record<string, SqlValue>]>,
): Promise<void> {
  for (const [table, row] of rows) await insertRow(handle, table, row);
}

/** The one row of `view` whose `keyColumn` is `key`, or undefined. */
export async function viewRow(
  handle: SqlHandle,
  view: string,
  key: string,
  keyColumn = 'id',
): Promise<SqlRow | undefined> {
  const rows = await handle.select(`SELECT * FROM ${view} WHERE ${keyColumn} = ?`, [key]);
  return rows[0];
}

/** A JSON column of a view row, parsed. */
export function json(value: unknown): unknown {
  return typeof value === 'string' ? JSON.parse(value) : value;
}

/** A date `days` days from today (UTC) as YYYY-MM-DD; negative for the past. */
export function dayFromToday(days: number): string {
  return new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);
}

/** Opens one fresh database over the bridge for a test file; `handle` is valid inside tests. */
export function useFreshDatabase(): { readonly handle: SqlHandle } {
  const bridge = useBridgeDatabase();
  const db = bridge.newDatabase();
  let handle: SqlHandle | null = null;
  beforeAll(async () => {
    handle = await openedHandle(db, { dbName: bridge.freshName() });
  });
  afterAll(async () => {
    await db.close();
  });
  return {
    get handle() {
      if (!handle) throw new Error('The test database is not open yet (use it inside a test).');
      return handle;
    },
  };
}
