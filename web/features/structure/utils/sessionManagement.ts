import { cassTotal, currentTermAfterRemoval, termEntryProblem } from '@qen/contract';

export { cassTotal, currentTermAfterRemoval };

/** The first reason a term may not be saved, in the order the administrator should fix them; null when none. */
export const termProblem = (term: ManagedTerm): string | null => termEntryProblem(term);

/** A continuous-assessment component as the session screen edits it. */
export interface ManagedCass {
  /** Only components the server has stored carry one. */
  id?: string;
  name: string;
  percentage: number | string;
  dueDate?: string | null;
}

export interface ManagedHoliday {
  id?: string;
  title: string;
  startDate?: string | null;
  endDate?: string | null;
}

export interface ManagedTerm {
  /** Absent for a term added here and not saved yet. */
  id?: string;
  name: string;
  start?: string | null;
  end?: string | null;
  cass: ManagedCass[];
  holidays: ManagedHoliday[];
}

/** A session as the server's list gives it. */
export interface ManagedSession {
  id: string;
  year: number;
  description?: string | null;
  isActive?: boolean | null;
  currentTerm?: number | null;
  noOfTerms?: number | null;
  terms: ManagedTerm[];
  schoolId?: string | null;
}

/** The names a term may take on the session screen, whatever the education system. */
export const TERM_NAMES = ['First Term', 'Second Term', 'Third Term'] as const;

/** A session holds at most this many terms when they are added here. */
export const MAX_TERMS = TERM_NAMES.length;

const SESSION_FIELDS = ['description', 'isActive', 'currentTerm', 'year'] as const;

/** Whether the fields a session save sends differ from the stored copy of the same id. */
export function isSessionDirty(session: ManagedSession, stored: readonly ManagedSession[]): boolean {
  const original = stored.find((candidate) => candidate.id === session.id);
  if (!original) return true;
  return SESSION_FIELDS.some((field) => JSON.stringify(session[field]) !== JSON.stringify(original[field]));
}

/** Whether a term differs in any field from the stored term at the same position, or has none there. */
export function isTermDirty(term: ManagedTerm, storedTerm: ManagedTerm | undefined): boolean {
  return !storedTerm || JSON.stringify(term) !== JSON.stringify(storedTerm);
}

/** Whether a session matches the search: its year contains the text, or its description does, ignoring case. */
export function matchesSessionSearch(session: Pick<ManagedSession, 'year' | 'description'>, text: string): boolean {
  const wanted = text.trim().toLowerCase();
  if (!wanted) return true;
  return String(session.year ?? '').includes(wanted) || (session.description ?? '').toLowerCase().includes(wanted);
}

/** The first of the screen's term names the session does not use yet, or empty when all are used. */
export function nextTermName(terms: readonly Pick<ManagedTerm, 'name'>[]): string {
  return TERM_NAMES.find((name) => !terms.some((term) => term.name === name)) ?? '';
}

/** The term "+ Add Term" adds, or null when the session already has its three. */
export function newTerm(terms: readonly ManagedTerm[]): ManagedTerm | null {
  if (terms.length >= MAX_TERMS) return null;
  return { name: nextTermName(terms), start: '', end: '', cass: [], holidays: [] };
}

/** The description the new-session dialog proposes for a start year. */
export const newSessionDescription = (year: number) => `${year}/${year + 1} Academic Session`;

/** "1 session", "2 sessions" and the like. */
export const countText = (count: number, noun: string) => `${count} ${noun}${count === 1 ? '' : 's'}`;

/**
 * The text after a session save: when the saved session became active and another stored session
 * was active, and the saved one starts earlier, the administrator is told the school went back.
 */
export function sessionSavedText(
  saved: Pick<ManagedSession, 'year' | 'isActive'>,
  previousActive: Pick<ManagedSession, 'year'> | null,
): string {
  if (saved.isActive && previousActive && saved.year < previousActive.year) {
    return (
      `Switched back to the ${saved.year} session. If classes were promoted when ${previousActive.year} started, ` +
      'that promotion has been undone.'
    );
  }
  return 'Session updated';
}

/** A date field's value as a date: its first ten characters, or null when empty. */
const asDay = (value: string | null | undefined) => (value ? value.slice(0, 10) : null);

/** The input of `createTerm` (no id) or `termUpdate` (with the term's id). */
export function termInput(term: ManagedTerm, sessionId: string) {
  return {
    ...(term.id ? { id: term.id } : {}),
    session: sessionId,
    name: term.name,
    start: asDay(term.start),
    end: asDay(term.end),
    cass: term.cass.map((cass) => ({
      ...(cass.id ? { id: cass.id } : {}),
      name: cass.name,
      percentage: Number(cass.percentage),
      dueDate: asDay(cass.dueDate),
    })),
    holidays: term.holidays.map((holiday) => ({
      ...(holiday.id ? { id: holiday.id } : {}),
      title: holiday.title,
      startDate: asDay(holiday.startDate),
      endDate: asDay(holiday.endDate),
    })),
  };
}

/** A session with `terms` replaced after a term was saved: the answer replaces its term by id, or is appended. */
export function withSavedTerm(session: ManagedSession, saved: ManagedTerm): ManagedSession {
  const at = session.terms.findIndex((term) => term.id === saved.id);
  const terms = at >= 0 ? session.terms.map((term, i) => (i === at ? saved : term)) : [...session.terms, saved];
  return { ...session, terms, noOfTerms: terms.length };
}

/** A session without the term at `index`, its current term moved as the removal requires. */
export function withoutTerm(session: ManagedSession, index: number): ManagedSession {
  const terms = session.terms.filter((_, i) => i !== index);
  const currentTerm = currentTermAfterRemoval(session.currentTerm ?? 0, index, terms.length);
  return { ...session, terms, noOfTerms: terms.length, currentTerm };
}

/** A session record as the list answers it, with every list present, for the working copy. */
export function normaliseSession(record: Record<string, unknown>): ManagedSession {
  const terms = Array.isArray(record.terms) ? (record.terms as Array<Record<string, unknown>>) : [];
  return {
    ...(record as unknown as ManagedSession),
    terms: terms.filter(Boolean).map(normaliseTerm),
  };
}

export function normaliseTerm(record: Record<string, unknown>): ManagedTerm {
  const list = <T>(value: unknown) => (Array.isArray(value) ? (value.filter(Boolean) as T[]) : []);
  const { session: _session, __typename: _type, ...rest } = record;
  return {
    ...(rest as unknown as ManagedTerm),
    cass: list<ManagedCass>(record.cass).map(
      ({ __typename: _t, ...cass }: ManagedCass & { __typename?: string }) => cass,
    ),
    holidays: list<ManagedHoliday>(record.holidays).map(
      ({ __typename: _t, ...holiday }: ManagedHoliday & { __typename?: string }) => holiday,
    ),
  };
}
