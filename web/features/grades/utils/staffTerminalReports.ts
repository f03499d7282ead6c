/** The staff desk's terminal reports: its term and class choices and the order of its rows. */
import { nameWithSession } from '@/features/structure';
import type { ReportTermChoice, TerminalReportRow } from '../api/terminalReports';

export interface SectionOption {
  id: string;
  section?: string | null;
  class?: { id?: string | null; name?: string | null; status?: string | null } | null;
}

/** "First Term · 2031/2032", leaving out what is missing. */
export const termChoiceLabel = (term: Pick<ReportTermChoice, 'name' | 'sessionLabel'>): string =>
  nameWithSession(term.name, term.sessionLabel);

/** The term shown: the user's choice, else the current one, else the first, else none. */
export function chosenTermId(terms: readonly ReportTermChoice[], picked: string | null): string | null {
  if (picked) return picked;
  return (terms.find((t) => t.isCurrent) ?? terms[0])?.id ?? null;
}

/** "JSS 1 A", with " (graduated)" for a retired class, sorted with numbers by value (JSS 2 before JSS 10). */
export function classChoices(sections: readonly SectionOption[]): Array<[string, string]> {
  const labelled = sections.map((s): [string, string] => {
    const label = [s.class?.name, s.section].filter((part) => typeof part === 'string' && part.trim()).join(' ');
    return [s.id, s.class?.status === 'RETIRED' ? `${label} (graduated)` : label];
  });
  return labelled.sort((a, b) => a[1].localeCompare(b[1], undefined, { numeric: true }));
}

const UNRANKED = 9999;
const positionOf = (row: Pick<TerminalReportRow, 'position'>) =>
  typeof row.position === 'number' && Number.isFinite(row.position) ? row.position : UNRANKED;

/** By position, lowest first; reports without one after every ranked one. */
export const byPosition = <R extends Pick<TerminalReportRow, 'position'>>(rows: readonly R[]): R[] =>
  [...rows].sort((a, b) => positionOf(a) - positionOf(b));

/** 67.25 → "67.3%"; nothing without an average. */
export function averageText(value: number | null | undefined): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return '';
  return `${(Math.round(value * 10) / 10).toFixed(1)}%`;
}

export const PUBLISHED_STATUSES: ReadonlySet<string> = new Set(['REVIEWED', 'ACKNOWLEDGED']);
