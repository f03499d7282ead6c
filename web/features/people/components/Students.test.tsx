// @vitest-environment jsdom
// The students list shows each listed student's term figures, also for a student a search finds
// beyond the first page of the school's figures.
import { cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { LoadFromDBOptions } from '@/core/data/useLoadFromDB';

const PAGE = 500;
const school = vi.hoisted(() => ({
  students: [] as Array<Record<string, unknown>>,
  stats: [] as Array<Record<string, unknown>>,
}));

// Reads answer as the database would: a page of `pageSize` rows, narrowed by an id filter.
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: ({ store, filters, pageSize, enabled = true }: LoadFromDBOptions) => {
    const rows = store === 'student_academic_stats' ? school.stats : school.students;
    const ids = (filters?.id as readonly string[] | undefined) ?? null;
    const items = !enabled ? [] : (ids ? rows.filter((row) => ids.includes(String(row.id))) : rows).slice(0, pageSize);
    return { items, loading: false, error: null, total: items.length, hasMore: false, loadMore: () => undefined };
  },
}));
vi.mock('@/core/app/store/hooks', () => ({
  useAppSelector: (pick: (state: unknown) => unknown) => pick({ school: { school: { id: 'school-1' } } }),
}));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
vi.mock('@/features/structure', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/features/structure')>()),
  useEducationSystemLevels: () => ({ classNames: [], categories: [] }),
}));
vi.mock('../hooks/useStudentFormLists', () => ({ useStudentFormLists: () => ({ classes: [] }) }));
vi.mock('../hooks/useStudentRollCount', () => ({ useStudentRollCount: () => ({ listed: 1, onRoll: 1 }) }));

const { Students } = await import('./Students');

afterEach(cleanup);

describe('the students list', () => {
  it("shows the figures of a student found beyond the first page of the school's figures", async () => {
    // The search found one student; the school's figures list 500 others before theirs.
    school.students = [{ id: 'found', firstName: 'Zainab', lastName: 'Bello', status: 'ACTIVE' }];
    school.stats = [
      ...Array.from({ length: PAGE }, (_, i) => ({ id: `other-${i}`, averagePercentage: 50 })),
      { id: 'found', averagePercentage: 81, attendanceRate: 96 },
    ];
    render(
      <MemoryRouter>
        <Students />
      </MemoryRouter>,
    );
    expect(await screen.findByText('81/100 Points')).toBeTruthy();
    expect(screen.getByText('96% attendance')).toBeTruthy();
  });
});
