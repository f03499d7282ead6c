import type { EducationSystem } from './educationSystem';

/** What the builder's form holds: rows as typed, a cleared percentage as the empty text. */
export interface EducationSystemDraft {
  system: string;
  terms: string[];
  components: Array<{ name: string; percentage: number | string }>;
  categories: Array<{ name: string; classes: string[] }>;
}

function trimmedNames(names: string[]): string[] {
  return names.map((name) => name.trim()).filter((name) => name !== '');
}

/** Blank or letters count as 0, so a half-filled row never turns into NaN in the total. */
export function percentageValue(value: number | string): number {
  if (typeof value === 'string' && value.trim() === '') return 0;
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
}

/** The running total the builder shows beside its grading components. */
export function percentageTotal(draft: EducationSystemDraft): number {
  return draft.components.reduce((total, component) => total + percentageValue(component.percentage), 0);
}

/**
 * The record "Use this system" checks and saves. Nameless rows go with their values; the classes of a
 * dropped category stay in the class list, so validation then reports them as unassigned.
 */
export function assembleEducationSystem(draft: EducationSystemDraft): EducationSystem {
  const named = draft.components.filter((component) => component.name.trim() !== '');
  const categories = draft.categories.map((category) => ({
    name: category.name.trim(),
    classes: trimmedNames(category.classes),
  }));
  return {
    system: draft.system.trim(),
    terms: trimmedNames(draft.terms),
    cass: named.map((component) => component.name.trim()),
    cassPercentages: named.map((component) => percentageValue(component.percentage)),
    categories: categories.filter((category) => category.name !== '' && category.classes.length > 0),
    classes: categories.flatMap((category) => category.classes),
  };
}
