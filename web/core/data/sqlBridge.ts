/**
 * The page's side of the shell's SQL bridge: one handle per open connection.
 * Everything the local database does goes through `select`, `execute` and
 * `batch` here.
 */
import { invoke } from '@/core/native';
import { StorageFailureError, storageFailureOfResult } from './storageFailure';
import { errorText } from './errors';

/** A row as the bridge returns it: column name to stored text, integer, real or null. */
export type SqlRow = Record<string, unknown>;

/** A value bound to a `?` placeholder. Objects and lists must be JSON text already. */
export type SqlValue = string | number | boolean | null | undefined;

/**
 * A column value the database works out from bound values: `sql` is an expression holding one `?`
 * for each of `values`. Bulk writes send sealed bytes this way, as base64 that `byte_list()` turns
 * into their stored text.
 */
export class SqlCell {
  constructor(
    readonly sql: string,
    readonly values: readonly SqlValue[],
  ) {}
}

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

/**
 * One statement of a batch: run once with `values`, or once per parameter set
 * in `valueSets` (an empty list of sets runs it not at all).
 */
export interface BatchStatement {
  query: string;
  values?: readonly SqlValue[];
  valueSets?: readonly (readonly SqlValue[])[];
}

/**
 * The most statement runs (a statement once per parameter set) and bound
 * values one batch call may carry; the bridge refuses a larger call.
 */
export const MAX_BATCH_RUNS = 20_000;
export const MAX_BATCH_VALUES = 400_000;

/** An open connection of the bridge, named by its connection string. */
export interface SqlHandle {
  /** The connection string ("sqlite:<name>.db"), which is also the bridge's key. */
  readonly path: string;
  select<T = SqlRow>(query: string, values?: readonly SqlValue[]): Promise<T[]>;
  execute(query: string, values?: readonly SqlValue[]): Promise<ExecuteResult>;
  /**
   * Runs every statement in one transaction on the connection's worker (nested
   * as a savepoint inside one the caller opened): all of it lands or none.
   * `rowsAffected` counts over the whole batch. No transaction control inside.
   */
  batch(statements: readonly BatchStatement[]): Promise<ExecuteResult>;
}

/**
 * A statement the engine refused. `message` is the engine's text as the bridge
 * gave it; `code` is the engine's result code when the bridge reported one.
 */
export class SqlError extends Error {
  readonly code: number | null;

  constructor(message: string) {
    super(message);
    this.name = 'SqlError';
    const match = /\(code (\d+)\)\s*$/.exec(message);
    this.code = match ? Number(match[1]) : null;
  }
}

/** A bridge rejection as an error: the storage's own failures in plain words, the rest as SQLite gave them. */
function asSqlError(error: unknown): SqlError | StorageFailureError {
  if (error instanceof SqlError || error instanceof StorageFailureError) return error;
  const sqlError = new SqlError(errorText(error));
  const storage = storageFailureOfResult(sqlError.code);
  return storage ? new StorageFailureError(storage, sqlError.message) : sqlError;
}

function bindable(values: readonly SqlValue[] | undefined): readonly SqlValue[] {
  if (!values) return [];
  // JSON would turn a bare undefined into a hole the bridge cannot bind. A list without one goes
  // as it is: a pulled page's batch binds tens of thousands of values.
  for (let i = 0; i < values.length; i++) {
    if (values[i] === undefined) return Array.from(values, (v) => (v === undefined ? null : v));
  }
  return values;
}

export interface LoadOptions {
  /**
   * A database that does not exist yet starts as a copy of the shell's template database (built from
   * the schema script the page's build puts among the assets) instead of empty.
   */
  fromTemplate?: boolean;
}

/** Opens (creating when missing) the database file of a connection string. */
export async function loadDatabase(connection: string, { fromTemplate = false }: LoadOptions = {}): Promise<SqlHandle> {
  let path: string;
  try {
    path = await invoke<string>(
      'plugin:sql|load',
      fromTemplate ? { db: connection, fromTemplate } : { db: connection },
    );
  } catch (error) {
    throw asSqlError(error);
  }
  return {
    path,
    async select<T = SqlRow>(query: string, values?: readonly SqlValue[]) {
      try {
        return await invoke<T[]>('plugin:sql|select', { db: path, query, values: bindable(values) });
      } catch (error) {
        throw asSqlError(error);
      }
    },
    async execute(query: string, values?: readonly SqlValue[]) {
      try {
        const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', {
          db: path,
          query,
          values: bindable(values),
        });
        return { rowsAffected, lastInsertId };
      } catch (error) {
        throw asSqlError(error);
      }
    },
    async batch(statements: readonly BatchStatement[]) {
      const sent = statements
        .filter((s) => s.valueSets === undefined || s.valueSets.length > 0)
        .map((s) =>
          s.valueSets === undefined
            ? { query: s.query, values: bindable(s.values) }
            : { query: s.query, valueSets: s.valueSets.map(bindable) },
        );
      if (sent.length === 0) return { rowsAffected: 0, lastInsertId: 0 };
      try {
        const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|batch', {
          db: path,
          statements: sent,
        });
        return { rowsAffected, lastInsertId };
      } catch (error) {
        throw asSqlError(error);
      }
    },
  };
}

/** Closes one connection of the bridge; a name it does not hold is no failure. */
export async function closeDatabase(connection: string): Promise<void> {
  try {
    await invoke('plugin:sql|close', { db: connection });
  } catch (error) {
    throw asSqlError(error);
  }
}

/**
 * Closes a damaged database and has the bridge rename its file (with its log) aside, deleting
 * nothing; the name then opens a new file. Answers the name the damaged file was given.
 */
export async function setDatabaseAside(connection: string): Promise<string> {
  try {
    return await invoke<string>('plugin:sql|set_aside', { db: connection });
  } catch (error) {
    throw asSqlError(error);
  }
}

/** Closes every connection the bridge holds. */
export async function closeAllDatabases(): Promise<void> {
  try {
    await invoke('plugin:sql|close', {});
  } catch (error) {
    throw asSqlError(error);
  }
}

/** Double-quotes an identifier for SQL text; names never come from user input, but quoting keeps odd names intact. */
export function quoteIdentifier(name: string): string {
  return `"${name.replace(/"/g, '""')}"`;
}
