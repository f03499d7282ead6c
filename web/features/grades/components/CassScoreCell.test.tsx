// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { CassCellValue, CassStatus } from '../utils/cassGrid';
import { CassScoreCell } from './CassScoreCell';

afterEach(cleanup);

/** A cell that stores what it reports, as the sheet does; the last report is kept for the test. */
function open(start: { value: number | null; status?: CassStatus | null }, weight: number | null = 20) {
  const reports: CassCellValue[] = [];
  let setOutside: (v: CassCellValue) => void = () => undefined;
  function Host() {
    const [stored, setStored] = useState<CassCellValue>({ status: start.status ?? null, percentage: start.value });
    setOutside = setStored;
    return (
      <CassScoreCell
        label="cell"
        value={stored.percentage}
        status={stored.status}
        weight={weight}
        onChange={(v) => {
          reports.push(v);
          setStored(v);
        }}
      />
    );
  }
  render(<Host />);
  const input = screen.getByRole('textbox', { name: 'cell' }) as HTMLInputElement;
  return { input, reports, setOutside };
}

describe('CassScoreCell', () => {
  it.each<
    [string, { value: number | null; status?: CassStatus | null }, number | null, string, CassCellValue | null, string]
  >([
    ['abs → ABSENT, shown as ABS', { value: null }, 20, 'abs', { status: 'ABSENT', percentage: null }, 'ABS'],
    ['absx is refused', { value: 50 }, 20, 'absx', null, '10'],
    ['e → EXCUSED', { value: null }, 20, 'e', { status: 'EXCUSED', percentage: null }, 'EX'],
    [
      '12.5 of 20 stores 62.5 and shows 13 at once',
      { value: null },
      20,
      '12.5',
      { status: null, percentage: 62.5 },
      '13',
    ],
    [
      '12.4 where 12 stood stores 62 and keeps 12.4',
      { value: 60 },
      20,
      '12.4',
      { status: null, percentage: 62 },
      '12.4',
    ],
    ['a lone minus is refused', { value: null }, 20, '-', null, ''],
    ['pasted -3 stores 0', { value: 50 }, 20, '-3', { status: null, percentage: 0 }, '0'],
    ['0 stores 0', { value: null }, 20, '0', { status: null, percentage: 0 }, '0'],
    ['25 of 20 shows 20 at once', { value: null }, 20, '25', { status: null, percentage: 100 }, '20'],
    ['weight 0 clears', { value: null }, 0, '7', { status: null, percentage: null }, '7'],
    ['an ABS cell emptied', { value: null, status: 'ABSENT' }, 20, '', { status: null, percentage: null }, ''],
  ])('%s', (_, start, weight, typed, reported, shown) => {
    const { input, reports } = open(start, weight);
    fireEvent.change(input, { target: { value: typed } });
    expect(reports.at(-1) ?? null).toEqual(reported);
    expect(input.value).toBe(shown);
  });

  it('shows the stored marks once it loses focus', () => {
    const { input } = open({ value: 60 });
    fireEvent.change(input, { target: { value: '12.4' } });
    expect(input.value).toBe('12.4');
    fireEvent.blur(input);
    expect(input.value).toBe('12');
  });

  it('shows a value set from outside (a reset or a fill) at once', () => {
    const { input, setOutside } = open({ value: 60 });
    fireEvent.change(input, { target: { value: '12.4' } });
    act(() => setOutside({ status: null, percentage: 60 }));
    expect(input.value).toBe('12');
  });
});
