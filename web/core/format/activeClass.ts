/**
 * Whether a class, or a student or class section through its class, is still taught: a class the
 * school has retired (its students graduated) is kept for the records but offered for no new work.
 */

const RETIRED = 'RETIRED';

type ClassLike = { status?: unknown; [field: string]: unknown } | string | null | undefined;

/** A class record, or a class kept as JSON text, as an object. */
function classOf(value: ClassLike): { status?: unknown } | null {
  if (typeof value !== 'string') return value ?? null;
  try {
    const parsed: unknown = JSON.parse(value);
    return parsed && typeof parsed === 'object' ? (parsed as { status?: unknown }) : null;
  } catch {
    return null;
  }
}

/** A class is active unless its status is RETIRED; no class at all counts as active. */
export function isActiveClass(klass: ClassLike): boolean {
  return classOf(klass)?.status !== RETIRED;
}

/** A student or class section is in an active class unless its own class status or its class's is RETIRED. */
export function isInActiveClass(record: { classStatus?: unknown; class?: ClassLike } | null | undefined): boolean {
  if (!record) return true;
  return record.classStatus !== RETIRED && isActiveClass(record.class);
}
