/**
 * The browser-storage half of a session: who is signed in (local "auth") and
 * the bearer token (session "token"). Storage that the page may not use reads
 * as empty, so a locked-down web view shows sign-in instead of failing.
 */
import { isRole, type Role } from './loginRoles';

export const AUTH_KEY = 'auth';
export const TOKEN_KEY = 'token';

export interface AuthSession {
  id: string;
  name: string;
  type: Role;
}

/** The stored session as written; `type` may hold a role this build does not know. */
export interface StoredAuthSession {
  id: string;
  name: string;
  type: string;
}

function local(): Storage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    return undefined;
  }
}

function session(): Storage | undefined {
  try {
    return globalThis.sessionStorage;
  } catch {
    return undefined;
  }
}

/** The stored session when it has an id; null when there is none or it cannot be read. */
export function readAuthSession(): StoredAuthSession | null {
  try {
    const text = local()?.getItem(AUTH_KEY);
    if (!text) return null;
    const parsed = JSON.parse(text) as Partial<StoredAuthSession> | null;
    if (!parsed || typeof parsed !== 'object' || !parsed.id) return null;
    return {
      id: String(parsed.id),
      name: typeof parsed.name === 'string' ? parsed.name : '',
      type: String(parsed.type ?? ''),
    };
  } catch {
    return null;
  }
}

export function isKnownRoleSession(auth: StoredAuthSession | null): auth is AuthSession {
  return auth !== null && isRole(auth.type);
}

export function writeAuthSession(auth: AuthSession): void {
  local()?.setItem(AUTH_KEY, JSON.stringify(auth));
}

export function readToken(): string | null {
  try {
    return session()?.getItem(TOKEN_KEY) ?? null;
  } catch {
    return null;
  }
}

export function writeToken(token: string): void {
  session()?.setItem(TOKEN_KEY, token);
}

/** This computer's preferences (keys ending in "_prefs"): they belong to no session. */
const isPreference = (key: string) => key.endsWith('_prefs');

/** Empties both storages: every key of the interface, not only the session's own, but the preferences. */
export function clearBrowserStorage(): void {
  const kept = local();
  if (kept) {
    const keys = Array.from({ length: kept.length }, (_, i) => kept.key(i)).filter(
      (key): key is string => key !== null,
    );
    for (const key of keys) if (!isPreference(key)) kept.removeItem(key);
  }
  session()?.clear();
}
