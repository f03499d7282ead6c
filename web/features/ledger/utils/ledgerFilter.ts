import type { LedgerFilter } from '../api/ledgerOperations';

/** The ledger page's filter fields as typed and picked. */
export interface LedgerFilterFields {
  group: string;
  search: string;
  student: string | null;
  /** Local dates, YYYY-MM-DD, or empty. */
  from: string;
  to: string;
  afterPublished: boolean;
}

export const NO_FILTER: LedgerFilterFields = {
  group: '',
  search: '',
  student: null,
  from: '',
  to: '',
  afterPublished: false,
};

/** A local date at a local time of day, as an ISO-8601 UTC time; null for no or an unreadable date. */
function localTime(date: string, hours: number, minutes: number, seconds: number): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!match) return null;
  const time = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), hours, minutes, seconds);
  return Number.isNaN(time.getTime()) ? null : time.toISOString();
}

/** The query's filter: a key only for a field that is set; "To" includes the whole of its local day. */
export function buildLedgerFilter(fields: LedgerFilterFields): LedgerFilter {
  const filter: LedgerFilter = {};
  if (fields.group) filter.group = fields.group;
  const search = fields.search.trim();
  if (search) filter.search = search;
  if (fields.student) filter.student = fields.student;
  const from = localTime(fields.from, 0, 0, 0);
  if (from) filter.from = from;
  const to = localTime(fields.to, 23, 59, 59);
  if (to) filter.to = to;
  if (fields.afterPublished) filter.flag = 'AFTER_REPORT_PUBLISHED';
  return filter;
}
