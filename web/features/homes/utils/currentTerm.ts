/** The school's current term: the session the school record names, and its term at `currentTerm`. */

export interface TermLike {
  id?: string | null;
  _id?: string | null;
  name?: string | null;
}

export interface SessionLike {
  id?: string | null;
  currentTerm?: number | null;
  terms?: TermLike[] | null;
}

export interface SchoolLike {
  session?: (SessionLike & { id?: string | null }) | string | null;
  sessionId?: string | null;
}

export interface CurrentTerm {
  id: string | null;
  name: string | null;
}

const NO_TERM: CurrentTerm = { id: null, name: null };

/**
 * The row of the local sessions the school names, else the school record's own session when it
 * carries terms, else the newest row; then its term at `currentTerm` (the first when unset). A
 * `currentTerm` past the end of the list means no current term.
 */
export function currentTermOf(school: SchoolLike | null | undefined, sessions: readonly SessionLike[]): CurrentTerm {
  const own = school?.session && typeof school.session === 'object' ? school.session : null;
  const named = own?.id || (typeof school?.session === 'string' ? school.session : null) || school?.sessionId || null;
  const session =
    (named ? sessions.find((row) => row.id === named) : undefined) ??
    (own && Array.isArray(own.terms) && own.terms.length > 0 ? own : undefined) ??
    sessions[0];
  const terms = session?.terms ?? [];
  const term = terms[session?.currentTerm ?? 0];
  if (!term) return NO_TERM;
  return { id: term.id || term._id || null, name: term.name || null };
}
