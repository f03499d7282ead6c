import type { EducationSystem } from './educationSystem';

function nonBlank(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '';
}

function nonEmptyList(value: unknown): value is unknown[] {
  return Array.isArray(value) && value.length > 0;
}

/** Checks run in this order and the first failure is the one the builder shows. */
function firstProblem(record: Partial<EducationSystem>): string | null {
  if (!nonBlank(record.system)) return 'The education system must have a name.';
  if (!nonEmptyList(record.terms)) return 'At least one term is required.';
  if (!record.terms.every(nonBlank)) return 'Every term must have a name.';
  if (!nonEmptyList(record.cass)) return 'At least one grading component (e.g. a CA or Exam) is required.';
  if (!record.cass.every(nonBlank)) return 'Every grading component must have a name.';

  const percentages: unknown = record.cassPercentages;
  if (!Array.isArray(percentages) || percentages.length !== record.cass.length) {
    return 'Each grading component needs exactly one percentage.';
  }
  if (!percentages.every((p) => typeof p === 'number' && Number.isFinite(p) && p >= 0 && p <= 100)) {
    return 'Grading component percentages must be numbers between 0 and 100.';
  }
  const sum = (percentages as number[]).reduce((total, p) => total + p, 0);
  if (Math.abs(sum - 100) > 0.01) return `Grading component percentages must sum to 100 (got ${sum}).`;

  if (!nonEmptyList(record.categories)) return 'At least one class category (e.g. Primary, Secondary) is required.';
  for (const category of record.categories) {
    if (!nonBlank(category?.name)) return 'Every category must have a name.';
    if (!nonEmptyList(category.classes)) return `Category "${category.name}" must have at least one class.`;
    if (!category.classes.every(nonBlank)) return `Category "${category.name}" has a class with no name.`;
  }

  if (!nonEmptyList(record.classes)) return 'At least one class is required.';
  if (!record.classes.every(nonBlank)) return 'Every class must have a name.';

  const known = new Set(record.classes);
  const listings = new Map<string, number>();
  for (const category of record.categories) {
    for (const name of category.classes) {
      if (!known.has(name)) return `Category "${category.name}" lists "${name}", which isn't in the class list.`;
      listings.set(name, (listings.get(name) ?? 0) + 1);
    }
  }
  const unassigned = record.classes.filter((name) => !listings.has(name));
  if (unassigned.length > 0) return `These classes aren't assigned to any category: ${unassigned.join(', ')}.`;
  const repeated = [...listings].filter(([, count]) => count > 1).map(([name]) => name);
  if (repeated.length > 0) return `These classes are assigned to more than one category: ${repeated.join(', ')}.`;
  return null;
}

/** Null for a usable system, otherwise the first thing to fix, worded for the person building it. */
export function validateEducationSystem(record: unknown): string | null {
  if (typeof record !== 'object' || record === null || Array.isArray(record)) return 'An education system is required.';
  return firstProblem(record as Partial<EducationSystem>);
}
