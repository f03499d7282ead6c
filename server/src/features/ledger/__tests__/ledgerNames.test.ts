import { describe, expect, it } from 'vitest';
import { Storage } from '../../../storage/db.js';
import { makeRecord } from '../../../testing/factories.js';
import { studentOf } from '../ledgerRecords.js';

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
