import { describe, expect, it } from 'vitest';
import { Storage } from '../../../storage/db.js';
import { makeRecord } from '../../../testing/factories.js';
import { paymentLabel, studentOf } from '../ledgerRecords.js';

describe('the student an entry names', () => {
  const storage = new Storage(null);
  const own = makeRecord(storage, 'school-a', 'students', { firstName: 'Ada', lastName: 'Obi' });
  const gone = makeRecord(storage, 'school-a', 'students', { firstName: 'Bola', lastName: 'Ade' });
  storage.putRecord({ ...gone, deleted: true });
  const foreign = makeRecord(storage, 'school-b', 'students', { firstName: 'Far', lastName: 'Away' });

  it.each<[string, string, string | null]>([
    ['a student of the school', own.id, 'Ada Obi'],
    // The entry outlives the student's record, so it keeps the name.
    ['a deleted student of the school', gone.id, 'Bola Ade'],
    ["another school's student, whatever the record says", foreign.id, null],
    ['an id that names no one', 'ffffffffffffffffffffffff', null],
  ])('%s', (_, id, name) => {
    expect(studentOf(storage, 'school-a', { studentId: id })).toEqual({ id, name });
  });
});

describe('the name of a payment', () => {
  it.each<[string, Record<string, unknown>, string]>([
    ['its receipt and amount, kobo kept', { receiptNumber: 'RCP-7', amount: 12500.5 }, 'Payment RCP-7 · ₦12,500.5'],
    ['a whole amount', { receiptNumber: 'RCP-8', amount: 1250000 }, 'Payment RCP-8 · ₦1,250,000'],
    ['no receipt', { amount: 300 }, 'Payment without receipt · ₦300'],
    ['no amount', { receiptNumber: 'RCP-9' }, 'Payment RCP-9'],
  ])('%s', (_, data, label) => {
    expect(paymentLabel(data)).toBe(label);
  });
});
