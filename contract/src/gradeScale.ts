/**
 * The school's grade system and its look-ups: every screen that shows a letter grade or a remark,
 * and the stand-in's report generation, turn a percentage into them here, through the school's own
 * bands or the default scale. Plain functions only (no imports).
 */

/** The range ("70 - 100", bounds inclusive), the grade letter, the remark. */
export type GradeBand = readonly [range: string, letter: string, remark: string];

/** Bands in order: the first that holds a percentage wins, and letters take tones by first appearance. */
export type GradeSystem = readonly GradeBand[];

/** The scale every school has until it sets its own. */
export const DEFAULT_GRADE_SCALE: GradeSystem = Object.freeze([
  Object.freeze(['70 - 100', 'A', 'Excellent'] as const),
  Object.freeze(['60 - 69', 'B', 'Very Good'] as const),
  Object.freeze(['50 - 59', 'C', 'Good'] as const),
  Object.freeze(['45 - 49', 'D', 'Fair'] as const),
  Object.freeze(['40 - 44', 'E', 'Weak'] as const),
  Object.freeze(['0 - 39', 'F', 'Fail'] as const),
]);

const filledText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** A row with a range and a letter: enough to make a school's list worth using. */
const isUsableRow = (row: unknown): boolean => Array.isArray(row) && filledText(row[0]) && filledText(row[1]);

/**
 * The school's list when at least one of its rows has a range and a letter, taken whole (malformed
 * rows never match); otherwise the default scale.
 */
export function normalizeGradeSystem(value: unknown): GradeSystem {
  if (Array.isArray(value) && value.some(isUsableRow)) return value as unknown as GradeSystem;
  return DEFAULT_GRADE_SCALE;
}

/** A bound of a range: a number written out, or NaN (an empty side is no bound). */
const bound = (text: string) => (text.trim() === '' ? Number.NaN : Number(text.trim()));

function holds(row: unknown, percentage: number): boolean {
  if (!Array.isArray(row) || typeof row[0] !== 'string') return false;
  const parts = row[0].split('-');
  // "-5 - 10" and "1 - 2 - 3" split into three parts: neither is a range of two numbers.
  if (parts.length !== 2) return false;
  const [low, high] = parts.map(bound);
  return !Number.isNaN(low) && !Number.isNaN(high) && low <= percentage && percentage <= high;
}

/**
 * The band that holds the percentage; failing an exact match, the band of the percentage rounded to
 * a whole number (so 69.5 is an A under the default scale). Null for no band or a value that isn't a
 * number.
 */
export function gradeBandFor(percentage: unknown, system: unknown): GradeBand | null {
  if (typeof percentage !== 'number' || Number.isNaN(percentage)) return null;
  const bands = normalizeGradeSystem(system);
  const find = (p: number) => bands.find((row) => holds(row, p)) ?? null;
  return find(percentage) ?? find(Math.round(percentage));
}

const textAt = (band: GradeBand | null, index: 1 | 2) => (band && typeof band[index] === 'string' ? band[index] : '');

/** The letter of the band that holds the percentage, or "". */
export const gradeLetterFor = (percentage: unknown, system: unknown): string =>
  textAt(gradeBandFor(percentage, system), 1);

/** The remark of the band that holds the percentage, or "". */
export const gradeRemarkFor = (percentage: unknown, system: unknown): string =>
  textAt(gradeBandFor(percentage, system), 2);

/** The system's distinct letters in order of first appearance (the choices of a grade filter). */
export function gradeLetters(system: unknown): string[] {
  const letters: string[] = [];
  for (const row of normalizeGradeSystem(system)) {
    const letter = Array.isArray(row) ? row[1] : undefined;
    if (filledText(letter) && !letters.includes(letter)) letters.push(letter);
  }
  return letters;
}

export type GradeTone = 'a' | 'b' | 'c' | 'd' | 'e' | 'f';
const TONES: readonly GradeTone[] = ['a', 'b', 'c', 'd', 'e'];

/**
 * The colour tone of a letter: the last letter is f (failing), the others a to e by position, any
 * beyond the fifth staying e; "" for a letter the system doesn't have.
 */
export function gradeTone(letter: string, system: unknown): GradeTone | '' {
  const letters = gradeLetters(system);
  const at = letters.indexOf(letter);
  if (at < 0) return '';
  if (at === letters.length - 1) return 'f';
  return TONES[Math.min(at, TONES.length - 1)];
}

export type Trend = 'IMPROVING' | 'DECLINING' | 'STABLE' | 'INSUFFICIENT_DATA';

/** How an average moved: two percentage points or more either way counts; a previous 0 is a value. */
export function trendOf(current: number, previous: number | null | undefined): Trend {
  if (previous === null || previous === undefined) return 'INSUFFICIENT_DATA';
  // 72.3 − 70.3 is 1.9999999999999858 in binary: compare the difference as the decimals it stands for.
  const difference = Math.round((current - previous) * 1e9) / 1e9;
  if (difference >= 2) return 'IMPROVING';
  if (difference <= -2) return 'DECLINING';
  return 'STABLE';
}
