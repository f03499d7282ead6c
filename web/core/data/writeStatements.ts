/**
 * The insert-or-update statements record writes send: the one-statement form for a single row, the
 * several-rows-a-statement form bulk writes use, and slicing a list so no statement binds more values
 * than SQLite takes.
 */
import { placeholders } from './changeLog';
import type { Row } from './mapping/rowMapping';
import { quoteIdentifier, SqlCell, type BatchStatement, type SqlValue } from './sqlBridge';

/** Statements bind at most this many values. */
export const MAX_BOUND_VALUES = 900;

/** `items` in slices of at most `size`, by default as many as one statement may bind. */
export function chunksOf<T>(items: readonly T[], size = MAX_BOUND_VALUES): T[][] {
  const chunks: T[][] = [];
  for (let at = 0; at < items.length; at += size) chunks.push(items.slice(at, at + size));
  return chunks;
}

/** One multi-row insert-or-update of rows that all carry the same columns. */
export function upsertStatement(table: string, rows: Row[]): BatchStatement {
  const columns = Object.keys(rows[0]);
  const tuple = `(${placeholders(columns.length)})`;
  return {
    query: `${upsertHead(table, columns)} VALUES ${rows.map(() => tuple).join(', ')} ${upsertTail(columns)}`,
    values: rows.flatMap((row) => columns.map((c) => row[c] as SqlValue)),
  };
}

function upsertHead(table: string, columns: readonly string[]): string {
  return `INSERT INTO ${quoteIdentifier(table)} (${columns.map(quoteIdentifier).join(', ')})`;
}

function upsertTail(columns: readonly string[]): string {
  const updates = columns
    .filter((c) => c !== 'id')
    .map((c) => `${quoteIdentifier(c)} = excluded.${quoteIdentifier(c)}`);
  return `ON CONFLICT(id) DO ${updates.length > 0 ? `UPDATE SET ${updates.join(', ')}` : 'NOTHING'}`;
}

/**
 * The insert-or-update of rows that all carry the same columns, several rows
 * a statement: every statement run flushes the full-text tables its triggers
 * write to, so one run per row costs several times the rows' own work.
 */
export function upsertStatements(table: string, rows: readonly Row[]): BatchStatement[] {
  const columns = Object.keys(rows[0]);
  // A computed cell (sealed bytes sent as base64) is the same expression in every row of a group.
  const cellOf = (column: string) => (rows[0][column] instanceof SqlCell ? (rows[0][column] as SqlCell) : null);
  const valuesPerRow = columns.reduce((sum, c) => sum + (cellOf(c)?.values.length ?? 1), 0);
  const perRun = Math.max(1, Math.floor(MAX_BOUND_VALUES / valuesPerRow));
  const tuple = `(${columns.map((c) => cellOf(c)?.sql ?? '?').join(', ')})`;
  // One flat list per statement run, filled in place: a pulled page binds tens of thousands of values.
  const valuesOf = (slice: readonly Row[]) => {
    const values: SqlValue[] = [];
    for (const row of slice) {
      for (const c of columns) {
        const value = row[c];
        if (value instanceof SqlCell) for (const v of value.values) values.push(v);
        else values.push(value as SqlValue);
      }
    }
    return values;
  };
  const statement = (count: number, slices: readonly (readonly Row[])[]): BatchStatement => ({
    query: `${upsertHead(table, columns)} VALUES ${Array.from({ length: count }, () => tuple).join(', ')} ${upsertTail(columns)}`,
    valueSets: slices.map(valuesOf),
  });
  const slices = chunksOf(rows, perRun);
  const last = slices[slices.length - 1];
  if (last.length === perRun) return [statement(perRun, slices)];
  const full = slices.slice(0, -1);
  return [...(full.length > 0 ? [statement(perRun, full)] : []), statement(last.length, [last])];
}
