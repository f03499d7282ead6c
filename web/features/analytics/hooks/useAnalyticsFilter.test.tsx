// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FilterSessionRow } from '../utils/analyticsFilter';
import { FILTER_FALLBACK_MS, useAnalyticsFilter } from './useAnalyticsFilter';

const term = (id: string, name: string) => ({ id, name });
const ROWS: FilterSessionRow[] = [
  { id: 'new', year: 2025, currentTerm: 1, terms: [term('n1', 'First Term'), term('n2', 'Second Term')] },
  { id: 'old', year: 2024, currentTerm: 5, terms: [term('o1', 'First Term'), term('o2', 'Second Term')] },
  { id: 'bare', year: null, terms: [] },
];

afterEach(() => vi.useRealTimers());

function setup(rows: FilterSessionRow[], schoolSessionId = 'old') {
  return renderHook(({ r }) => useAnalyticsFilter('school', schoolSessionId, r), { initialProps: { r: rows } });
}

describe('useAnalyticsFilter', () => {
  it.each<[string, string, string, string]>([
    ["the school's session, its current term missing so its first", 'old', 'old', '2024/2025 · First Term'],
    ['the first row when the school names none of them', 'gone', 'new', '2025/2026 · Second Term'],
  ])('chooses %s', (_, schoolSession, sessionId, label) => {
    const { result } = setup(ROWS, schoolSession);
    expect(result.current.ready).toBe(true);
    expect(result.current.choice.sessionId).toBe(sessionId);
    expect(result.current.label).toBe(label);
  });

  it('picks a chosen session with its current term, clears the term for all sessions, and labels "All terms"', () => {
    const { result } = setup(ROWS);
    act(() => result.current.chooseSession('new'));
    expect(result.current.choice).toEqual({ sessionId: 'new', termId: 'n2' });
    act(() => result.current.chooseTerm(''));
    expect(result.current.label).toBe('2025/2026 · All terms');
    act(() => result.current.chooseSession(''));
    expect(result.current.choice).toEqual({ sessionId: '', termId: '' });
    expect(result.current.label).toBe('All sessions');
    act(() => result.current.chooseSession('bare'));
    expect(result.current.label).toBe('Session · All terms');
  });

  it('counts with all sessions 1,500 ms after the school is known without rows; late rows still choose once', () => {
    vi.useFakeTimers();
    const { result, rerender } = setup([]);
    act(() => vi.advanceTimersByTime(FILTER_FALLBACK_MS - 1));
    expect(result.current.ready).toBe(false);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current).toMatchObject({ ready: true, label: 'All sessions' });
    rerender({ r: ROWS });
    expect(result.current.choice.sessionId).toBe('old');
    act(() => result.current.chooseSession('new'));
    rerender({ r: [...ROWS] });
    expect(result.current.choice.sessionId).toBe('new');
  });
});
