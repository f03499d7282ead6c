// @vitest-environment jsdom
import { renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createAppStore } from '@/core/app/store/store';
import { setTeacher } from '@/core/app/store/teacherSlice';

const db = vi.hoisted(() => ({
  get: vi.fn(),
  getPage: vi.fn(),
  searchPage: vi.fn(),
  baseTablesOf: vi.fn(async () => new Set<string>()),
  tableNameOf: vi.fn((store: string) => store),
  clearDerivedKey: vi.fn(),
}));
vi.mock('@/core/data/DB', () => ({ DB: db }));

const { useSessionTermOptions } = await import('./useSessionTermOptions');
const { useClassLevelName, useEducationSystemLevels } = await import('./useEducationSystemLevels');

const term = (id: string) => ({ id, name: id.toUpperCase() });
// As the view gives them, newest year first.
const SESSIONS = [
  { id: 's2026', year: 2026, currentTerm: 7, terms: [term('t26a'), term('t26b')] },
  { id: 's2025', year: 2025, currentTerm: 1, terms: [term('t25a'), term('t25b'), term('t25c')] },
  { id: 's2024', year: 2024, currentTerm: null, terms: null },
];

function withSchool(school: Record<string, unknown>, teacher?: Record<string, unknown>) {
  const done = async () => undefined;
  const { store } = createAppStore({ writer: { put: done, bulkPut: done, putTeacher: done } });
  store.dispatch(setSchool(school));
  if (teacher) store.dispatch(setTeacher(teacher));
  return ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
}

beforeEach(() => {
  vi.clearAllMocks();
  db.getPage.mockResolvedValue({ items: SESSIONS, total: 3, hasMore: false, consumed: 3 });
});

describe('useSessionTermOptions', () => {
  it('reads the sessions newest first, a hundred at most', async () => {
    const { result } = renderHook(() => useSessionTermOptions(), { wrapper: withSchool({ id: 'sch' }) });
    await waitFor(() => expect(result.current.sessions).toHaveLength(3));
    const [store, pageSize, offset, , orderBy] = db.getPage.mock.calls[0];
    expect([store, pageSize, offset, orderBy]).toEqual(['sessions_with_terms_and_cass', 100, 0, 'year DESC']);
    expect(result.current.sessions.map((s) => s.label)).toEqual(['2026/2027', '2025/2026', '2024/2025']);
  });

  it.each([
    ['an active session stored here', { session: { id: 's2025' } }, 's2025'],
    ['an active session given by its id', { sessionId: 's2024' }, 's2024'],
    ['an active session not pulled yet: the newest', { session: { id: 's2030' } }, 's2026'],
    ['no active session: the newest', {}, 's2026'],
  ])('preselects %s', async (_case, school, expected) => {
    const { result } = renderHook(() => useSessionTermOptions(), { wrapper: withSchool({ id: 'sch', ...school }) });
    await waitFor(() => expect(result.current.sessions).toHaveLength(3));
    expect(result.current.currentSessionId).toBe(expected);
  });

  it('takes the current term by index, the first when the index points past the terms, none without terms', async () => {
    const { result } = renderHook(() => useSessionTermOptions(), { wrapper: withSchool({ id: 'sch' }) });
    await waitFor(() => expect(result.current.sessions).toHaveLength(3));
    expect(result.current.sessions.map((s) => s.currentTermId)).toEqual(['t26a', 't25b', '']);
    expect(result.current.sessions[2].terms).toEqual([]);
  });

  it('looks terms up by session and sessions by term', async () => {
    const { result } = renderHook(() => useSessionTermOptions(), { wrapper: withSchool({ id: 'sch' }) });
    await waitFor(() => expect(result.current.sessions).toHaveLength(3));
    const { termIdsOf, termsOf, sessionOfTerm } = result.current;
    expect(termIdsOf('s2025')).toEqual(['t25a', 't25b', 't25c']);
    expect([termsOf('nowhere'), termIdsOf('s2024')]).toEqual([[], []]);
    expect([sessionOfTerm('t26b')?.id, sessionOfTerm('gone')]).toEqual(['s2026', null]);
  });

  it('has no current session without sessions', async () => {
    db.getPage.mockResolvedValue({ items: [], total: 0, hasMore: false, consumed: 0 });
    const { result } = renderHook(() => useSessionTermOptions(), {
      wrapper: withSchool({ id: 'sch', session: 's1' }),
    });
    await waitFor(() => expect(db.getPage).toHaveBeenCalled());
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect([result.current.sessions, result.current.currentSessionId]).toEqual([[], '']);
  });
});

describe('useEducationSystemLevels', () => {
  const system = { classes: ['JSS 1', 'JSS 2'], categories: [{ name: 'Junior', classes: ['JSS 1', 'JSS 2'] }] };

  it.each([
    ["the administrator's school", { id: 'sch-a' }, undefined, 'sch-a'],
    ["a teacher's schoolId", {}, { id: 't1', schoolId: 'sch-b', school: { id: 'other' } }, 'sch-b'],
    ["a teacher's school", {}, { id: 't1', school: { id: 'sch-c' } }, 'sch-c'],
  ])('reads %s', async (_case, school, teacher, schoolId) => {
    db.get.mockResolvedValue({ id: schoolId, educationSystem: system });
    const { result } = renderHook(() => [useEducationSystemLevels(), useClassLevelName(1)] as const, {
      wrapper: withSchool(school, teacher),
    });
    await waitFor(() => expect(result.current[0].classNames).toEqual(['JSS 1', 'JSS 2']));
    expect(db.get).toHaveBeenCalledWith('schools', schoolId);
    expect(result.current[0].categories).toEqual(system.categories);
    expect(result.current[1]).toBe('JSS 2');
  });

  it('reads nothing without a school, and every level is then past the list', async () => {
    const { result } = renderHook(() => [useEducationSystemLevels(), useClassLevelName(0)] as const, {
      wrapper: withSchool({}),
    });
    expect(result.current).toEqual([{ classNames: [], categories: [] }, 'Out gone student']);
    expect(db.get).not.toHaveBeenCalled();
  });

  it('gives empty lists for a school record without an education system', async () => {
    db.get.mockResolvedValue({ id: 'sch', educationSystem: null });
    const { result } = renderHook(() => useEducationSystemLevels(), { wrapper: withSchool({ id: 'sch' }) });
    await waitFor(() => expect(db.get).toHaveBeenCalled());
    expect(result.current).toEqual({ classNames: [], categories: [] });
  });
});
