import type { WhereClause } from '@/core/data/recordReads';

export type ExamStatusFilter = '' | 'open' | 'closed' | 'finalized';

export const EXAM_STATUS_FILTERS: Readonly<Record<Exclude<ExamStatusFilter, ''>, string>> = {
  open: 'is_finalized = 0 AND accept_responses = 1',
  closed: 'is_finalized = 0 AND accept_responses = 0',
  finalized: 'is_finalized = 1',
};

export const EXAM_STATUS_PILLS: ReadonlyArray<{ value: ExamStatusFilter; label: string }> = [
  { value: '', label: 'All' },
  { value: 'open', label: 'Open' },
  { value: 'closed', label: 'Closed' },
  { value: 'finalized', label: 'Finalized' },
];

/** The list's filter: status, then session, then term, joined with AND; null when nothing is chosen. */
export function buildExamFilter(status: ExamStatusFilter, sessionId: string, termId: string): WhereClause | null {
  const parts: string[] = [];
  const params: string[] = [];
  if (status) parts.push(EXAM_STATUS_FILTERS[status]);
  if (sessionId) {
    parts.push('session_id = ?');
    params.push(sessionId);
  }
  if (termId) {
    parts.push('term_id = ?');
    params.push(termId);
  }
  return parts.length === 0 ? null : { clause: parts.join(' AND '), params };
}
