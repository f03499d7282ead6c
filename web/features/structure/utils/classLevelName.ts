/**
 * The name of a class level (its index in the school's class list). A missing index is "Unknown class";
 * one past the list, as for students who have left the last level, is "Out gone student".
 */
export function classLevelName(index: number | string | null | undefined, classNames: readonly string[] = []): string {
  if (index === null || index === undefined || index === '') return 'Unknown class';
  const position = Number(index);
  if (!Number.isInteger(position) || position < 0 || position >= classNames.length) return 'Out gone student';
  return classNames[position];
}
