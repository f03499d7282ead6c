// @vitest-environment jsdom
// A class's tabs are about the students who sit in it now: a graduate who left from it is not one of
// them, and until the teacher and the class are read the tabs are told they are loading.
import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { LoadFromDBOptions } from '@/core/data/useLoadFromDB';

const local = vi.hoisted(() => ({
  teacher: null as Record<string, unknown> | null,
  loading: false,
  rows: {} as Record<string, Array<Record<string, unknown>>>,
}));
vi.mock('@/core/app/store/hooks', () => ({
  useAppSelector: (pick: (state: unknown) => unknown) => pick({ teacher: { teacher: local.teacher } }),
}));
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: (options: LoadFromDBOptions) => {
    const enabled = options.enabled !== false;
    const items = enabled ? (local.rows[options.store] ?? []) : [];
    return { items, total: items.length, loading: enabled && local.loading, reload: async () => {} };
  },
}));
vi.mock('@/core/data/DB', () => ({ DB: { get: vi.fn(async () => null) } }));
vi.mock('@/core/sync/hooks/useSyncReload', () => ({ useSyncReload: () => undefined }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
vi.mock('./adminClassContext', () => ({ useAdminClassContext: () => null }));

const { useTeacherClass } = await import('./useTeacherClass');

afterEach(() => {
  local.teacher = null;
  local.loading = false;
  local.rows = {};
});

const TEACHER = { id: 't1', schoolId: 'sch', classSectionId: 'cs1' };
const student = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  classId: 'cs1',
  status: 'ACTIVE',
  ...extra,
});

describe("a teacher's class", () => {
  it.each([
    ['a teacher not known yet', null, false, { loading: true, classSectionId: null }],
    ['the class still being read', TEACHER, true, { loading: true, classSectionId: 'cs1' }],
    ['the class read', TEACHER, false, { loading: false, classSectionId: 'cs1' }],
  ])('with %s', (_, teacher, loading, expected) => {
    local.teacher = teacher;
    local.loading = loading;
    const { result } = renderHook(() => useTeacherClass());
    expect(result.current).toMatchObject(expected);
  });

  it('lists the students who sit in it now, the deactivated among them, and no graduate', () => {
    local.teacher = TEACHER;
    local.rows.students = [
      student('now'),
      student('off', { isActive: false }),
      student('left', { status: 'GRADUATED', graduatedAt: '2025-07-20T00:00:00.000Z' }),
    ];
    const { result } = renderHook(() => useTeacherClass());
    expect(result.current.students.map((s) => s.id)).toEqual(['now', 'off']);
  });
});
