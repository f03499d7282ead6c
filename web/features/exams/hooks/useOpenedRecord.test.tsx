// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useOpenedRecord } from './useOpenedRecord';

const list = (...ids: string[]) => ids.map((id) => ({ id }));

describe('useOpenedRecord', () => {
  it('keeps showing the opened record when a sync removes or adds one before it', () => {
    const { result, rerender } = renderHook(({ records }) => useOpenedRecord(records), {
      initialProps: { records: list('a', 'b', 'c', 'd') },
    });
    act(() => result.current.open('d', 3));
    rerender({ records: list('a', 'b', 'd') });
    expect(result.current.record?.id).toBe('d');
    rerender({ records: list('z', 'a', 'b', 'd') });
    expect(result.current).toMatchObject({ record: { id: 'd' }, index: 3 });
  });

  it.each([
    ['not yet in this list', list('a', 'b'), 1, 'b'],
    ['gone from the list', list('a'), 1, 'a'],
    ['opened with no known place', list('a', 'b'), -1, 'a'],
  ])('falls back to the place it was opened at when %s', (_case, records, place, expected) => {
    const { result } = renderHook(() => useOpenedRecord(records));
    act(() => result.current.open('x', place));
    expect(result.current.record?.id).toBe(expected);
  });

  it('steps to the neighbours and stops at both ends', () => {
    const { result, rerender } = renderHook(({ records }) => useOpenedRecord(records), {
      initialProps: { records: list('a', 'b', 'c') },
    });
    act(() => result.current.open('b', 1));
    act(() => result.current.step(1));
    act(() => result.current.step(1));
    expect(result.current.record?.id).toBe('c');
    // The record stepped to is followed by id too.
    rerender({ records: list('b', 'c') });
    expect(result.current.record?.id).toBe('c');
    act(() => result.current.step(-5));
    expect(result.current.record?.id).toBe('b');
  });
});
