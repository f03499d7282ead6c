/**
 * Checks of the session and term operations, as plain functions of their input: each answers why
 * the input may not be stored, or null.
 */

export const MIN_SESSION_YEAR = 2000;
export const MAX_SESSION_YEAR = 2100;

/** The education system as the school record keeps it. */
export interface SchoolSystem {
  system: string;
  terms: string[];
  cass: string[];
  cassPercentages: number[];
  categories: Array<{ name: string; classes: string[] }>;
  classes: string[];
}

const text = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';
const texts = (value: unknown): value is string[] => Array.isArray(value) && value.length > 0 && value.every(text);

export function sessionYearProblem(year: unknown): string | null {
  return Number.isInteger(year) && (year as number) >= MIN_SESSION_YEAR && (year as number) <= MAX_SESSION_YEAR
    ? null
    : `The academic year must be a whole number from ${MIN_SESSION_YEAR} to ${MAX_SESSION_YEAR}.`;
}

/**
 * The system cut down to its own fields when it is whole: named, with terms, grading components
 * whose weights sum to 100, and every class level in a category. Throws nothing; answers a
 * message for anything else.
 */
export function readSystem(value: unknown): SchoolSystem | string {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return 'An education system is required.';
  const system = value as Record<string, unknown>;
  if (!text(system.system)) return 'The education system must have a name.';
  if (!texts(system.terms)) return 'The education system needs named terms.';
  if (!texts(system.cass)) return 'The education system needs named grading components.';
  const weights = system.cassPercentages;
  if (
    !Array.isArray(weights) ||
    weights.length !== system.cass.length ||
    !weights.every((weight) => typeof weight === 'number' && Number.isFinite(weight) && weight >= 0)
  ) {
    return 'Each grading component needs one percentage.';
  }
  if (Math.abs(weights.reduce((sum: number, weight: number) => sum + weight, 0) - 100) > 0.01) {
    return 'Grading component percentages must sum to 100.';
  }
  if (!texts(system.classes)) return 'The education system needs named classes.';
  const categories = Array.isArray(system.categories) ? system.categories : [];
  const listed = categories.flatMap((category) =>
    category && typeof category === 'object' && texts((category as { classes?: unknown }).classes)
      ? (category as { classes: string[] }).classes
      : [],
  );
  if (categories.length === 0 || !system.classes.every((name) => listed.includes(name))) {
    return 'Every class of the education system must be in a category.';
  }
  return {
    system: system.system.trim(),
    terms: [...system.terms],
    cass: [...system.cass],
    cassPercentages: [...(weights as number[])],
    categories: categories.map((category) => ({
      name: String((category as { name?: unknown }).name ?? ''),
      classes: [...((category as { classes?: string[] }).classes ?? [])],
    })),
    classes: [...system.classes],
  };
}

/** Whether any key of a value, at any depth, names a password. */
export function carriesPassword(value: unknown): boolean {
  if (!value || typeof value !== 'object') return false;
  if (Array.isArray(value)) return value.some(carriesPassword);
  return Object.entries(value).some(([key, inner]) => /password/i.test(key) || carriesPassword(inner));
}
