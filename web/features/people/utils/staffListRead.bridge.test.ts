import { beforeAll, describe, expect, it } from 'vitest';
import { buildWhereClause } from '@/core/data/buildWhereClause';
import type { LocalDatabase } from '@/core/data/DB';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { useUnlockedDatabase } from '@/core/data/testing/unlockedDatabase';
import { DEFAULT_STAFF_FILTER, type StaffFilter } from './staffList';
import { NON_TEACHING_STAFF_KIND, TEACHERS_KIND, staffListRead, type StaffKind } from './staffKinds';

let db: LocalDatabase;
useUnlockedDatabase((opened) => ({ db } = opened));

/** Reads a list page as the list does through `useLoadFromDB`: a search with text, a plain page without. */
async function read(kind: StaffKind, search = '', filter: StaffFilter = DEFAULT_STAFF_FILTER) {
  const options = staffListRead(kind, filter, search);
  const where = buildWhereClause(options.filters);
  const page = search.trim()
    ? await db.searchPage(options.store, search, null, options.pageSize, 0, options.ftsStore, where)
    : await db.getPage(options.store, options.pageSize, 0, where);
  return Object.assign(page.items as Array<Record<string, unknown>>, { total: page.total });
}

const teacher = (firstName: string, lastName: string, overrides: Record<string, unknown> = {}) => {
  const id = randomServerId();
  return {
    id,
    firstName,
    lastName,
    email: `${firstName}.${id}@example.test`.toLowerCase(),
    role: 'teacher',
    ...overrides,
  };
};

const names = (rows: Array<Record<string, unknown>>) => rows.map((r) => `${r.firstName} ${r.lastName}`).sort();

beforeAll(async () => {
  const many = Array.from({ length: 499 }, (_, i) => teacher(`Filler${i}`, 'Teacher', { attendanceRate: 50 }));
  await db.bulkPutAtomic(
    'teachers',
    [
      ...many,
      teacher('Anne', 'Smith', { attendanceRate: 100, employmentType: 'PART_TIME' }),
      teacher('Annabel', 'Okafor', { attendanceRate: null }),
    ],
    false,
  );
  await db.bulkPutAtomic(
    'non_teaching_staff',
    [
      { ...teacher('Annette', 'Smithers'), role: 'BURSAR', roleCategory: 'ADMINISTRATIVE', sex: 'FEMALE' },
      { ...teacher('Sunday', 'Akpan'), role: 'SECURITY', roleCategory: 'OPERATIONS', sex: 'MALE' },
    ],
    false,
  );
});

describe('the staff lists over the bridge', () => {
  it('shows one page of 500 of 501 teachers, including those without a figure', async () => {
    const rows = await read(TEACHERS_KIND);
    expect([rows.length, rows.total]).toEqual([500, 501]);
  });

  it('finds Anne Smith by the starts of her names', async () => {
    expect(names(await read(TEACHERS_KIND, 'ann smi'))).toEqual(['Anne Smith']);
    expect(names(await read(TEACHERS_KIND, 'ann'))).toEqual(['Annabel Okafor', 'Anne Smith']);
  });

  it.each(['"ann" smi', 'ann^ smi*', 'ann: (smi)', '-ann smi-'])('searches %j as its plain words', async (text) => {
    expect(names(await read(TEACHERS_KIND, text))).toEqual(['Anne Smith']);
  });

  it('keeps the applied filter during a search, and an attendance of exactly 100 under a range ending at 100', async () => {
    const partTime = { ...DEFAULT_STAFF_FILTER, employmentType: 'PART_TIME' };
    expect(names(await read(TEACHERS_KIND, 'ann', partTime))).toEqual(['Anne Smith']);
    const high = { ...DEFAULT_STAFF_FILTER, attendanceRate: { min: 90, max: 100 } };
    expect(names(await read(TEACHERS_KIND, '', high))).toEqual(['Anne Smith']);
  });

  it('searches non-teaching staff only, through the merged staff index', async () => {
    expect(names(await read(NON_TEACHING_STAFF_KIND, 'ann'))).toEqual(['Annette Smithers']);
    const men = { ...DEFAULT_STAFF_FILTER, sex: 'MALE' };
    expect(names(await read(NON_TEACHING_STAFF_KIND, '', men))).toEqual(['Sunday Akpan']);
  });
});
