/**
 * The totals of a question set: what a student answers of it and how many marks that is worth.
 * The editor shows them and sends them; the stand-in recomputes them on every create and modify,
 * so the two can never disagree. Plain values only (no imports).
 */

/** The parts of a question the totals read. */
export interface TotalsQuestion {
  points?: unknown;
  compulsory?: unknown;
}

/** The parts of a section the totals read. */
export interface TotalsSection {
  electiveAnswerCount?: unknown;
  questions?: readonly (TotalsQuestion | null | undefined)[] | null;
}

const pointsOf = (question: TotalsQuestion | null | undefined) => {
  const raw = question?.points;
  const value = typeof raw === 'number' ? raw : Number(raw);
  return Number.isFinite(value) ? value : 0;
};

/** What a student answers of the sections: compulsory questions plus the best k electives of each. */
export function questionSetTotals(sections: readonly (TotalsSection | null | undefined)[] | null | undefined): {
  totalPoints: number;
  totalQuestions: number;
} {
  let totalPoints = 0;
  let totalQuestions = 0;
  const list: readonly (TotalsSection | null | undefined)[] = Array.isArray(sections) ? sections : [];
  for (const section of list) {
    const questions: readonly (TotalsQuestion | null | undefined)[] = Array.isArray(section?.questions)
      ? section.questions
      : [];
    const compulsory = questions.filter((q) => q?.compulsory !== false);
    const elective = questions.filter((q) => q?.compulsory === false);
    const count = Number(section?.electiveAnswerCount);
    const k = Number.isInteger(count) && count > 0 ? Math.min(count, elective.length) : 0;
    totalPoints += compulsory.reduce((sum, q) => sum + pointsOf(q), 0);
    totalPoints += elective
      .map(pointsOf)
      .sort((a: number, b: number) => b - a)
      .slice(0, k)
      .reduce((sum: number, p: number) => sum + p, 0);
    totalQuestions += compulsory.length + k;
  }
  return { totalPoints, totalQuestions };
}
