import Database from 'better-sqlite3';
import { chmodSync, closeSync, mkdirSync, openSync } from 'node:fs';
import { join } from 'node:path';
import { referenceSql } from './referenceSql.js';
import { addMissingColumns, ownedRecordsSql, SCHEMA, WIPE, type Register } from './schema.js';

/** One stored record: the JSON document plus the columns the server filters and orders by. */
export interface StoredRecord {
  collection: string;
  id: string;
  schoolId: string | null;
  updatedMs: number;
  deleted: boolean;
  version: number | null;
  data: Record<string, unknown>;
  /**
   * The temporary id the creating computer sent the record under, kept so that its pulls can
   * recognise the record as its own even when the push's answer never reached it. Absent for
   * records made on the server and for those stored before it was kept.
   */
  tempId?: string | null;
}

/** Keeps the records that hold, for at least one of the named references, one of its ids. */
export interface ReferenceFilter {
  anyOf: Array<{ ref: string; ids: string[] }>;
}

/**
 * Sees one write of a collection it watches, inside the write's transaction, with the record as it
 * was (null when new) and as written; what it throws undoes the write.
 */
export type WriteObserver = (before: StoredRecord | null, after: StoredRecord) => void;

interface RecordRow {
  collection: string;
  id: string;
  school_id: string | null;
  updated_ms: number;
  deleted: number;
  version: number | null;
  data: string;
  temp_id: string | null;
}

/**
 * The server's SQLite file. Every statement binds its values as parameters; no caller text is
 * ever spliced into SQL.
 */
export class Storage {
  readonly db: Database.Database;
  private lastStamp = 0;
  private readonly observers = new Map<string, WriteObserver>();
  /** The statements every record read and write runs, prepared once: preparing was most of a seeding's time. */
  private readonly statements = new Map<string, Database.Statement>();

  private statement(sql: string): Database.Statement {
    let prepared = this.statements.get(sql);
    if (!prepared) {
      prepared = this.db.prepare(sql);
      this.statements.set(sql, prepared);
    }
    return prepared;
  }

  /**
   * Opens (or creates) `<dataDir>/server.db`, or an in-memory database when dataDir is null. The
   * folder is kept to its owner (0700) and the file too (0600): it holds the token secret and
   * the password hashes.
   */
  constructor(dataDir: string | null) {
    this.db = new Database(dataDir ? privateDatabaseFile(dataDir) : ':memory:');
    this.db.pragma('journal_mode = WAL');
    this.db.exec(SCHEMA);
    addMissingColumns(this.db);
    const row = this.db.prepare('SELECT MAX(updated_ms) AS m FROM records').get() as { m: number | null };
    this.lastStamp = row.m ?? 0;
  }

  /**
   * A server time in milliseconds that is later than every earlier stamp. Pulls take their
   * snapshot with it too, so a write made after a snapshot always sorts after it.
   */
  stamp(): number {
    this.lastStamp = Math.max(Date.now(), this.lastStamp + 1);
    return this.lastStamp;
  }

  /** Runs fn inside one transaction (nested calls join the outer one). */
  transaction<T>(fn: () => T): T {
    return this.db.transaction(fn)();
  }

  /** Removes every record and account (the meta table, with the token secret, stays). */
  wipe(): void {
    this.db.exec(WIPE);
  }

  close(): void {
    this.db.close();
  }

  getRecord(collection: string, id: string): StoredRecord | null {
    const row = this.statement('SELECT * FROM records WHERE collection = ? AND id = ?').get(collection, id) as
      RecordRow | undefined;
    return row ? toRecord(row) : null;
  }

  /**
   * Has `observer` see every later write of `collection`, whichever code makes it. One observer per
   * collection; throws on a second, so two areas cannot both answer for one collection's writes.
   */
  observeWrites(collection: string, observer: WriteObserver): void {
    if (this.observers.has(collection)) throw new Error(`the writes of "${collection}" are already observed`);
    this.observers.set(collection, observer);
  }

