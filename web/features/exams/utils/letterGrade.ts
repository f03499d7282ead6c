/** Letter grades of the exam reports, and one student's overall score on a paper. */

const GRADES: ReadonlyArray<readonly [number, string]> = [
  [70, 'A'],
  [60, 'B'],
  [50, 'C'],
  [45, 'D'],
];

/** A for 70 and above, B from 60, C from 50, D from 45, otherwise F. */
export function letterGrade(percentage: number | null | undefined): string {
  const value = typeof percentage === 'number' && Number.isFinite(percentage) ? percentage : 0;
  return GRADES.find(([least]) => value >= least)?.[1] ?? 'F';
}

export interface ScoredPaper {
  percentage?: number | null;
  totalPoints?: number | null;
}

const orZero = (value: number | null | undefined) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** The papers' scores weighted by their points, rounded to a whole percent; 0 when no paper has points. */
export function overallScore(papers: readonly ScoredPaper[]): number {
  const points = papers.reduce((sum, p) => sum + orZero(p.totalPoints), 0);
  if (points === 0) return 0;
  const earned = papers.reduce((sum, p) => sum + (orZero(p.percentage) / 100) * orZero(p.totalPoints), 0);
  return Math.round((earned / points) * 100);
}

/** The performance PDF's file name: the student's name with blanks as "_". */
export const performanceFileName = (studentName: string | null | undefined): string =>
  `${(studentName || 'student').replace(/\s/g, '_')}_performance.pdf`;
