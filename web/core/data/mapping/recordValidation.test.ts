import { describe, expect, it } from 'vitest';
import type { SqlHandle, SqlRow } from '../sqlBridge';
import { RecordValidationError, validateRecord, validateWithStoredFallback } from './recordValidation';

describe('validateRecord', () => {
  it.each([
    ['a complete student', 'students', { id: 's', firstName: 'A', lastName: 'B' }],
    ['studentId given as an id in `student`', 'payments', { id: 'p', student: 's1', amount: 5 }],
    ['studentId given as an embedded student', 'payments', { id: 'p', student: { _id: 's1' }, amount: 5 }],
    ['a store without rules', 'notifications', {}],
    ['an absent numeric field', 'grades', { id: 'g', studentId: 's' }],
    ['a null numeric field', 'grades', { id: 'g', studentId: 's', score: null }],
  ])('accepts %s', (_name, store, record) => {
    expect(() => validateRecord(store, record)).not.toThrow();
  });

  it.each([
    ['missing names', 'students', { id: 's' }, '[DB] put(students): missing required fields: firstName, lastName'],
    [
      'a null required field',
      'terms',
      { id: 't', sessionId: null },
      '[DB] put(terms): missing required fields: sessionId',
    ],
    [
      'an embedded student without an id',
      'payments',
      { id: 'p', student: { name: 'x' }, amount: 1 },
      '[DB] put(payments): missing required fields: studentId',
    ],
    [
      '"12" as an amount',
      'payments',
      { id: 'p', studentId: 's', amount: '12' },
      '[DB] put(payments): field "amount" must be a finite number, got "12"',
    ],
    [
      'an infinite score',
      'grades',
      { id: 'g', studentId: 's', score: Infinity },
      '[DB] put(grades): field "score" must be a finite number, got null',
    ],
    [
      'a text salary',
      'teachers',
      { id: 't', email: 'e', role: 'r', salary: 'lots' },
      '[DB] put(teachers): field "salary" must be a finite number, got "lots"',
    ],
  ])('refuses %s', (_name, store, record, message) => {
    expect(() => validateRecord(store, record)).toThrow(new RecordValidationError(message));
  });
});

/** A handle that answers every select with the given rows. */
function handleWith(rows: SqlRow[]): SqlHandle {
  return {
    path: 'sqlite:test.db',
    select: async <T>() => rows as T[],
    execute: async () => ({ rowsAffected: 0, lastInsertId: 0 }),
    batch: async () => ({ rowsAffected: 0, lastInsertId: 0 }),
  };
}

describe('validateWithStoredFallback', () => {
  const partial = { id: 'p1', amount: 5 };

  it('accepts a partial update when the stored record completes it', async () => {
    const stored = handleWith([{ id: 'p1', student_id: 's1', amount: 3 }]);
    await expect(validateWithStoredFallback(stored, 'payments', 'payments', partial)).resolves.toBeUndefined();
  });

  it('keeps the first error when nothing is stored', async () => {
    await expect(validateWithStoredFallback(handleWith([]), 'payments', 'payments', partial)).rejects.toThrow(
      '[DB] put(payments): missing required fields: studentId',
    );
  });

  it('checks the new values over the stored ones', async () => {
    const stored = handleWith([{ id: 'p1', student_id: 's1', amount: 3 }]);
    await expect(
      validateWithStoredFallback(stored, 'payments', 'payments', { id: 'p1', amount: '12' }),
    ).rejects.toThrow('[DB] put(payments): field "amount" must be a finite number, got "12"');
  });

  it('keeps the first error when the stored record cannot be decrypted', async () => {
    const stored = handleWith([{ id: 'p1', student_id: null, enc_payload: 'x' }]);
    const undecryptable = async () => ({ id: 'p1', _decryptionFailed: true });
    await expect(validateWithStoredFallback(stored, 'payments', 'payments', partial, undecryptable)).rejects.toThrow(
      'missing required fields: studentId',
    );
  });
});
