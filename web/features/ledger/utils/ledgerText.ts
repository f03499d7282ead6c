/** How ledger entries read in words: values, who acted, and the fixed texts of the cards and the check. */
import type { KitTone } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { LedgerChange, LedgerEvent } from '../api/ledgerOperations';

export const LEDGER_VIA_LABELS: Readonly<Record<string, string>> = {
  SYNC: "from a computer's offline changes",
  JOB: 'by a scheduled job',
  WEBHOOK: 'by the payment provider',
  SYSTEM: 'by the system',
};

export const LEDGER_ACTOR_LABELS: Readonly<Record<string, string>> = {
  School: 'Admin',
  Staff: 'Staff',
  Parent: 'Parent',
  Student: 'Student',
  System: 'System',
  PlatformAdmin: 'QEN support',
};

export const REPORT_TIMING_LABELS: Readonly<Record<string, { tone: KitTone; text: string }>> = {
  REPORT_NOT_REGENERATED: {
    tone: 'bad',
    text: 'The terminal report has not been generated again since, so it still shows the earlier figures.',
  },
  REPORT_REGENERATED: { tone: 'ok', text: 'The terminal report was generated after this.' },
  NO_REPORT_YET: { tone: 'muted', text: 'No terminal report had been generated yet.' },
};

export const AFTER_REPORT_PUBLISHED = 'AFTER_REPORT_PUBLISHED';

const NOTHING = 'nothing';
const ISO_DATE_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}/;
const NUMBER = new Intl.NumberFormat('en-NG');

/** A value of an entry in words: "nothing" for none, yes/no, figures with separators, dates, plain text. */
export function formatLedgerValue(value: unknown): string {
  if (value === null || value === undefined || value === '') return NOTHING;
  if (typeof value === 'boolean') return value ? 'yes' : 'no';
  if (typeof value === 'number') return NUMBER.format(value);
  if (typeof value === 'string') {
    if (ISO_DATE_TIME.test(value)) return formatDate(value, true) || value;
    const text = value
      .replace(/<[^>]*>/g, ' ')
      .replace(/\s+/g, ' ')
      .trim();
    return text || NOTHING;
  }
  if (Array.isArray(value)) return value.length === 0 ? NOTHING : value.map(formatLedgerValue).join(', ');
  if (typeof value === 'object') {
    const parts = Object.entries(value as Record<string, unknown>)
      .filter(([key, v]) => key !== 'id' && key !== 'model' && v !== null && v !== undefined && v !== '')
      .map(([key, v]) => `${key}: ${formatLedgerValue(v)}`);
    return parts.length ? parts.join('; ') : NOTHING;
  }
  return String(value);
}

/** Who made an entry, and how it reached the server: "Ada Obi (staff), from a computer's offline changes". */
export function describeLedgerActor(event: Pick<LedgerEvent, 'actor' | 'via'>): string {
  const model = event.actor?.model;
  const role = (model && LEDGER_ACTOR_LABELS[model]) || model || 'System';
  const name = event.actor?.name;
  const who = name && name !== role ? `${name} (${role.toLowerCase()})` : role;
  const via = event.via?.kind ? LEDGER_VIA_LABELS[event.via.kind] : undefined;
  return via ? `${who}, ${via}` : who;
}

/** A value that did not exist before; 0 and false are values. */
export const isNew = (change: LedgerChange) => change.from === null || change.from === undefined;

/** Whether every change of an entry is new (a creation): then only the new values are shown. */
export const isCreation = (changes: readonly LedgerChange[]) => changes.length > 0 && changes.every(isNew);

/** The record and student of an entry joined by `separator`, or empty. */
export const recordLine = (event: Pick<LedgerEvent, 'recordLabel' | 'studentName'>, separator: string) =>
  [event.recordLabel, event.studentName].filter(Boolean).join(separator);

/** A PDF's file name from its title: runs of anything but ASCII letters and digits become "-". */
export function ledgerPdfFileName(title: string | null | undefined): string {
  return `${(title || 'history').replace(/[^A-Za-z0-9]+/g, '-').toLowerCase()}.pdf`;
}

export const LEDGER_PROBLEMS: Readonly<Record<string, string>> = {
  MISSING: 'an entry is missing',
  EDITED: 'an entry was changed after it was written',
  OUT_OF_ORDER: 'an entry does not follow the one before it',
  CHECKPOINT_MISMATCH: 'it no longer matches a checkpoint taken earlier',
};

export const ledgerProblemText = (problem: string | null | undefined) =>
  (problem && LEDGER_PROBLEMS[problem]) || 'it does not check out';

export const CHECKPOINT_RESULTS: Readonly<Record<string, { tone: KitTone; text: string }>> = {
  FOUND_MATCH: { tone: 'ok', text: 'It matches. That entry is as it was when the email was sent.' },
  FOUND_DIFFERENT: {
    tone: 'bad',
    text: 'It does not match. Check the number and code were typed exactly; if they were, the ledger was changed after that email was sent. Contact QEN support.',
  },
  NOT_FOUND: { tone: 'bad', text: 'There is no entry with that number.' },
};
