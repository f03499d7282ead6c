import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Storage } from '../../storage/db.js';
import { live } from '../schoolDay.js';

let storage: Storage;
beforeEach(() => {
  storage = new Storage(null);
});
afterEach(() => storage.db.close());

describe('live records of a school', () => {
  it("reads every live record of the collection, past ten thousand, and no other school's or deleted one", () => {
    const put = (id: string, updatedMs: number, schoolId = 'school-1', deleted = false) =>
      storage.putRecord({ collection: 'attendance', id, schoolId, updatedMs, deleted, version: null, data: { id } });
    storage.db.transaction(() => {
      for (let i = 0; i < 10_005; i += 1) put(`mark-${i}`, i);
    })();
    put('elsewhere', 1, 'school-2');
    put('gone', 2, 'school-1', true);

    const ids = live(storage, 'attendance', 'school-1').map((record) => record.id);
    expect(ids).toHaveLength(10_005);
    expect(ids.at(-1)).toBe('mark-10004');
    expect(ids).not.toContain('elsewhere');
    expect(ids).not.toContain('gone');
  });
});
