/**
 * Read-only SQL for figures the database works out itself (counts, averages, groupings over
 * several stores). Rows come back as stored: sealed stores keep their sensitive columns blank, so
 * such a read never needs the record key. Only one statement that reads is let through, whatever
 * the caller composed, so a figure can never change a record.
 */
import type { SqlHandle, SqlRow, SqlValue } from './sqlBridge';

/** A statement the read-only view refused. */
export class WriteRefusedError extends Error {
  readonly code = 'READ_ONLY_SQL';

  constructor(reason: string) {
    super(`Read-only SQL refused: ${reason}`);
    this.name = 'WriteRefusedError';
  }
}

// REPLACE followed by "(" is the text function, which reads.
const WRITING_WORDS =
  /\b(INSERT|UPDATE|DELETE|REPLACE(?!\s*\()|UPSERT|CREATE|DROP|ALTER|ATTACH|DETACH|PRAGMA|VACUUM|REINDEX|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE)\b/i;

/** The statement without its comments, string literals and quoted names, which may hold any word. */
function bareWords(query: string): string {
  return query
    .replace(/--[^\n]*/g, ' ')
    .replace(/\/\*[\s\S]*?\*\//g, ' ')
    .replace(/'(?:[^']|'')*'/g, "''")
    .replace(/"(?:[^"]|"")*"/g, '""')
    .replace(/`[^`]*`|\[[^\]]*\]/g, ' ');
}

/** Throws `WriteRefusedError` unless `query` is one statement that only reads. */
export function assertReadOnly(query: string): void {
  const words = bareWords(query).trim().replace(/;\s*$/, '');
  if (!/^(SELECT|WITH)\b/i.test(words)) throw new WriteRefusedError('only SELECT or WITH … SELECT may run here');
  if (words.includes(';')) throw new WriteRefusedError('one statement at a time');
  const writing = WRITING_WORDS.exec(words);
  if (writing) throw new WriteRefusedError(`"${writing[1].toUpperCase()}" is not a read`);
}

/** The rows of one read-only statement, its values bound to `?` placeholders. */
export function readOnlySelect<T = SqlRow>(
  handle: SqlHandle,
  query: string,
  values: readonly SqlValue[] = [],
): Promise<T[]> {
  assertReadOnly(query);
  return handle.select<T>(query, values);
}
