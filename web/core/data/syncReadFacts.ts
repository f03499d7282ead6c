/**
 * What the sync engine reads of a store before a step and a merge: its pull mark, open changes and
 * temporary rows in one statement, and per local row what a pulled record is weighed against.
 */
import { placeholders } from './changeLog';
import type { DataContext } from './context';
import type { DataRecord, Row } from './mapping/rowMapping';
import { getMany, requireKeyFor } from './recordReads';
import { quoteIdentifier } from './sqlBridge';
import { tableOfStore } from './storeMap';

/**
 * What a pull weighs its records against, one entry per local row: `id`, `isDirty`, `updatedAt`
 * and, where the table keeps it, `version`. A pull runs for every store many times a day, so it
 * reads these columns as stored instead of opening every sealed payload; only the sealed rows with
 * unsent edits are opened, since their version may live in the payload alone, and those that do
 * not open are left out as a full read leaves them out.
 *
 * `scope` narrows the read: the rows of some ids (the records a pulled page carries), or the rows
 * under a temporary id (records made here the server has not numbered yet). A catch-up pull reads
 * only those, so its cost follows what changed rather than the size of the store.
 */
export async function getMergeFacts(
  ctx: DataContext,
  storeName: string,
  columns: ReadonlySet<string>,
  scope?: MergeFactsScope,
): Promise<DataRecord[]> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const withVersion = columns.has('version');
  const select = `SELECT id, is_dirty, updated_at${withVersion ? ', version' : ''} FROM ${quoteIdentifier(table)}`;
  const handle = ctx.handle();
  let rows: Row[];
  if (scope === undefined) {
    rows = await handle.select<Row>(select);
  } else if ('temporary' in scope) {
    rows = await handle.select<Row>(`${select} WHERE ${TEMPORARY_ID_SQL}`);
  } else {
    rows = [];
    const ids = [...new Set(scope.ids)];
    for (let at = 0; at < ids.length; at += 900) {
      const chunk = ids.slice(at, at + 900);
      rows.push(...(await handle.select<Row>(`${select} WHERE id IN (${placeholders(chunk.length)})`, chunk)));
    }
  }
  const facts = rows.map((row): DataRecord => {
    const fact: DataRecord = { id: row.id, isDirty: Number(row.is_dirty) === 1 ? 1 : 0, updatedAt: row.updated_at };
    if (withVersion) fact.version = row.version;
    return fact;
  });
  if (!ctx.isEncrypted(storeName)) return facts;
  const dirtyIds = facts.filter((fact) => fact.isDirty === 1).map((fact) => String(fact.id));
  if (dirtyIds.length === 0) return facts;
  const opened = new Map((await getMany(ctx, storeName, dirtyIds)).map((record) => [String(record.id), record]));
  return facts.flatMap((fact) =>
    fact.isDirty === 1 ? (opened.has(String(fact.id)) ? [opened.get(String(fact.id))!] : []) : [fact],
  );
}

/** Which rows `getMergeFacts` reads; all of the store when not given. */
export type MergeFactsScope = { ids: readonly string[] } | { temporary: true };

/** Rows under a temporary id: a server id is 24 hexadecimal characters, anything else was made here (see isLocalId). */
const TEMPORARY_ID_SQL = `id <> '' AND (length(id) <> 24 OR id GLOB '*[^0-9a-fA-F]*')`;

/** What a sync step of a store looks at before anything else (see `getSyncStepFacts`). */
export interface SyncStepFacts {
  /** The `_meta` values asked for, null where absent. */
  meta: Record<string, string | null>;
  /** The store's changes not settled yet: pending, being sent or failed, whatever the reason. */
  openChanges: number;
  /** Whether a row of the store is under a temporary id. */
  temporaryRows: boolean;
}

/**
 * In one statement, what a sync step of a store needs to know before it reads anything else: the
 * `_meta` values of `metaKeys` (its pull mark), whether it has any change to settle, and whether
 * any of its rows was made here and not yet numbered by the server. A step for a store with
 * neither, the usual case many times a day, then needs no other read. Throws the lock error for a
 * sealed store while locked, as its other reads do.
 */
export async function getSyncStepFacts(
  ctx: DataContext,
  storeName: string,
  metaKeys: readonly string[],
): Promise<SyncStepFacts> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const columns = [
    ...metaKeys.map((_, i) => `(SELECT value FROM _meta WHERE key = ?) AS meta${i}`),
    `(SELECT COUNT(*) FROM sync_log WHERE store_name = ? AND status IN ('pending', 'syncing', 'failed')) AS open_changes`,
    `EXISTS (SELECT 1 FROM ${quoteIdentifier(table)} WHERE ${TEMPORARY_ID_SQL}) AS temporary_rows`,
  ];
  const [row] = await ctx.handle().select<Row>(`SELECT ${columns.join(', ')}`, [...metaKeys, storeName]);
  const meta: Record<string, string | null> = {};
  metaKeys.forEach((key, i) => {
    const value = row?.[`meta${i}`];
    meta[key] = value === null || value === undefined ? null : String(value);
  });
  return {
    meta,
    openChanges: Number(row?.open_changes ?? 0),
    temporaryRows: Number(row?.temporary_rows ?? 0) === 1,
  };
}
