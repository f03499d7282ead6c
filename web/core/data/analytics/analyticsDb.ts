/**
 * The connection the analytics figures read through: one read-only SELECT at a time, on the
 * periodic side of the database service so that a dashboard recounting every minute never keeps
 * an idle session from locking. One view per open connection, so what is remembered about a
 * database (its columns) is forgotten with it after a sign-out or a restore.
 */
import { DB, type LocalDatabase } from '../DB';
import type { SqlHandle, SqlRow, SqlValue } from '../sqlBridge';

export interface AnalyticsDb {
  select<T = SqlRow>(query: string, values?: readonly SqlValue[]): Promise<T[]>;
}

const views = new WeakMap<SqlHandle, AnalyticsDb>();

/** The read-only view of `db`'s open connection, or null while none is open. */
export function analyticsDbOf(db: LocalDatabase = DB): AnalyticsDb | null {
  const handle = db._getDb();
  if (!handle) return null;
  let view = views.get(handle);
  if (!view) {
    const reader = db.background.readOnly;
    view = Object.freeze({
      select: <T = SqlRow>(query: string, values?: readonly SqlValue[]) => reader.select<T>(query, values),
    });
    views.set(handle, view);
  }
  return view;
}
