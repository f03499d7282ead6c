/**
 * How hard an exam's questions were: its question sets indexed by question, and the answers
 * grouped by their question's difficulty.
 */
import { asReal } from './examAnalyticsSql';
import type { DifficultyRow } from './examAnalyticsTypes';

const DIFFICULTY_ORDER: Record<string, number> = { EASY: 0, MEDIUM: 1, HARD: 2 };

export interface IndexedQuestion {
  difficulty: string | null;
  points: number | null;
}

const parsed = (value: unknown): unknown => {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value);
  } catch {
    return null;
  }
};
const asList = (value: unknown): unknown[] => {
  const list = parsed(value);
  return Array.isArray(list) ? list : [];
};
/** A reference as its id: the text itself, or an embedded record's id. */
const refId = (value: unknown): string => {
  if (typeof value === 'string' || typeof value === 'number') return String(value);
  const object = asObject(value);
  return object ? String(object.id ?? object._id ?? '') : '';
};
const asObject = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;

/** Every question of the sets, keyed by set and question id; sections that are not a list hold none. */
export function questionIndex(sets: readonly { id: string; sections: unknown }[]): Map<string, IndexedQuestion> {
  const index = new Map<string, IndexedQuestion>();
  for (const set of sets) {
    for (const section of asList(set.sections)) {
      for (const item of asList(asObject(section)?.questions)) {
        const question = asObject(item);
        if (!question || question.id === undefined || question.id === null) continue;
        const difficulty =
          question.difficulty === undefined || question.difficulty === null ? null : String(question.difficulty);
        index.set(`${set.id}\u0000${String(question.id)}`, { difficulty, points: asReal(question.points) });
      }
    }
  }
  return index;
}

/**
 * Answers grouped by their question's difficulty: every answer to a known question counts in
 * totalAnswered; only questions worth points count in the average, as score × 100 / points.
 * Answers naming no question of their set are left out.
 */
export function difficultyRows(
  questions: ReadonlyMap<string, IndexedQuestion>,
  records: readonly Record<string, unknown>[],
): DifficultyRow[] {
  const groups = new Map<string | null, { answered: number; sum: number; scored: number }>();
  for (const record of records) {
    const setId = refId(record.question ?? record.questionId);
    for (const item of asList(record.submittedAnswers)) {
      const answer = asObject(item);
      if (!answer) continue;
      const question = questions.get(`${setId}\u0000${String(answer.id)}`);
      if (!question) continue;
      const group = groups.get(question.difficulty) ?? { answered: 0, sum: 0, scored: 0 };
      group.answered += 1;
      const score = asReal(answer.score);
      if (question.points !== null && question.points > 0 && score !== null) {
        group.sum += (score * 100) / question.points;
        group.scored += 1;
      }
      groups.set(question.difficulty, group);
    }
  }
  return [...groups]
    .map(([difficulty, g]) => ({
      difficulty,
      totalAnswered: g.answered,
      avgScorePercent: g.scored === 0 ? null : Math.round((g.sum / g.scored) * 10) / 10,
    }))
    .sort(
      (a, b) =>
        (DIFFICULTY_ORDER[a.difficulty ?? ''] ?? 3) - (DIFFICULTY_ORDER[b.difficulty ?? ''] ?? 3) ||
        String(a.difficulty ?? '').localeCompare(String(b.difficulty ?? '')),
    );
}
