import { describe, expect, it } from 'vitest';
import { chooseClockPart, readClockText, writeClockText } from './clockText';

describe('readClockText', () => {
  it.each([
    ['a stored text', '8:00 AM', { hour: '08', minute: '00', period: 'AM' }],
    ['lower case, read as upper', '7:40 am', { hour: '07', minute: '40', period: 'AM' }],
    ['two-digit hour, no blank, spaces around', '  12:05pm ', { hour: '12', minute: '05', period: 'PM' }],
    ['a one-digit minute', '7:4 AM', { hour: '', minute: '', period: '' }],
    ['no period', '07:40', { hour: '', minute: '', period: '' }],
    ['a twenty-four hour time', '15:00:00', { hour: '', minute: '', period: '' }],
    ['words', 'noon', { hour: '', minute: '', period: '' }],
    ['nothing stored', undefined, { hour: '', minute: '', period: '' }],
    ['a number', 740, { hour: '', minute: '', period: '' }],
  ])('%s', (_, text, parts) => {
    expect(readClockText(text)).toEqual(parts);
  });
});

describe('writeClockText', () => {
  it.each([
    ['07, 40, AM', { hour: '07', minute: '40', period: 'AM' }, '7:40 AM'],
    ['12, 00, PM', { hour: '12', minute: '00', period: 'PM' }, '12:00 PM'],
    ['a missing period', { hour: '07', minute: '40', period: '' }, null],
    ['a missing hour', { hour: '', minute: '40', period: 'AM' }, null],
  ])('%s', (_, choice, text) => {
    expect(writeClockText(choice)).toBe(text);
  });

  it('stores nothing for a part chosen alone, and the text once the last part is chosen', () => {
    const first = chooseClockPart({ hour: '', minute: '', period: '' }, 'hour', '07');
    expect(first).toEqual({ choice: { hour: '07', minute: '', period: '' }, text: null });
    const second = chooseClockPart(first.choice, 'minute', '40');
    expect(second.text).toBeNull();
    expect(chooseClockPart(second.choice, 'period', 'AM').text).toBe('7:40 AM');
  });
});
