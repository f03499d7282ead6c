/** Fee types: the names fee lines and payments use, in the school's order. */
export interface FeeType {
  name: string;
  isVisible: boolean;
  order: number;
}

export const sortedFeeTypes = (types: readonly FeeType[] | null | undefined): FeeType[] =>
  [...(types ?? [])].filter((t) => t && t.name).sort((a, b) => (a.order ?? 0) - (b.order ?? 0));

/** The names of the visible fee types, in order. */
export const visibleFeeTypeNames = (types: readonly FeeType[] | null | undefined): string[] =>
  sortedFeeTypes(types)
    .filter((t) => t.isVisible !== false)
    .map((t) => t.name);

/** The rename to send for what was typed, or null when it is blank or the same name. */
export function renameRequest(oldName: string, typed: string): { oldName: string; newName: string } | null {
  const newName = typed.trim();
  return newName && newName !== oldName ? { oldName, newName } : null;
}

/** The name to add for what was typed, or null when it is blank. */
export const nameToAdd = (typed: string): string | null => typed.trim() || null;
