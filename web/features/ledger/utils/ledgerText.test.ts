import { describe, expect, it } from 'vitest';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { LedgerChange } from '../api/ledgerOperations';
import { describeLedgerActor, formatLedgerValue, isCreation, ledgerPdfFileName } from './ledgerText';

describe('formatLedgerValue', () => {
  const AT = '2031-03-04T14:30:00.000Z';
  it.each<[string, unknown, string]>([
    ['null', null, 'nothing'],
    ['missing', undefined, 'nothing'],
    ['empty text', '', 'nothing'],
    ['true', true, 'yes'],
    ['false', false, 'no'],
    ['zero', 0, '0'],
    ['a large number', 1234567, '1,234,567'],
    ['an ISO date-time', AT, formatDate(AT, true)],
    ['rich text', '<p>Was <strong>late</strong></p>\n<p> twice</p>', 'Was late twice'],
    ['tags only', '<p></p>', 'nothing'],
    ['a list', [1, 'two', true], '1, two, yes'],
    ['an empty list', [], 'nothing'],
    [
      'an object',
      { id: 'x1', model: 'Payment', amount: 2500, note: '', by: null, paid: true },
      'amount: 2,500; paid: yes',
    ],
    ['an object of nothing', { id: 'x1', note: '' }, 'nothing'],
  ])('%s', (_name, value, text) => {
    expect(formatLedgerValue(value)).toBe(text);
  });
  it('reads the date in en-GB medium date and short time', () => {
    expect(formatLedgerValue(AT)).toMatch(/^\d{1,2} Mar 2031, \d{2}:\d{2}$/);
  });
});

describe('describeLedgerActor', () => {
  it.each<[string, Parameters<typeof describeLedgerActor>[0], string]>([
    ['a named staff member', { actor: { model: 'Staff', name: 'Ada Obi' } }, 'Ada Obi (staff)'],
    ['a name equal to the role', { actor: { model: 'School', name: 'Admin' } }, 'Admin'],
    ['no name', { actor: { model: 'PlatformAdmin' } }, 'QEN support'],
    ['an unknown model', { actor: { model: 'Robot', name: null } }, 'Robot'],
    ['no model', { actor: {} }, 'System'],
    [
      'a change from offline changes',
      { actor: { model: 'School', name: 'Demo School' }, via: { kind: 'SYNC' } },
      "Demo School (admin), from a computer's offline changes",
    ],
    ['an unknown way in', { actor: { model: 'System' }, via: { kind: 'FAX' } }, 'System'],
  ])('%s', (_name, event, text) => {
    expect(describeLedgerActor(event)).toBe(text);
  });
});

describe('isCreation', () => {
  const change = (from: unknown): LedgerChange => ({ field: 'f', label: 'F', from, to: 1 });
  it.each<[string, LedgerChange[], boolean]>([
    ['every from null', [change(null), change(undefined)], true],
    ['from 0 is a value', [change(null), change(0)], false],
    ['from false is a value', [change(false)], false],
    ['no changes', [], false],
  ])('%s', (_name, changes, creation) => {
    expect(isCreation(changes)).toBe(creation);
  });
});

describe('ledgerPdfFileName', () => {
  it.each<[string | null, string]>([
    ['History of this payment', 'history-of-this-payment.pdf'],
    ['Record history: Ada Obi-Eze (JSS 1)', 'record-history-ada-obi-eze-jss-1-.pdf'],
    [null, 'history.pdf'],
  ])('%s', (title, name) => {
    expect(ledgerPdfFileName(title)).toBe(name);
  });
});
