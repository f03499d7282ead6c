import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Storage } from '../../../storage/db.js';
import { appendLedgerEntry, canonicalJson, type LedgerInput } from '../ledgerChain.js';
import { tamperLedger, type LedgerTamper } from '../ledgerTamper.js';
import { checkEntry, sendCheckpoint, verifyLedger } from '../ledgerVerify.js';

const SCHOOL = 'a'.repeat(24);
const KEY = 'test-signing-key-of-this-run';
const NOW = Date.parse('2031-05-01T10:00:00Z');

let storage: Storage;
beforeEach(() => {
  storage = new Storage(null);
});
afterEach(() => storage.close());

const entry = (n: number): LedgerInput => ({
  action: 'SCORE_CORRECTED',
  actionLabel: 'Score corrected',
  actor: { id: SCHOOL, model: 'School', name: 'Demo School', role: 'Admin' },
  record: { model: 'GradeRecord', id: `g${n}` },
  reason: `Entry ${n} reason`,
  changes: [{ field: 'percentage', label: 'Score', from: n, to: n + 1 }],
  at: new Date(NOW + n * 1000).toISOString(),
});

function fill(count: number, key: string | null) {
  storage.transaction(() => {
    for (let n = 1; n <= count; n += 1) appendLedgerEntry(storage, SCHOOL, entry(n), { key });
  });
}

const verify = (key: string | null) => verifyLedger(storage, SCHOOL, key, NOW);

describe('the chain', () => {
  it('numbers entries from 1 per school and keys their content canonically', () => {
    fill(3, null);
    appendLedgerEntry(storage, 'b'.repeat(24), entry(1), { key: null });
    expect(verify(null)).toMatchObject({ ok: true, checked: 3, lastSeq: 3, missing: [], problem: null });
    expect(canonicalJson({ b: 1, a: [{ d: 2, c: null }] })).toBe('{"a":[{"c":null,"d":2}],"b":1}');
  });

  it('checks 10,000 entries in order', () => {
    fill(10_000, KEY);
    expect(verify(KEY)).toMatchObject({ ok: true, checked: 10_000, lastSeq: 10_000, keyed: true, otherKey: 0 });
  });

  it('counts entries signed with an earlier key without failing them', () => {
    fill(5, 'an-earlier-key');
    appendLedgerEntry(storage, SCHOOL, entry(6), { key: KEY });
    expect(verify(KEY)).toMatchObject({ ok: true, otherKey: 5, checked: 6 });
  });
});

describe('each kind of tampering is found', () => {
  const cases: Array<[string, LedgerTamper, { firstBrokenSeq: number; problem: string; missing?: number[] }]> = [
    ['an edited entry', { kind: 'edit', seq: 7 }, { firstBrokenSeq: 7, problem: 'EDITED' }],
    ['a deleted entry', { kind: 'delete', seq: 4 }, { firstBrokenSeq: 4, problem: 'MISSING', missing: [4] }],
    ['the last entry deleted', { kind: 'delete', seq: 12 }, { firstBrokenSeq: 12, problem: 'MISSING', missing: [12] }],
    ['two swapped entries', { kind: 'swap', seq: 5, other: 9 }, { firstBrokenSeq: 5, problem: 'OUT_OF_ORDER' }],
  ];
  for (const key of [null, KEY]) {
    describe(key ? 'signed' : 'unsigned', () => {
      it.each(cases)('%s', (_name, tamper, expected) => {
        fill(12, key);
        tamperLedger(storage, SCHOOL, tamper);
        expect(verify(key)).toMatchObject({ ok: false, ...expected });
      });

      it('a chain rebuilt after a checkpoint no longer matches the checkpoint', () => {
        fill(12, key);
        const checkpoint = sendCheckpoint({ storage }, SCHOOL, NOW)!;
        // Someone who can recompute the chain (with the key, when it is signed) rewrites entry 3.
        tamperLedger(storage, SCHOOL, { kind: 'rewrite', seq: 3, key });
        expect(verify(key)).toMatchObject({
          ok: false,
          problem: 'CHECKPOINT_MISMATCH',
          firstBrokenSeq: 12,
          checkpointsChecked: 1,
          checkpointMismatches: [12],
        });
        expect(checkEntry(storage, SCHOOL, checkpoint.seq, checkpoint.hash).result).toBe('FOUND_DIFFERENT');
      });
    });
  }

  it('a signed ledger rebuilt without the key fails at the first rewritten entry', () => {
    fill(12, KEY);
    tamperLedger(storage, SCHOOL, { kind: 'rewrite', seq: 6, key: null });
    expect(verify(KEY)).toMatchObject({ ok: false, problem: 'EDITED', firstBrokenSeq: 6 });
  });
});

describe('checkpoints', () => {
  it('keep the last entry and compare a code from the e-mail', () => {
    expect(sendCheckpoint({ storage }, SCHOOL, NOW)).toBeNull();
    fill(3, null);
    const checkpoint = sendCheckpoint({ storage }, SCHOOL, NOW)!;
    expect(checkpoint).toMatchObject({ seq: 3, emailedTo: null, emailedAt: null });
    expect(checkEntry(storage, SCHOOL, 3, ` ${checkpoint.hash.toUpperCase()} `)).toMatchObject({
      result: 'FOUND_MATCH',
    });
    expect(checkEntry(storage, SCHOOL, 3, 'abc').result).toBe('FOUND_DIFFERENT');
    expect(checkEntry(storage, SCHOOL, 4, checkpoint.hash)).toEqual({ result: 'NOT_FOUND', at: null });
  });
});