  /**
   * Inserts or replaces a record as given (callers stamp `updatedMs` and the data's `updatedAt`).
   * A record's creation temporary id, once kept, stays whatever later writes carry. An observed
   * collection's write and what its observer does stand or fall together.
   */
  putRecord(rec: StoredRecord): void {
    const observer = this.observers.get(rec.collection);
    if (!observer) {
      this.writeRecord(rec);
      return;
    }
    this.transaction(() => {
      const before = this.getRecord(rec.collection, rec.id);
      this.writeRecord(rec);
      observer(before, rec);
    });
  }

  private writeRecord(rec: StoredRecord): void {
    this.statement(
      `INSERT INTO records (collection, id, school_id, updated_ms, deleted, version, data, temp_id)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)
         ON CONFLICT (collection, id) DO UPDATE SET school_id = excluded.school_id,
           updated_ms = excluded.updated_ms, deleted = excluded.deleted, version = excluded.version,
           data = excluded.data, temp_id = COALESCE(records.temp_id, excluded.temp_id)`,
    ).run(
      rec.collection,
      rec.id,
      rec.schoolId,
      rec.updatedMs,
      rec.deleted ? 1 : 0,
      rec.version,
      JSON.stringify(rec.data),
      rec.tempId ?? null,
    );
  }

  /**
   * One page of a school's records in (updated_ms, id) order, after the `after` position and no
   * later than `untilMs`; `sinceMs` excludes records at or before it. `where` adds JSON equality
   * filters: each entry is a list of JSON paths any of which may hold the value. `references`
   * adds reference filters: each keeps the records one of whose named references (read as
   * `referenceSql` reads it) is among that reference's ids.
   */
  pageRecords(q: {
    collection: string;
    schoolId: string;
    sinceMs: number | null;
    untilMs: number;
    after: { ms: number; id: string } | null;
    limit: number;
    where?: Array<{ paths: string[]; value: unknown; op?: '>=' | '<' | '!=' }>;
    ids?: string[];
    references?: ReferenceFilter[];
  }): StoredRecord[] {
    const clauses = ['collection = ?', 'school_id = ?', 'updated_ms <= ?'];
    const params: unknown[] = [q.collection, q.schoolId, q.untilMs];
    if (q.sinceMs !== null) {
      clauses.push('updated_ms > ?');
      params.push(q.sinceMs);
    }
    if (q.after) {
      // As a row value, the position bounds the index range: a later page starts where the last
      // one stopped instead of scanning the school's earlier records again.
      clauses.push('(updated_ms, id) > (?, ?)');
      params.push(q.after.ms, q.after.id);
    }
    if (q.ids) {
      clauses.push(`id IN (${q.ids.map(() => '?').join(', ') || 'NULL'})`);
      params.push(...q.ids);
    }
    for (const { anyOf } of q.references ?? []) {
      // Each id list is bound as one JSON array, however long it is.
      const refs = anyOf.map(({ ref }) => `${referenceSql(ref)} IN (SELECT value FROM json_each(?))`);
      clauses.push(`(${refs.join(' OR ') || '0'})`);
      for (const { ids } of anyOf) params.push(JSON.stringify(ids));
    }
    for (const w of q.where ?? []) {
      // The operator is one of a few fixed texts, never the caller's.
      if (w.op === '!=') {
        // A record without the field is not the value either.
        clauses.push(`(${w.paths.map(() => `coalesce(json_extract(data, ?), '') != ?`).join(' AND ')})`);
        for (const p of w.paths) params.push(p, sqlValue(w.value));
        continue;
      }
      const op = w.op === '>=' || w.op === '<' ? w.op : '=';
      clauses.push(`(${w.paths.map(() => `json_extract(data, ?) ${op} ?`).join(' OR ')})`);
      for (const p of w.paths) params.push(p, sqlValue(w.value));
    }
    params.push(q.limit);
    const rows = this.db
      .prepare(`SELECT * FROM records WHERE ${clauses.join(' AND ')} ORDER BY updated_ms, id LIMIT ?`)
      .all(...params) as RecordRow[];
    return rows.map(toRecord);
  }

