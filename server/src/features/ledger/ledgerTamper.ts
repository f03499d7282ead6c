/**
 * Test hooks that damage a school's ledger the way someone with direct access to the database might,
 * so the check can be shown to find it. Reached only from the tests and the test-mode controls.
 */
import type { Storage } from '../../storage/db.js';
import { canonicalJson, entryCode, entryOfRow, GENESIS, keyIdOf, type LedgerRow } from './ledgerChain.js';

export type LedgerTamper =
  /** Changes an entry's content and leaves its code. */
  | { kind: 'edit'; seq: number }
  /** Removes an entry. */
  | { kind: 'delete'; seq: number }
  /** Exchanges two entries' places. */
  | { kind: 'swap'; seq: number; other: number }
  /** Changes an entry and computes every code from it again (with `key` when the ledger is signed). */
  | { kind: 'rewrite'; seq: number; key?: string | null };

const TAMPER_KINDS = new Set(['edit', 'delete', 'swap', 'rewrite']);

/** The tamper a control's body asks for, or why it is not one. */
export function tamperOf(body: unknown): LedgerTamper | string {
  const b = (body ?? {}) as Record<string, unknown>;
  if (!TAMPER_KINDS.has(String(b.kind))) return 'kind must be edit, delete, swap or rewrite.';
  if (!Number.isInteger(b.seq) || (b.seq as number) < 1) return 'seq must be an entry number.';
  if (b.kind === 'swap' && (!Number.isInteger(b.other) || (b.other as number) < 1))
    return 'other must be an entry number.';
  return b as unknown as LedgerTamper;
}

function rowAt(storage: Storage, schoolId: string, seq: number): LedgerRow {
  const row = storage.db.prepare('SELECT * FROM ledger_entries WHERE school_id = ? AND seq = ?').get(schoolId, seq) as
    LedgerRow | undefined;
  if (!row) throw new Error(`The ledger has no entry #${seq}.`);
  return row;
}

function edited(row: LedgerRow): string {
  const entry = entryOfRow(row)!;
  return canonicalJson({ ...entry, reason: `${entry.reason ?? ''} (changed afterwards)`.trim() });
}

/** Applies one tamper to a school's ledger; throws for an entry that does not exist. */
export function tamperLedger(storage: Storage, schoolId: string, tamper: LedgerTamper): void {
  storage.transaction(() => {
    const row = rowAt(storage, schoolId, tamper.seq);
    const update = storage.db.prepare(
      'UPDATE ledger_entries SET content = ?, prev = ?, hash = ?, key_id = ? WHERE school_id = ? AND seq = ?',
    );
    switch (tamper.kind) {
      case 'edit':
        update.run(edited(row), row.prev, row.hash, row.key_id, schoolId, row.seq);
        return;
      case 'delete':
        storage.db.prepare('DELETE FROM ledger_entries WHERE school_id = ? AND seq = ?').run(schoolId, row.seq);
        return;
      case 'swap': {
        const other = rowAt(storage, schoolId, tamper.other);
        update.run(other.content, other.prev, other.hash, other.key_id, schoolId, row.seq);
        update.run(row.content, row.prev, row.hash, row.key_id, schoolId, other.seq);
        return;
      }
      case 'rewrite': {
        const key = tamper.key ?? null;
        const rows = storage.db
          .prepare('SELECT * FROM ledger_entries WHERE school_id = ? AND seq >= ? ORDER BY seq')
          .all(schoolId, row.seq) as LedgerRow[];
        let previous = row.seq === 1 ? GENESIS : rowAt(storage, schoolId, row.seq - 1).hash;
        for (const current of rows) {
          const content = current.seq === row.seq ? edited(current) : current.content;
          const hash = entryCode(previous, content, key);
          update.run(content, previous, hash, key ? keyIdOf(key) : null, schoolId, current.seq);
          previous = hash;
        }
        storage.db.prepare('UPDATE ledger_heads SET last_hash = ? WHERE school_id = ?').run(previous, schoolId);
      }
    }
  });
}
