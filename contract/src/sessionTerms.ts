/**
 * The rules of a term that the session screen checks before it sends one and the school server
 * checks again before it stores one: plain functions of the term as both sides hold it.
 */
import { storedDayKey } from './calendarDays.js';

export interface CassEntry {
  id?: string | null;
  name?: string | null;
  percentage?: number | string | null;
  dueDate?: string | null;
}

export interface HolidayEntry {
  id?: string | null;
  title?: string | null;
  startDate?: string | null;
  endDate?: string | null;
}

export interface TermEntry {
  name?: string | null;
  start?: string | null;
  end?: string | null;
  cass?: CassEntry[] | null;
  holidays?: HolidayEntry[] | null;
}

const hasText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** The sum of the components' percentages; blanks and non-numbers count as 0. */
export function cassTotal(cass: readonly CassEntry[]): number {
  return cass.reduce((sum, component) => sum + (Number(component.percentage) || 0), 0);
}

/** Why a term's dates, CASS components and holidays may not be stored; null when they may. */
export function termEntryProblem(term: TermEntry): string | null {
  for (const field of ['start', 'end'] as const) {
    if (term[field] && !storedDayKey(term[field])) return `The term's ${field} date cannot be read.`;
  }
  const start = storedDayKey(term.start);
  const end = storedDayKey(term.end);
  if ((start || end) && (!start || !end || end < start)) return 'Term end date must be after start date.';
  for (const holiday of term.holidays ?? []) {
    const from = storedDayKey(holiday.startDate);
    const to = storedDayKey(holiday.endDate);
    if (!hasText(holiday.title) || !from || !to) return 'All holidays must have a title, start date, and end date.';
    if (to < from) return `Holiday "${holiday.title}" has an end date that is before its start date.`;
  }
  const cass = term.cass ?? [];
  if (cass.length === 0) return 'At least one cass component must be added.';
  if (cass.some((component) => !hasText(component.name) || !Number(component.percentage))) {
    return 'All cass must have a name and percentage.';
  }
  for (const component of cass) {
    if (component.dueDate && !storedDayKey(component.dueDate))
      return `The due date of "${component.name}" cannot be read.`;
  }
  if (Math.abs(cassTotal(cass) - 100) > 0.01) return 'Total percentage for all cass components must equal 100%.';
  return null;
}

/** The current-term index once the term at `removedIndex` is gone from a session. */
export function currentTermAfterRemoval(currentTerm: number, removedIndex: number, remaining: number): number {
  const lowered = removedIndex < currentTerm ? currentTerm - 1 : currentTerm;
  return Math.max(0, Math.min(lowered, remaining - 1));
}
