/**
 * `DB`, the page's single local-database service: it opens the signed-in
 * user's database over the SQL bridge, brings the schema up to date at every
 * open (skipped when the script has not changed since it last ran through), runs the one-time fixes, keeps the `_meta` key-value table, and
 * closes, checkpoints and wipes the database. The service is built in layers, each a file of its
 * own: the connection (`databaseConnection.ts`), the session and its keys (`databaseSession.ts`),
 * the records (`databaseRecords.ts`) and the change queue (`databaseQueue.ts`). This file adds the
 * narrow views callers outside the data layer use, and the background view for periodic work.
 */
import { DatabaseQueue } from './databaseQueue';
import { META_METHODS, QUEUE_METHODS, RECORD_METHODS, SESSION_METHODS, narrowView } from './dbViews';
import { readOnlySelect } from './readOnlySql';
import type { SqlRow, SqlValue } from './sqlBridge';
import { TEACHER_SCOPED_STORES } from './storeMap';

export { DB_BUSY_MESSAGE, DB_NOT_INITIALISED_MESSAGE, DatabaseBusyError, DatabaseNotOpenError } from './databaseErrors';
export type { InitOptions } from './databaseConnection';
export type { LocalDatabaseDependencies, QueueListener } from './databaseState';

export class LocalDatabase extends DatabaseQueue {
  /** Stores whose contents follow a teacher's classes and subjects. */
  readonly TEACHER_SCOPED_STORES = TEACHER_SCOPED_STORES;

  private backgroundView: LocalDatabase | null = null;
  private readonly views: {
    records?: RecordsView;
    queue?: ChangeQueueView;
    session?: SessionView;
    meta?: MetaView;
    readOnly?: ReadOnlyView;
  } = {};

  /**
   * The same service for periodic work (the sync engine, the status recount,
   * notification polling): its calls never restart the idle period, so the
   * session still locks when nobody uses it.
   */
  get background(): LocalDatabase {
    if (this.isBackground) return this;
    this.backgroundView ??= new LocalDatabase({}, this.state);
    return this.backgroundView;
  }

  /** Saving, reading and searching records. */
  get records(): RecordsView {
    return (this.views.records ??= narrowView(this, RECORD_METHODS));
  }

  /** The queue of local changes waiting for the server, and its bookkeeping. */
  get queue(): ChangeQueueView {
    return (this.views.queue ??= narrowView(this, QUEUE_METHODS));
  }

  /** The password, the record key, the idle lock and the sign-in token. */
  get session(): SessionView {
    return (this.views.session ??= narrowView(this, SESSION_METHODS));
  }

  /** The database's own key-value notes (`_meta`): pull cursors, settings, markers. */
  get meta(): MetaView {
    return (this.views.meta ??= narrowView(this, META_METHODS));
  }

  /** One read-only statement at a time over the rows as stored, for figures worked out in SQL. */
  get readOnly(): ReadOnlyView {
    return (this.views.readOnly ??= Object.freeze({
      select: <T = SqlRow>(query: string, values?: readonly SqlValue[]) =>
        this.run(() => readOnlySelect<T>(this.takeHandle(), query, values)),
    }));
  }
}

// The views' types; `Pick` refuses a listed name that is no member of the database.
export type RecordsView = Pick<LocalDatabase, (typeof RECORD_METHODS)[number]>;
export type ChangeQueueView = Pick<LocalDatabase, (typeof QUEUE_METHODS)[number]>;
export type SessionView = Pick<LocalDatabase, (typeof SESSION_METHODS)[number]>;
export type MetaView = Pick<LocalDatabase, (typeof META_METHODS)[number]>;
export interface ReadOnlyView {
  /** The rows of one SELECT (or WITH … SELECT); anything that could write is refused (`WriteRefusedError`). */
  select<T = SqlRow>(query: string, values?: readonly SqlValue[]): Promise<T[]>;
}

/** The one database service of the page. */
export const DB = new LocalDatabase();
