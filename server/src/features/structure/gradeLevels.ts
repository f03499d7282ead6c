import type { SchoolGradeLevel } from '@qen/contract';

/** Where a school's hand-set levels are kept, one record per school under its id. */
export const GRADE_LEVEL_CORRECTIONS = 'gradeLevelCorrections';

/** Levels run from 0 (early years: nursery, kindergarten, reception) to 12 (the last school year). */
export const MAX_GRADE_LEVEL = 12;

/**
 * How a class name maps to a common grade level, first match wins. Secondary names count on from
 * primary: JSS 1 follows Primary 6, SSS 1 follows JSS 3, Form 1 (8-4-4) follows Grade 8.
 */
const RULES: ReadonlyArray<readonly [RegExp, (n: number) => number]> = [
  [
    /\b(pre[- ]?nur?sery|nursery|kindergarten|kg|lkg|ukg|reception|pre[- ]?school|pre[- ]?primary|play ?group|cr[eè]che|grade r)\b/i,
    () => 0,
  ],
  [/\b(?:jss|js|junior secondary|junior high)\s*(\d+)\b/i, (n) => 6 + n],
  [/\b(?:sss|ss|shs|senior secondary|senior high)\s*(\d+)\b/i, (n) => 9 + n],
  [/\bform\s*(\d+)\b/i, (n) => 8 + n],
  [/\b(?:primary|grade|class|basic|year|standard|std|p)\s*(\d+)\b/i, (n) => n],
];

/** The grade level worked out from a class name; 0 when no rule knows the name. */
export function automaticGradeLevel(className: string): number {
  for (const [pattern, level] of RULES) {
    const match = pattern.exec(className);
    if (!match) continue;
    const value = match[1] === undefined ? 0 : level(Number(match[1]));
    return Math.min(MAX_GRADE_LEVEL, Math.max(0, value));
  }
  return 0;
}

/** Corrections are kept by class name, so a class keeps its level wherever the list puts it. */
export type GradeLevelCorrections = Record<string, number>;

export function gradeLevelRows(classNames: readonly string[], corrections: GradeLevelCorrections): SchoolGradeLevel[] {
  return classNames.map((className, index) => {
    const automatic = automaticGradeLevel(className);
    const corrected = Object.prototype.hasOwnProperty.call(corrections, className);
    return { index, className, automatic, corrected, gradeLevel: corrected ? corrections[className] : automatic };
  });
}

/** A level the administrator may choose: a whole number from 0 to 12. */
export function isGradeLevel(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= MAX_GRADE_LEVEL;
}
