/** The ledger page's CSV: one row per entry shown, its changes and notes in words. */
import type { CsvColumn, CsvRow } from '@/core/ui/csv/csv';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { LedgerEvent } from '../api/ledgerOperations';
import { AFTER_REPORT_PUBLISHED, describeLedgerActor, formatLedgerValue, isNew } from './ledgerText';

export const LEDGER_CSV_FILE = 'accountability-ledger.csv';

export const LEDGER_CSV_COLUMNS: readonly CsvColumn[] = [
  { key: 'entry', label: 'Entry' },
  { key: 'when', label: 'When' },
  { key: 'what', label: 'What happened' },
  { key: 'record', label: 'Record' },
  { key: 'student', label: 'Student' },
  { key: 'who', label: 'Who' },
  { key: 'changes', label: 'Changes' },
  { key: 'reason', label: 'Reason' },
  { key: 'notes', label: 'Notes' },
];

/** The "Changes" cell: "label: old to new" per change, only the new value for one that did not exist. */
export function changesCell(event: Pick<LedgerEvent, 'changes'>): string {
  return event.changes
    .map(
      (change) =>
        `${change.label}: ${isNew(change) ? '' : `${formatLedgerValue(change.from)} to `}${formatLedgerValue(change.to)}`,
    )
    .join('; ');
}

/** The "Notes" cell: published-report flag and a report not generated again. */
export function notesCell(event: Pick<LedgerEvent, 'flags' | 'reportTiming'>): string {
  return [
    event.flags.includes(AFTER_REPORT_PUBLISHED) ? 'After the report was published' : null,
    event.reportTiming === 'REPORT_NOT_REGENERATED' ? 'Report not generated again since' : null,
  ]
    .filter(Boolean)
    .join('; ');
}

export function ledgerCsvRows(events: readonly LedgerEvent[]): CsvRow[] {
  return events.map((event) => ({
    entry: event.seq,
    when: formatDate(event.at, true),
    what: event.actionLabel,
    record: event.recordLabel ?? '',
    student: event.studentName ?? '',
    who: describeLedgerActor(event),
    changes: changesCell(event),
    reason: event.reason ?? '',
    notes: notesCell(event),
  }));
}
