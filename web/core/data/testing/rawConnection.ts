/**
 * The open connection of a database, for tests that check what reached the rows themselves (a
 * sealed column, a queued change). Product code outside `core/data` never holds it.
 */
import type { InitOptions, LocalDatabase } from '../DB';
import type { SqlHandle } from '../sqlBridge';

export function rawConnection(db: LocalDatabase): SqlHandle {
  const handle = db._getDb();
  if (!handle) throw new Error('rawConnection: the database is not open');
  return handle;
}

/** Opens the database and hands back its connection, for tests that then check raw rows. */
export async function openedHandle(db: LocalDatabase, options: InitOptions): Promise<SqlHandle> {
  await db.init(options);
  return rawConnection(db);
}
