/** The session-and-term choice of the Analytics page: its options, its first choice and its label. */
import { sessionLabel } from '@/features/structure';

export interface FilterTerm {
  id: string;
  name: string;
}

export interface FilterSessionRow {
  id: string;
  year?: number | null;
  currentTerm?: number | null;
  terms?: Array<{ id?: string; _id?: string; name?: string | null }> | null;
}

export interface AnalyticsChoice {
  sessionId: string;
  termId: string;
}

export const termsOf = (row: FilterSessionRow | undefined): FilterTerm[] =>
  (row?.terms ?? [])
    .map((t) => ({ id: String(t.id ?? t._id ?? ''), name: String(t.name ?? '') }))
    .filter((t) => t.id !== '');

/** The session's current term (by its index, 0 when absent), else its first, else all terms. */
export function currentTermOf(row: FilterSessionRow | undefined): string {
  const terms = termsOf(row);
  return (terms[row?.currentTerm ?? 0] ?? terms[0])?.id ?? '';
}

/** The school's own session when it is among the rows, else the first row, with its current term. */
export function firstChoice(rows: readonly FilterSessionRow[], schoolSessionId: string): AnalyticsChoice {
  const row = rows.find((r) => r.id === schoolSessionId) ?? rows[0];
  return row ? { sessionId: row.id, termId: currentTermOf(row) } : { sessionId: '', termId: '' };
}

/** "2024/2025 · First Term", "2024/2025 · All terms", or "All sessions". */
export function filterLabel(rows: readonly FilterSessionRow[], choice: AnalyticsChoice): string {
  const row = rows.find((r) => r.id === choice.sessionId);
  if (!choice.sessionId || !row) return 'All sessions';
  const term = termsOf(row).find((t) => t.id === choice.termId);
  return `${sessionLabel(row)} · ${term?.name ?? 'All terms'}`;
}
