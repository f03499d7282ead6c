/** Reading a user's permission keys from the server's answer, the cache or the user record. */

export const PERMISSION_CACHE_PREFIX = 'staffPermissions:';

function asList(value: unknown): unknown[] | null {
  return Array.isArray(value) ? value : null;
}

/** The cached list for a user, or null when there is none or it is not a readable list. */
export function readCachedPermissions(storage: Storage, userId: string | null): unknown[] | null {
  if (!userId) return null;
  try {
    const text = storage.getItem(PERMISSION_CACHE_PREFIX + userId);
    return text == null ? null : asList(JSON.parse(text));
  } catch {
    return null;
  }
}

export function writeCachedPermissions(storage: Storage, userId: string | null, list: unknown): void {
  if (!userId || !Array.isArray(list)) return;
  try {
    storage.setItem(PERMISSION_CACHE_PREFIX + userId, JSON.stringify(list));
  } catch {
    // A full or unavailable storage only costs the offline copy.
  }
}

/**
 * The first list among the server's answer, the cache and the record's two
 * lists, every key upper case (servers have sent "manage_library").
 */
export function effectivePermissions(
  serverAnswer: unknown,
  cached: unknown[] | null,
  record: Readonly<Record<string, unknown>> | null | undefined,
): string[] {
  const list =
    asList(serverAnswer) ?? cached ?? asList(record?.effectivePermissions) ?? asList(record?.permissions) ?? [];
  return list.filter((key) => key != null).map((key) => String(key).toUpperCase());
}
