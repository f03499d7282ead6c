import { describe, expect, it } from 'vitest';
import { ledgerEvent } from '../testing/ledgerEvent';
import { changesCell, notesCell } from './ledgerCsv';

describe('the CSV cells', () => {
  it.each([
    [
      'a creation writes only the new values',
      [
        { field: 'amount', label: 'Amount', from: null, to: 25000 },
        { field: 'status', label: 'Status', from: null, to: 'SUCCESSFUL' },
      ],
      'Amount: 25,000; Status: SUCCESSFUL',
    ],
    [
      'an edit writes old to new, and a new field only its value',
      [
        { field: 'percentage', label: 'Score', from: 0, to: 55 },
        { field: 'comment', label: 'Comment', from: null, to: '<p>Re-marked</p>' },
      ],
      'Score: 0 to 55; Comment: Re-marked',
    ],
  ])('Changes: %s', (_name, changes, cell) => {
    expect(changesCell(ledgerEvent({ changes }))).toBe(cell);
  });

  it.each([
    [[], null, ''],
    [['AFTER_REPORT_PUBLISHED'], null, 'After the report was published'],
    [[], 'REPORT_NOT_REGENERATED', 'Report not generated again since'],
    [
      ['AFTER_REPORT_PUBLISHED'],
      'REPORT_NOT_REGENERATED',
      'After the report was published; Report not generated again since',
    ],
    [[], 'REPORT_REGENERATED', ''],
  ])('Notes of flags %j and timing %s', (flags, reportTiming, cell) => {
    expect(notesCell(ledgerEvent({ flags, reportTiming }))).toBe(cell);
  });
});
