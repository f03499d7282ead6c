import type { Storage } from '../../storage/db.js';

/**
 * Where each school's policy categories are kept: one record per school under its id, never synced,
 * so only the category operations change them. Refusals are `RangeError`s with the text the
 * administrator is shown.
 */
export const POLICY_CATEGORIES = 'policyCategories';

export interface PolicyCategory {
  name: string;
  isVisible: boolean;
  order: number;
}

const MAX_NAME = 80;

/** The school's categories in their order, renumbered from 0. */
export function readCategories(storage: Storage, schoolId: string): PolicyCategory[] {
  const stored = storage.getRecord(POLICY_CATEGORIES, schoolId)?.data.categories;
  const list = Array.isArray(stored) ? (stored as PolicyCategory[]) : [];
  return [...list].sort((a, b) => a.order - b.order).map((c, order) => ({ ...c, order }));
}

export function writeCategories(storage: Storage, schoolId: string, list: PolicyCategory[]): PolicyCategory[] {
  const categories = list.map((c, order) => ({ name: c.name, isVisible: c.isVisible, order }));
  storage.saveDocument(POLICY_CATEGORIES, schoolId, schoolId, { categories });
  return categories;
}

function cleanName(name: unknown): string {
  const trimmed = typeof name === 'string' ? name.trim() : '';
  if (!trimmed) throw new RangeError('Category name is required.');
  if (trimmed.length > MAX_NAME) throw new RangeError(`Category name can be at most ${MAX_NAME} characters.`);
  return trimmed;
}

const sameName = (a: string, b: string) => a.toLocaleLowerCase() === b.toLocaleLowerCase();

function indexOf(list: PolicyCategory[], name: string): number {
  const index = list.findIndex((c) => c.name === name);
  if (index < 0) throw new RangeError(`There is no category "${name}".`);
  return index;
}

export function addCategory(storage: Storage, schoolId: string, name: unknown): PolicyCategory[] {
  const list = readCategories(storage, schoolId);
  const clean = cleanName(name);
  if (list.some((c) => sameName(c.name, clean))) throw new RangeError(`A category named "${clean}" already exists.`);
  return writeCategories(storage, schoolId, [...list, { name: clean, isVisible: true, order: list.length }]);
}

export function renameCategory(storage: Storage, schoolId: string, oldName: string, newName: unknown) {
  const list = readCategories(storage, schoolId);
  const index = indexOf(list, oldName);
  const clean = cleanName(newName);
  if (list.some((c, i) => i !== index && sameName(c.name, clean)))
    throw new RangeError(`A category named "${clean}" already exists.`);
  list[index] = { ...list[index], name: clean };
  return writeCategories(storage, schoolId, list);
}

export function setCategoryVisibility(storage: Storage, schoolId: string, name: string, isVisible: boolean) {
  const list = readCategories(storage, schoolId);
  const index = indexOf(list, name);
  list[index] = { ...list[index], isVisible: isVisible === true };
  return writeCategories(storage, schoolId, list);
}

/** The categories in the order `names` gives, which must name each of them exactly once. */
export function reorderCategories(storage: Storage, schoolId: string, names: readonly string[]) {
  const list = readCategories(storage, schoolId);
  const byName = new Map(list.map((c) => [c.name, c]));
  const unique = new Set(names);
  if (unique.size !== names.length || names.length !== list.length || names.some((n) => !byName.has(n)))
    throw new RangeError('Send every category exactly once to reorder them.');
  return writeCategories(
    storage,
    schoolId,
    names.map((n) => byName.get(n)!),
  );
}
