import { MIN_CORRECTION_REASON } from '@qen/contract';
import type { ScoreForCorrection } from '../api/scoreCorrection';

export const MIN_REASON = MIN_CORRECTION_REASON;

/** A score's name: subject, component (or "Score") and term, leaving out what is missing. */
export function scoreLabel(score: Pick<ScoreForCorrection, 'subject' | 'cass' | 'term'>): string {
  return [score.subject?.name, score.cass?.name || 'Score', score.term?.name].filter(Boolean).join(' · ');
}

/**
 * Whether a correction may be saved: a score is chosen, the new value is a number from 0 to 100 that
 * differs from the current one, and the trimmed reason has at least five characters.
 */
export function canSaveCorrection(score: ScoreForCorrection | null, value: string, reason: string): boolean {
  if (!score || value.trim() === '') return false;
  const next = Number(value);
  if (!Number.isFinite(next) || next < 0 || next > 100) return false;
  if (next === score.percentage) return false;
  return reason.trim().length >= MIN_REASON;
}