  /** Live (not deleted) records of a school, with JSON equality filters, for list queries. */
  listLive(q: {
    collection: string;
    schoolId: string;
    where: Array<{ paths: string[]; value: unknown; op?: '>=' | '<' }>;
    offset: number;
    limit: number;
  }): { items: StoredRecord[]; total: number } {
    const clauses = ['collection = ?', 'school_id = ?', 'deleted = 0'];
    const params: unknown[] = [q.collection, q.schoolId];
    for (const w of q.where) {
      const op = w.op === '>=' || w.op === '<' ? w.op : '=';
      clauses.push(`(${w.paths.map(() => `json_extract(data, ?) ${op} ?`).join(' OR ')})`);
      for (const p of w.paths) params.push(p, sqlValue(w.value));
    }
    const where = clauses.join(' AND ');
    const total = (this.db.prepare(`SELECT COUNT(*) AS n FROM records WHERE ${where}`).get(...params) as { n: number })
      .n;
    const rows = this.db
      .prepare(`SELECT * FROM records WHERE ${where} ORDER BY updated_ms, id LIMIT ? OFFSET ?`)
      .all(...params, q.limit, q.offset) as RecordRow[];
    return { items: rows.map(toRecord), total };
  }

  /**
   * The live records of a school's register that are of one of `ownerIds` (a class's students, a
   * member of staff), in (updated_ms, id) order: found over the register's index instead of read
   * out of the school's whole year of records.
   */
  liveOfOwners(register: Register, schoolId: string, ownerIds: readonly string[]): StoredRecord[] {
    const rows = this.db
      .prepare(`SELECT * ${ownedRecordsSql(register)} ORDER BY updated_ms, id`)
      .all(schoolId, JSON.stringify(ownerIds)) as RecordRow[];
    return rows.map(toRecord);
  }

  /**
   * Stamps and stores a record written by the server itself (sign-up, set-up steps, approvals):
   * `id`, `updatedAt` and, for a new record, `createdAt` are set in its data.
   */
  saveDocument(collection: string, id: string, schoolId: string, data: Record<string, unknown>): StoredRecord {
    const now = this.stamp();
    const updatedAt = new Date(now).toISOString();
    const rec: StoredRecord = {
      collection,
      id,
      schoolId,
      updatedMs: now,
      deleted: false,
      version: null,
      data: { createdAt: updatedAt, ...data, id, updatedAt },
    };
    this.putRecord(rec);
    return rec;
  }

  getMeta(key: string): string | null {
    const row = this.db.prepare('SELECT value FROM meta WHERE key = ?').get(key) as { value: string } | undefined;
    return row?.value ?? null;
  }

  setMeta(key: string, value: string): void {
    this.db.prepare('INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)').run(key, value);
  }
}

/**
 * The path of the data folder's database file, with the folder made (or narrowed) to 0700 and the
 * file created (or narrowed) to 0600 before SQLite opens it; SQLite gives its -wal and -shm files
 * the database file's mode.
 */
export function privateDatabaseFile(dataDir: string): string {
  mkdirSync(dataDir, { recursive: true, mode: 0o700 });
  chmodSync(dataDir, 0o700);
  const file = join(dataDir, 'server.db');
  closeSync(openSync(file, 'a', 0o600));
  chmodSync(file, 0o600);
  return file;
}

function toRecord(row: RecordRow): StoredRecord {
  return {
    collection: row.collection,
    id: row.id,
    schoolId: row.school_id,
    updatedMs: row.updated_ms,
    deleted: row.deleted === 1,
    version: row.version,
    data: JSON.parse(row.data) as Record<string, unknown>,
    tempId: row.temp_id ?? null,
  };
}

/** json_extract answers SQLite values: booleans come back as 1/0. */
function sqlValue(v: unknown): unknown {
  if (typeof v === 'boolean') return v ? 1 : 0;
  return v;
}
