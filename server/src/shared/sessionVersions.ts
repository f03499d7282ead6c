import type { Storage } from '../storage/db.js';

/**
 * Each account's session version: every token carries the version current when it was issued,
 * and a token whose version is no longer current proves nothing. Raising the version ends every
 * session of the account at once, on every transport.
 */

/** The account's sign-in state as the token check needs it, or null when the account is gone. */
export interface SessionState {
  version: number;
  active: boolean;
  /** The one session that outlived the last raise (the one that changed the password), or null. */
  keptSession: string | null;
}

export function sessionState(storage: Storage, userId: string): SessionState | null {
  const row = storage.db
    .prepare('SELECT session_version AS version, status, kept_session AS kept FROM credentials WHERE user_id = ?')
    .get(userId) as { version: number; status: string; kept: string | null } | undefined;
  return row ? { version: row.version, active: row.status === 'ACTIVE', keptSession: row.kept } : null;
}

/** Whether a token of this session version and session id still proves something. */
export function isCurrentSession(state: SessionState, version: unknown, sessionId: unknown): boolean {
  if (version === state.version) return true;
  return version === state.version - 1 && typeof sessionId === 'string' && sessionId === state.keptSession;
}

/**
 * Raises the session version of these accounts; answers the ids that had an account. `keep` names
 * a session whose tokens of the previous version stay good (the one that changed the password, so
 * its requests already on their way do not fail before it takes its new token).
 */
export function raiseSessionVersions(
  storage: Storage,
  userIds: readonly string[],
  keep: string | null = null,
): string[] {
  const raise = storage.db.prepare(
    'UPDATE credentials SET session_version = session_version + 1, kept_session = ? WHERE user_id = ?',
  );
  return userIds.filter((id) => raise.run(keep, id).changes > 0);
}

/** The ids of every account of a school (its administrator's and its staff's). */
export function accountsOfSchool(storage: Storage, schoolId: string): string[] {
  return (
    storage.db.prepare('SELECT user_id FROM credentials WHERE school_id = ?').all(schoolId) as Array<{
      user_id: string;
    }>
  ).map((r) => r.user_id);
}
