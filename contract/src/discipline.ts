/**
 * Disciplinary records as the page and the stand-in both read them: the three value lists in their
 * display order, the text limits of a record, and the points a severity costs by default.
 */

export const DISCIPLINARY_CATEGORIES = [
  'CONDUCT',
  'ATTENDANCE',
  'ACADEMIC_INTEGRITY',
  'PROPERTY_DAMAGE',
  'BULLYING',
  'UNIFORM_APPEARANCE',
  'OTHER',
] as const;
export const DISCIPLINARY_SEVERITIES = ['MINOR', 'MODERATE', 'MAJOR', 'SEVERE'] as const;
export const DISCIPLINARY_STATUSES = ['OPEN', 'RESOLVED', 'ESCALATED'] as const;

export type DisciplinaryCategory = (typeof DISCIPLINARY_CATEGORIES)[number];
export type DisciplinarySeverity = (typeof DISCIPLINARY_SEVERITIES)[number];
export type DisciplinaryStatus = (typeof DISCIPLINARY_STATUSES)[number];

/** The longest texts a record keeps. */
export const DISCIPLINARY_LIMITS = {
  title: 200,
  description: 2000,
  actionTaken: 1000,
  resolution: 1000,
  witness: 100,
  witnesses: 20,
} as const;

/** The points a record of each severity takes off by default (behaviour points, house points). */
export const DISCIPLINARY_DEDUCTIONS: Readonly<Record<DisciplinarySeverity, number>> = {
  MINOR: 2,
  MODERATE: 5,
  MAJOR: 10,
  SEVERE: 20,
};

/** The most house points one disciplinary record may take off. */
export const MAX_HOUSE_DEDUCTION = 50;

/** The default deduction of a severity; 0 for anything that is not one. */
export function defaultDeduction(severity: unknown): number {
  return typeof severity === 'string' && Object.hasOwn(DISCIPLINARY_DEDUCTIONS, severity)
    ? DISCIPLINARY_DEDUCTIONS[severity as DisciplinarySeverity]
    : 0;
}

/** A house name as two spellings of it compare: trimmed and in lower case. */
export const houseKey = (name: unknown): string => (typeof name === 'string' ? name.trim().toLowerCase() : '');

/** A student's enrolment statuses; the administrator sets all but GRADUATED, which ending a session gives. */
export const ENROLMENT_STATUSES = ['ACTIVE', 'SUSPENDED', 'WITHDRAWN', 'GRADUATED'] as const;
export const SETTABLE_ENROLMENT_STATUSES = ['ACTIVE', 'SUSPENDED', 'WITHDRAWN'] as const;

/** The behaviour points a student starts with, and the most one may hold. */
export const DEFAULT_BEHAVIOURAL_POINTS = 100;
export const MAX_BEHAVIOURAL_POINTS = 1000;
