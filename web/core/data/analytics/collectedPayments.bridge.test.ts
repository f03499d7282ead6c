// The money collected in a term, one rule for every screen that shows it (the home's "Collected this
// term", the analytics "Collected"): which payments it counts, over the real SQL bridge.
import { beforeAll, describe, expect, it } from 'vitest';
import { insertRows, useFreshDatabase } from '../schema/views/testRows';
import { buildAnalyticsContext, collectedPaymentsSql } from './analyticsContext';

const db = useFreshDatabase();
const TERM = 'term-now';

// id, fields, counted
const PAYMENTS: Array<[string, Record<string, string | number | null>, boolean]> = [
  ['of the term', { term_id: TERM, date: '2026-10-02' }, true],
  ['of no term, dated in it', { date: '2026-10-20T09:00:00Z' }, true],
  ['of a status written in lower case', { term_id: TERM, status: ' successful ' }, true],
  ['of another term, dated in this one', { term_id: 'term-before', date: '2026-10-02' }, false],
  ['of no term, dated before it', { date: '2026-08-01' }, false],
  ['pending', { term_id: TERM, status: 'PENDING' }, false],
  ['reversed', { term_id: TERM, status: 'REVERSED' }, false],
  ['deleted', { term_id: TERM, _deleted: 1 }, false],
  ['of another school', { term_id: TERM, school_id: 'other' }, false],
];

beforeAll(async () => {
  await insertRows(db.handle, [
    ['terms', { id: TERM, name: 'First', start: '2026-09-14', end: '2026-12-18T00:00:00.000Z' }],
    ...PAYMENTS.map(
      ([id, fields]) =>
        [
          'payments',
          { id, school_id: 'sch', student_id: 's1', amount: 1000, status: 'SUCCESSFUL', ...fields },
        ] as const,
    ),
  ]);
});

describe('the money collected in a term', () => {
  it.each(PAYMENTS.map(([id, , counted]) => [id, counted] as const))('counts a payment %s: %s', async (id, counted) => {
    const ctx = await buildAnalyticsContext({ schoolId: 'sch', termId: TERM, db: db.handle });
    const collected = collectedPaymentsSql(ctx);
    const rows = await db.handle.select<{ id: string }>(`SELECT p.id FROM payments p WHERE p.id = ?${collected.sql}`, [
      id,
      ...collected.params,
    ]);
    expect(rows.length === 1).toBe(counted);
  });
});
