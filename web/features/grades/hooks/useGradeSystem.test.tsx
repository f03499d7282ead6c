// @vitest-environment jsdom
import { renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { setSchool } from '@/core/app/store/schoolSlice';
import { DEFAULT_GRADE_SCALE } from '@qen/contract';

const db = vi.hoisted(() => ({
  get: vi.fn(),
  getPage: vi.fn(),
  searchPage: vi.fn(),
  baseTablesOf: vi.fn(async () => new Set(['schools'])),
  tableNameOf: vi.fn((store: string) => store),
}));
vi.mock('@/core/data/DB', () => ({ DB: db }));

const { useGradeSystem } = await import('./useGradeSystem');

const SCHOOL_BANDS = [
  ['75 - 100', 'A', 'Distinction'],
  ['0 - 74', 'P', 'Pass'],
];

function renderWith(school: Record<string, unknown> | null) {
  const { store } = createAppStore({
    writer: { put: async () => undefined, bulkPut: async () => undefined, putTeacher: async () => undefined },
    clearDerivedKey: () => undefined,
  });
  if (school) store.dispatch(setSchool(school));
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
  return renderHook(() => useGradeSystem(), { wrapper });
}

/** A local "schools" store whose first page resolves when `release` is called. */
function localSchool(record: Record<string, unknown> | null) {
  let release = () => {};
  db.getPage.mockImplementation(
    () =>
      new Promise((resolve) => {
        release = () => resolve({ items: record ? [record] : [], total: record ? 1 : 0, hasMore: false });
      }),
  );
  return () => release();
}

beforeEach(() => vi.clearAllMocks());

describe('useGradeSystem', () => {
  it("gives the signed-in school's bands without reading the local store", () => {
    localSchool(null);
    const { result } = renderWith({ id: 's1', reportPreferences: { gradeSystem: SCHOOL_BANDS } });
    expect(result.current).toEqual(SCHOOL_BANDS);
    expect(db.getPage).not.toHaveBeenCalled();
  });

  it('gives a teacher the default scale until the local school record is read, then its bands', async () => {
    const release = localSchool({ id: 's1', reportPreferences: { gradeSystem: SCHOOL_BANDS } });
    const { result } = renderWith(null);
    expect(result.current).toBe(DEFAULT_GRADE_SCALE);
    await waitFor(() => expect(db.getPage).toHaveBeenCalled());
    expect(db.getPage.mock.calls[0].slice(0, 2)).toEqual(['schools', 1]);
    release();
    await waitFor(() => expect(result.current).toEqual(SCHOOL_BANDS));
  });

  it.each<[string, Record<string, unknown> | null]>([
    ['no local school', null],
    ['a school without bands', { id: 's1', reportPreferences: {} }],
    ['a school with only malformed bands', { id: 's1', reportPreferences: { gradeSystem: [['abc', '']] } }],
  ])('gives the default scale for %s', async (_case, record) => {
    const release = localSchool(record);
    const { result } = renderWith({ id: 's1', reportPreferences: { gradeSystem: [] } });
    await waitFor(() => expect(db.getPage).toHaveBeenCalled());
    release();
    await new Promise((r) => setTimeout(r, 0));
    expect(result.current).toBe(DEFAULT_GRADE_SCALE);
  });
});
