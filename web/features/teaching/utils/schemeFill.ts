/** Filling the scheme of work from what a teacher wrote for one or more weeks, at one or more class levels. */
import type { FillSchemeWeeksInput } from '../api/schemeFill';
import type { FillSchemeResult, SchemeFillStatus, SchemeFillText } from '../types';

export const SCHEME_NOT_UPDATED = 'The scheme of work could not be updated.';

export interface SchemeFillPlace {
  subject: string;
  term: string;
  /** The class level of the section the page shows: its answer's status replaces the page's. */
  sectionLevel: number | null;
  fillScheme: (input: FillSchemeWeeksInput) => Promise<FillSchemeResult>;
}

export interface SchemeFillOutcome {
  /** "Scheme of work filled for week 2." when anything was filled. */
  success: string | null;
  /** The distinct reasons weeks were left, joined by a space. */
  warning: string | null;
  /** The new status of the page's own level, when it was filled. */
  status: SchemeFillStatus | null;
}

const firstServerMessage = (error: unknown): string | null => {
  const errors = (error as { graphQLErrors?: ReadonlyArray<{ message?: string }> } | null)?.graphQLErrors;
  const message = errors?.[0]?.message;
  return typeof message === 'string' && message ? message : null;
};

/**
 * Fills the weeks that carry a topic or an objective at each level in turn, collecting the weeks
 * filled and the reasons weeks were left. Nothing is asked when no week or level is given.
 */
export async function fillSchemeForGrades(
  levels: readonly number[],
  weeks: readonly SchemeFillText[],
  place: SchemeFillPlace,
): Promise<SchemeFillOutcome> {
  const kept = weeks
    .map((w) => ({ weekNumber: w.weekNumber, topic: w.topic.trim(), objective: w.objective.trim() }))
    .filter((w) => w.topic || w.objective);
  const outcome: SchemeFillOutcome = { success: null, warning: null, status: null };
  if (kept.length === 0 || levels.length === 0) return outcome;
  const filled = new Set<number>();
  const reasons = new Set<string>();
  for (const classGrade of levels) {
    try {
      const answer = await place.fillScheme({ subject: place.subject, classGrade, term: place.term, weeks: kept });
      answer.filled.forEach((week) => filled.add(week));
      answer.skipped.forEach((skip) => reasons.add(skip.reason));
      if (classGrade === place.sectionLevel && answer.status) outcome.status = answer.status;
    } catch (error) {
      reasons.add(firstServerMessage(error) ?? SCHEME_NOT_UPDATED);
    }
  }
  if (filled.size > 0) {
    const numbers = [...filled].sort((a, b) => a - b);
    outcome.success = `Scheme of work filled for ${numbers.length === 1 ? 'week' : 'weeks'} ${numbers.join(', ')}.`;
  }
  if (reasons.size > 0) outcome.warning = [...reasons].join(' ');
  return outcome;
}
