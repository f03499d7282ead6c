import { describe, expect, it } from 'vitest';
import { channelLine, filterParentRows, followUpReady, parentBadge, type ParentSignalRow } from './parentSignals';

const row = (parentId: string, overrides: Partial<ParentSignalRow> = {}): ParentSignalRow => ({
  parentId,
  parentName: parentId,
  children: [],
  classes: [],
  channels: [{ channel: 'EMAIL', status: 'DELIVERED', text: 'E-mail delivered' }],
  reached: true,
  noRoute: false,
  openedAt: null,
  acknowledgedAt: null,
  remindersSent: 0,
  ...overrides,
});
const rows = [
  row('unseen'),
  row('opener', { openedAt: '2025-01-10T09:00:00Z' }),
  row('acker', { openedAt: '2025-01-10T09:00:00Z', acknowledgedAt: '2025-01-11T09:00:00Z' }),
  row('inbox', { noRoute: true, reached: false }),
];

describe('the parents of an item', () => {
  it.each([
    ['ALL', ['unseen', 'opener', 'acker', 'inbox']],
    ['NOT_OPENED', ['unseen', 'inbox']],
    // Opening is not acknowledging: the opener stays.
    ['NOT_ACKNOWLEDGED', ['unseen', 'opener', 'inbox']],
    ['NO_ROUTE', ['inbox']],
  ] as const)('%s keeps %j', (filter, kept) => {
    expect(filterParentRows(rows, filter).map((r) => r.parentId)).toEqual(kept);
  });

  it.each([
    [0, 'E-mail delivered'],
    [1, 'E-mail delivered · 1 reminder sent'],
    [2, 'E-mail delivered · 2 reminders sent'],
  ])('%i reminders read "%s"', (remindersSent, line) => {
    expect(channelLine(row('p', { remindersSent }))).toBe(line);
  });

  it('badges acknowledged, then opened, then not opened', () => {
    expect(rows.slice(0, 3).map((r) => [parentBadge(r).tone, parentBadge(r).text.split(' ')[0]])).toEqual([
      ['warn', 'Not'],
      ['muted', 'Opened'],
      ['ok', 'Acknowledged'],
    ]);
  });

  it.each([
    ['abcd', false],
    ['  abcd  ', false],
    ['abcde', true],
    [' abcde ', true],
  ])('a follow-up "%s" can be sent: %s', (message, ready) => expect(followUpReady(message)).toBe(ready));
});
