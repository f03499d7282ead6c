/**
 * Reading the ledger: pages of the whole school's entries under a filter, one record's history, one
 * student's, and the action groups the ledger page filters by. Entries go out as stored, with one
 * thing worked out at read time: whether the student's terminal report was generated since.
 */
import type { Storage } from '../../storage/db.js';
import { badInput } from '../../graphql/errors.js';
import { textOf } from '../grades/index.js';
import { entryOfRow, type LedgerEntry, type LedgerRow } from './ledgerChain.js';

/** The groups "Show" offers, with the actions each holds. */
export const LEDGER_GROUPS: ReadonlyArray<{
  key: string;
  label: string;
  actions: ReadonlyArray<{ action: string; label: string }>;
}> = [
  {
    key: 'scores',
    label: 'Scores',
    actions: [
      { action: 'SCORE_RECORDED', label: 'Score recorded' },
      { action: 'SCORE_CHANGED', label: 'Score changed' },
      { action: 'SCORE_REMOVED', label: 'Score removed' },
      { action: 'SCORE_CORRECTED', label: 'Score corrected' },
    ],
  },
  {
    key: 'payments',
    label: 'Payments',
    actions: [
      { action: 'PAYMENT_RECORDED', label: 'Payment recorded' },
      { action: 'PAYMENT_CHANGED', label: 'Payment changed' },
      { action: 'PAYMENT_REMOVED', label: 'Payment removed' },
      { action: 'PAYMENT_REVERSED', label: 'Payment reversed' },
      { action: 'PAYMENTS_RECONCILED', label: 'Payments reconciled' },
      { action: 'PAYMENT_UNRECONCILED', label: 'Reconciliation undone' },
    ],
  },
  {
    key: 'discipline',
    label: 'Discipline',
    actions: [
      { action: 'INCIDENT_RECORDED', label: 'Incident recorded' },
      { action: 'INCIDENT_CHANGED', label: 'Incident changed' },
      { action: 'INCIDENT_REMOVED', label: 'Incident removed' },
      { action: 'INCIDENT_ACKNOWLEDGED', label: 'Incident acknowledged' },
    ],
  },
];

export interface LedgerFilter {
  group?: string | null;
  search?: string | null;
  student?: string | null;
  from?: string | null;
  to?: string | null;
  flag?: string | null;
}

export const MAX_PAGE = 200;

function timeOf(value: string | null | undefined, field: string): number | null {
  if (value == null || value === '') return null;
  const ms = Date.parse(value);
  if (!Number.isFinite(ms)) throw badInput(`${field} must be an ISO-8601 time.`);
  return ms;
}

/** The test one filter makes of an entry; throws for a group or time the ledger does not know. */
function matcherOf(filter: LedgerFilter): (entry: LedgerEntry) => boolean {
  const group = filter.group ? LEDGER_GROUPS.find((g) => g.key === filter.group) : null;
  if (filter.group && !group) throw badInput('There is no such group of entries.');
  const actions = group ? new Set(group.actions.map((a) => a.action)) : null;
  const search = textOf(filter.search).trim().toLowerCase();
  const from = timeOf(filter.from, 'from');
  const to = timeOf(filter.to, 'to');
  const flag = textOf(filter.flag).trim();
  return (entry) => {
    if (actions && !actions.has(entry.action)) return false;
    if (filter.student && entry.student !== filter.student) return false;
    if (flag && !entry.flags.includes(flag)) return false;
    const at = Date.parse(entry.at);
    if (from !== null && at < from) return false;
    if (to !== null && at > to) return false;
    if (!search) return true;
    return [entry.actionLabel, entry.recordLabel, entry.studentName, entry.reason, entry.actor?.name].some((text) =>
      textOf(text).toLowerCase().includes(search),
    );
  };
}

/**
 * One page of the school's entries, newest first: those numbered below `before` (all when null)
 * that pass the filter, at most `limit`; `nextBefore` is the number to pass for the next older page.
 */
export function ledgerPage(
  storage: Storage,
  schoolId: string,
  filter: LedgerFilter,
  before: number | null,
  limit: number,
): { nextBefore: number | null; items: LedgerEntry[] } {
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  const size = Math.min(limit, MAX_PAGE);
  const matches = matcherOf(filter);
  const rows = storage.db
    .prepare('SELECT seq, content FROM ledger_entries WHERE school_id = ? AND seq < ? ORDER BY seq DESC')
    .iterate(schoolId, before ?? Number.MAX_SAFE_INTEGER) as IterableIterator<Pick<LedgerRow, 'seq' | 'content'>>;
  const items: LedgerEntry[] = [];
  let more = false;
  for (const row of rows) {
    const entry = entryOfRow(row);
    if (!entry || !matches(entry)) continue;
    if (items.length === size) {
      more = true;
      break;
    }
    items.push(entry);
  }
  return { nextBefore: more ? items[items.length - 1].seq : null, items };
}

/** Every entry about one record, newest first: its own, and those that link to it. */
export function recordHistory(storage: Storage, schoolId: string, model: string, id: string): LedgerEntry[] {
  const rows = storage.db
    .prepare(
      `SELECT seq, content FROM ledger_entries WHERE school_id = ?
         AND ((record_model = ? AND record_id = ?) OR instr(content, ?) > 0) ORDER BY seq DESC`,
    )
    .all(schoolId, model, id, JSON.stringify(id)) as Array<Pick<LedgerRow, 'seq' | 'content'>>;
  return rows.flatMap((row) => {
    const entry = entryOfRow(row);
    if (!entry) return [];
    const own = entry.record.model === model && entry.record.id === id;
    return own || entry.links.some((link) => link.model === model && link.id === id) ? [entry] : [];
  });
}

/** Every entry about one student, of one term or all, newest first. */
export function studentHistory(
  storage: Storage,
  schoolId: string,
  student: string,
  term: string | null,
): LedgerEntry[] {
  const rows = storage.db
    .prepare(
      `SELECT seq, content FROM ledger_entries WHERE school_id = ? AND student_id = ?
         AND (? IS NULL OR term_id = ?) ORDER BY seq DESC`,
    )
    .all(schoolId, student, term, term) as Array<Pick<LedgerRow, 'seq' | 'content'>>;
  return rows.flatMap((row) => entryOfRow(row) ?? []);
}

const SCORE_ACTIONS = new Set(['SCORE_RECORDED', 'SCORE_CHANGED', 'SCORE_REMOVED', 'SCORE_CORRECTED']);

/**
 * Whether the terminal report behind a score's entry was made again since: REPORT_REGENERATED,
 * REPORT_NOT_REGENERATED, NO_REPORT_YET, or null for entries that are not about a score of a term.
 */
export function reportTimingOf(storage: Storage, schoolId: string, entry: LedgerEntry): string | null {
  if (!SCORE_ACTIONS.has(entry.action) || !entry.student || !entry.term) return null;
  const reports = storage.listLive({
    collection: 'terminal_reports',
    schoolId,
    where: [
      { paths: ['$.studentId', '$.student', '$.student.id'], value: entry.student },
      { paths: ['$.termId', '$.term', '$.term.id'], value: entry.term },
    ],
    offset: 0,
    limit: 5,
  }).items;
  if (reports.length === 0) return 'NO_REPORT_YET';
  const made = Math.max(
    ...reports.map((report) => Date.parse(textOf(report.data.generatedAt) || textOf(report.data.createdAt)) || 0),
  );
  return made > Date.parse(entry.at) ? 'REPORT_REGENERATED' : 'REPORT_NOT_REGENERATED';
}
