/**
 * The school's accountability ledger as stored: entries numbered from 1 per school, each chained to
 * the one before by a code over its canonical content and the previous code. Only the server writes
 * entries, through `appendLedgerEntry`; nothing updates or deletes one.
 */
import { createHash, createHmac } from 'node:crypto';
import type { Storage } from '../../storage/db.js';
import type { LedgerChange, LedgerLink } from '@qen/contract';
import { newId } from '../../storage/ids.js';

/** Who made a change, as the entry keeps it. */
export interface LedgerActor {
  id: string | null;
  model: 'School' | 'Staff' | 'Parent' | 'Student' | 'System' | 'PlatformAdmin';
  name: string | null;
  role: string | null;
}

export type { LedgerChange, LedgerLink };

/** What a writer gives; the number, time and codes are the ledger's. */
export interface LedgerInput {
  action: string;
  actionLabel: string;
  actor: LedgerActor;
  via?: { kind: 'SYNC' | 'JOB' | 'WEBHOOK' | 'SYSTEM'; name: string | null } | null;
  record: { model: string; id: string };
  recordLabel?: string | null;
  studentName?: string | null;
  student?: string | null;
  term?: string | null;
  reason?: string | null;
  flags?: string[];
  snapshot?: unknown;
  changes?: LedgerChange[];
  links?: LedgerLink[];
  /** The time of the entry; the server's clock when left out (seeding gives older times). */
  at?: string;
}

/** An entry as stored and read back. */
export interface LedgerEntry {
  id: string;
  seq: number;
  at: string;
  action: string;
  actionLabel: string;
  actor: LedgerActor;
  via: LedgerInput['via'];
  record: { model: string; id: string };
  recordLabel: string | null;
  studentName: string | null;
  student: string | null;
  term: string | null;
  reason: string | null;
  flags: string[];
  snapshot: unknown;
  changes: LedgerChange[];
  links: LedgerLink[];
}

export interface LedgerRow {
  school_id: string;
  seq: number;
  id: string;
  at: string;
  action: string;
  record_model: string;
  record_id: string;
  student_id: string | null;
  term_id: string | null;
  content: string;
  prev: string;
  hash: string;
  key_id: string | null;
}

/** The code the first entry chains to. */
export const GENESIS = '0'.repeat(64);

/** JSON with every object's keys sorted, so the same content always gives the same text. */
export function canonicalJson(value: unknown): string {
  if (value === undefined) return 'null';
  if (value === null || typeof value !== 'object') return JSON.stringify(value);
  if (Array.isArray(value)) return `[${value.map(canonicalJson).join(',')}]`;
  const entries = Object.entries(value as Record<string, unknown>)
    .filter(([, v]) => v !== undefined)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return `{${entries.map(([k, v]) => `${JSON.stringify(k)}:${canonicalJson(v)}`).join(',')}}`;
}

/** A short public name of a signing key, so an entry says which key signed it without holding it. */
export function keyIdOf(key: string): string {
  return createHash('sha256').update(`ledger-key-id\n${key}`).digest('hex').slice(0, 16);
}

/**
 * The code of an entry: SHA-256 over the previous code and the canonical content, or an HMAC with the
 * signing key when one is set.
 */
export function entryCode(prev: string, content: string, key: string | null): string {
  const text = `${prev}\n${content}`;
  return key ? createHmac('sha256', key).update(text).digest('hex') : createHash('sha256').update(text).digest('hex');
}

/** The last number and code of a school's ledger (0 and the genesis code when empty). */
export function ledgerHead(storage: Storage, schoolId: string): { lastSeq: number; lastHash: string } {
  const row = storage.db
    .prepare('SELECT last_seq AS lastSeq, last_hash AS lastHash FROM ledger_heads WHERE school_id = ?')
    .get(schoolId) as { lastSeq: number; lastHash: string } | undefined;
  return row ?? { lastSeq: 0, lastHash: GENESIS };
}

/** The nowMs clock of appended entries; the tests' clock may stand in for it. */
export interface AppendOptions {
  key: string | null;
  nowMs?: number;
}

/**
 * Writes one entry at the end of the school's ledger, inside the caller's transaction when there is
 * one: numbered one past the last, chained to its code, signed when a key is set. Answers the entry.
 */
export function appendLedgerEntry(
  storage: Storage,
  schoolId: string,
  input: LedgerInput,
  options: AppendOptions,
): LedgerEntry {
  return storage.transaction(() => {
    const head = ledgerHead(storage, schoolId);
    const seq = head.lastSeq + 1;
    const entry: LedgerEntry = {
      id: newId(),
      seq,
      at: input.at ?? new Date(options.nowMs ?? Date.now()).toISOString(),
      action: input.action,
      actionLabel: input.actionLabel,
      actor: input.actor,
      via: input.via ?? null,
      record: input.record,
      recordLabel: input.recordLabel ?? null,
      studentName: input.studentName ?? null,
      student: input.student ?? null,
      term: input.term ?? null,
      reason: input.reason ?? null,
      flags: input.flags ?? [],
      snapshot: input.snapshot ?? null,
      changes: input.changes ?? [],
      links: input.links ?? [],
    };
    const content = canonicalJson(entry);
    const hash = entryCode(head.lastHash, content, options.key);
    storage.db
      .prepare(
        `INSERT INTO ledger_entries (school_id, seq, id, at, action, record_model, record_id, student_id, term_id,
           content, prev, hash, key_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        schoolId,
        seq,
        entry.id,
        entry.at,
        entry.action,
        entry.record.model,
        entry.record.id,
        entry.student,
        entry.term,
        content,
        head.lastHash,
        hash,
        options.key ? keyIdOf(options.key) : null,
      );
    storage.db
      .prepare(
        `INSERT INTO ledger_heads (school_id, last_seq, last_hash) VALUES (?, ?, ?)
         ON CONFLICT (school_id) DO UPDATE SET last_seq = excluded.last_seq, last_hash = excluded.last_hash`,
      )
      .run(schoolId, seq, hash);
    return entry;
  });
}

/** The entry a stored row holds, or null when its content no longer reads as one. */
export function entryOfRow(row: Pick<LedgerRow, 'content'>): LedgerEntry | null {
  try {
    const parsed = JSON.parse(row.content) as LedgerEntry;
    return parsed && typeof parsed === 'object' && typeof parsed.seq === 'number' ? parsed : null;
  } catch {
    return null;
  }
}
