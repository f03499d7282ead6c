/** A term as the sessions view gives it. */
export interface SessionTerm {
  id: string;
  name: string;
  start?: string | null;
  end?: string | null;
  cass?: Array<{ id: string; name: string; percentage: number; dueDate?: string | null }>;
}

/** A row of the `sessions_with_terms_and_cass` view. */
export interface SessionRow {
  id: string;
  year?: number | null;
  currentTerm?: number | null;
  description?: string | null;
  isActive?: boolean | null;
  terms?: SessionTerm[] | null;
}

/** One choice of the session select, with the term that is current in it. */
export interface SessionOption {
  id: string;
  year: number | null;
  label: string;
  terms: SessionTerm[];
  currentTermId: string;
}

export interface SessionTermChoice {
  sessionId: string;
  termId: string;
}

/** "2025/2026" for a session starting in 2025; "Session" when there is no year to show. */
export function sessionLabel(session: { year?: number | null } | null | undefined): string {
  const year = session?.year;
  if (year === null || year === undefined || Number.isNaN(Number(year))) return 'Session';
  return `${year}/${Number(year) + 1}`;
}

/**
 * A term's or an exam's name with its session ("First Term · 2025/2026"), so that a list spanning
 * sessions tells its entries apart. The session is a record with its year or a label already made;
 * without one the name stands alone.
 */
export function nameWithSession(
  name: string | null | undefined,
  session: { year?: number | null } | string | null | undefined,
): string {
  const label =
    typeof session === 'string'
      ? session.trim()
      : session?.year !== null && session?.year !== undefined
        ? sessionLabel(session)
        : '';
  return [typeof name === 'string' ? name.trim() : '', label].filter(Boolean).join(' · ');
}

/**
 * The choices of a select over terms of any session: each term named with its session, those of
 * the newest session first and each session's terms in their order.
 */
export function termChoicesAcrossSessions(
  terms: ReadonlyArray<{ id: string; name?: string | null; sessionId?: string | null; start?: string | null }>,
  sessions: ReadonlyArray<{ id: string; year?: number | null }>,
): Array<readonly [string, string]> {
  const byId = new Map(sessions.map((session) => [session.id, session]));
  const yearOf = (term: { sessionId?: string | null }) => Number(byId.get(term.sessionId ?? '')?.year ?? -Infinity);
  return [...terms]
    .sort((a, b) => yearOf(b) - yearOf(a) || String(a.start ?? '').localeCompare(String(b.start ?? '')))
    .map((term) => [term.id, nameWithSession(term.name ?? term.id, byId.get(term.sessionId ?? ''))] as const);
}

export function toSessionOption(row: SessionRow): SessionOption {
  const terms = row.terms ?? [];
  const current = terms[row.currentTerm ?? 0] ?? terms[0];
  return { id: row.id, year: row.year ?? null, label: sessionLabel(row), terms, currentTermId: current?.id ?? '' };
}

function idOf(value: unknown): string {
  if (value && typeof value === 'object') value = (value as { id?: unknown }).id;
  return value === null || value === undefined ? '' : String(value);
}

/** The id of the school record's active session: its `session` (a record or an id), else `sessionId`. */
export function activeSessionIdOf(school: Record<string, unknown> | null | undefined): string {
  return idOf(school?.session) || idOf(school?.sessionId);
}

/** The school's active session when it is here already, else the newest one (the first). */
export function pickCurrentSessionId(
  options: readonly SessionOption[],
  activeSessionId: string | null | undefined,
): string {
  if (activeSessionId && options.some((option) => option.id === activeSessionId)) return activeSessionId;
  return options[0]?.id ?? '';
}

/** A term id no record carries, so a session without terms filters every record out. */
export const NO_TERM = '__no_term__';

/**
 * The `termId` filter for a session-and-term choice: the term itself, all the session's terms, or
 * nothing (undefined) when no session is chosen.
 */
export function resolveTermFilter(
  choice: SessionTermChoice,
  termIdsOf: (sessionId: string) => string[],
): string | { in: string[] } | undefined {
  if (choice.termId) return choice.termId;
  if (!choice.sessionId) return undefined;
  const ids = termIdsOf(choice.sessionId);
  return ids.length > 0 ? { in: ids } : NO_TERM;
}
