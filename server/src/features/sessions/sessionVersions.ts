import type { Storage } from '../../storage/db.js';

/**
 * Each account's session version: every token carries the version current when it was issued,
 * and a token whose version is no longer current proves nothing. Raising the version ends every
 * session of the account at once, on every transport.
 */

/** The account's sign-in state as the token check needs it, or null when the account is gone. */
export function sessionState(storage: Storage, userId: string): { version: number; active: boolean } | null {
  const row = storage.db.prepare('SELECT session_version AS version, status FROM credentials WHERE user_id = ?').get(userId) as
    | { version: number; status: string }
    | undefined;
  return row ? { version: row.version, active: row.status === 'ACTIVE' } : null;
}

/** Raises the session version of these accounts; answers the ids that had an account. */
export function raiseSessionVersions(storage: Storage, userIds: readonly string[]): string[] {
  const raise = storage.db.prepare('UPDATE credentials SET session_version = session_version + 1 WHERE user_id = ?');
  return userIds.filter((id) => raise.run(id).changes > 0);
}

/** The ids of every account of a school (its administrator's and its staff's). */
export function accountsOfSchool(storage: Storage, schoolId: string): string[] {
  return (storage.db.prepare('SELECT user_id FROM credentials WHERE school_id = ?').all(schoolId) as Array<{ user_id: string }>).map((r) => r.user_id);
}
