/**
 * The open connection of a database, for tests that check what reached the rows themselves (a
 * sealed column, a queued change). Product code outside `core/data` never holds it.
 */
import type { LocalDatabase } from '../DB';
import type { SqlHandle } from '../sqlBridge';

export function rawConnection(db: LocalDatabase): SqlHandle {
  const handle = db._getDb();
  if (!handle) throw new Error('rawConnection: the database is not open');
  return handle;
}
