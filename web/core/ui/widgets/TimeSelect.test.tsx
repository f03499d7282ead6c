// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TimeSelect } from './TimeSelect';

afterEach(cleanup);

const select = (name: string) => screen.getByRole('combobox', { name }) as HTMLSelectElement;
const optionTexts = (name: string) => [...select(name).options].map((o) => o.text);

describe('TimeSelect', () => {
  it('shows the placeholders for empty parts, which cannot be chosen again', () => {
    render(<TimeSelect time={{ hour: '', minute: '', period: '' }} changeTime={() => undefined} />);
    expect([select('Hour:').value, select('Minute:').value, select('Period:').value]).toEqual(['', '', '']);
    expect([optionTexts('Hour:')[0], optionTexts('Minute:')[0], optionTexts('Period:')[0]]).toEqual(['H', 'M', 'P']);
    expect([select('Hour:'), select('Minute:'), select('Period:')].every((s) => s.options[0].disabled)).toBe(true);
  });

  it('offers 01-12, 00-59 and AM/PM under the ids the labels point at', () => {
    render(<TimeSelect time={{ hour: '07', minute: '05', period: 'PM' }} changeTime={() => undefined} />);
    expect(optionTexts('Hour:').slice(1)).toEqual([
      '01',
      '02',
      '03',
      '04',
      '05',
      '06',
      '07',
      '08',
      '09',
      '10',
      '11',
      '12',
    ]);
    const minutes = optionTexts('Minute:').slice(1);
    expect([minutes.length, minutes[0], minutes[9], minutes[59]]).toEqual([60, '00', '09', '59']);
    expect(optionTexts('Period:').slice(1)).toEqual(['AM', 'PM']);
    expect([select('Hour:').id, select('Minute:').id, select('Period:').id]).toEqual(['hour', 'minute', 'period']);
    expect([select('Hour:').value, select('Minute:').value, select('Period:').value]).toEqual(['07', '05', 'PM']);
  });

  it('hands each change to the parent by part and keeps no state of its own', () => {
    const changeTime = vi.fn();
    render(<TimeSelect time={{ hour: '', minute: '', period: '' }} changeTime={changeTime} />);
    fireEvent.change(select('Hour:'), { target: { value: '11' } });
    fireEvent.change(select('Period:'), { target: { value: 'AM' } });
    expect(changeTime.mock.calls).toEqual([
      ['hour', '11'],
      ['period', 'AM'],
    ]);
    expect(select('Hour:').value).toBe('');
  });
});
