/**
 * Offline sign-in and the unlock of the idle lock: the password is checked
 * against the user's own encrypted record, never against the server. The
 * sealed token opens only after that record did, and any refusal drops the
 * key derived from the entered password.
 */
import { DB } from '@/core/data/DB';
import { damageNotice } from '@/core/data/damagedDatabase';
import { isDecryptionFailure } from '@/core/data/recordCrypto';
import { InvalidPasswordError, type TokenClaims } from '@/core/data/tokenStore';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { writeToken } from './authSession';
import { unlockOpenerOf, type Role } from './loginRoles';
import { signInPhaseDone } from './signInTiming';
import { remainingLifetime } from './tokenLifetime';
import { startTokenRefresh, stopTokenRefresh, type MutationClient } from './tokenRefresh';
import { errorText } from '@/core/data/errors';

export const OFFLINE_GRACE_MS = 1_209_600_000;
export const NO_STORED_SESSION = 'No stored session. Please login online first';
export const LOCAL_DATA_UNAVAILABLE = 'Local data unavailable — please reconnect and sync';
export const INVALID_PASSWORD = 'Invalid password';
const OFFLINE_TOO_LONG =
  'Offline sign-in works for 14 days after that. Connect to the internet and sign in online; your saved work stays on this computer.';

export interface UnlockResult {
  success: boolean;
  error?: string;
  user?: DataRecord;
  /** True only for a wrong password. */
  authenticationFailed?: boolean;
}

/** A refusal of the unlock, with the text the user sees. */
class UnlockRefused extends Error {
  constructor(
    message: string,
    readonly authenticationFailed = false,
  ) {
    super(message);
    this.name = 'UnlockRefused';
  }
}

/** Ends the session: no refresh, no key, no password bytes, no idle timer. */
export function endSession(): void {
  stopTokenRefresh();
  DB.clearSession();
}

/** The text of a refusal after too long without the server; the date part only when the contact is known. */
export function offlineTooLongMessage(lastContact: number | null): string {
  const when =
    lastContact === null
      ? ''
      : `This computer last reached the server on ${new Date(lastContact).toLocaleDateString()}. `;
  return when + OFFLINE_TOO_LONG;
}

/** When this computer last reached the server: the recorded check, else the token's issue (or expiry) time. */
async function lastServerContact(claims: TokenClaims): Promise<number | null> {
  const recorded = await DB.getMeta('lastOnlineCheck');
  if (recorded !== null && recorded !== '') {
    const time = Date.parse(recorded);
    return Number.isNaN(time) ? null : time;
  }
  const seconds = typeof claims.iat === 'number' ? claims.iat : claims.exp;
  return typeof seconds === 'number' && Number.isFinite(seconds) ? seconds * 1_000 : null;
}

/** What the unlock form tells before a password is typed, when a password change waits for this computer; null otherwise. */
export async function pendingPasswordNotice(userId: string, role: Role | string): Promise<string | null> {
  try {
    await unlockOpenerOf(role)(userId);
    return await DB.passwordChangeNotice();
  } catch {
    return null;
  }
}

/** A wrong password's refusal; it names the password to use while a password change waits for this computer. */
async function refusalText(): Promise<string> {
  return (await DB.passwordChangeNotice().catch(() => null)) ?? INVALID_PASSWORD;
}

async function openToken(): Promise<string> {
  try {
    const token = await DB.getCurrentToken();
    if (token === null) throw new UnlockRefused(NO_STORED_SESSION);
    return token;
  } catch (error) {
    if (error instanceof InvalidPasswordError) throw new UnlockRefused(await refusalText(), true);
    throw error;
  }
}

/** Re-wraps the keys under a new password the server took after an unlock with the previous one. */
async function finishPasswordChange(userId: string): Promise<void> {
  try {
    const rotation = await DB.finishPasswordChange(userId);
    if (rotation)
      console.info(`[unlockSession] password change finished on this computer (${rotation.rewrapped} keys re-wrapped)`);
  } catch (error) {
    // The session stays open under the previous password; the next unlock tries again.
    console.error('[unlockSession] finishing the password change failed:', error);
  }
}

export async function unlockSession(
  password: string,
  userId: string,
  role: Role | string,
  store: string,
  apolloClient?: MutationClient | null,
): Promise<UnlockResult> {
  let keyed = false;
  try {
    await unlockOpenerOf(role)(userId);
    // A damaged database was set aside: this computer holds nothing to unlock until the server refills it.
    const damage = DB.takeDamageReport();
    if (damage) throw new UnlockRefused(damageNotice(damage, { signedIn: false }));
    signInPhaseDone('database opened');
    DB.setPassword(password);
    await DB.deriveKey(userId);
    keyed = true;
    signInPhaseDone('key derived');

    // The readable claims tell whether a token is kept without opening it.
    const claims = await DB.getTokenClaims();
    if (claims === null) {
      endSession();
      keyed = false;
      throw new UnlockRefused(NO_STORED_SESSION);
    }

    const expired = await DB.isTokenExpired();
    if (expired) {
      const contact = await lastServerContact(claims);
      if (contact === null || Date.now() - contact > OFFLINE_GRACE_MS)
        throw new UnlockRefused(offlineTooLongMessage(contact));
    }

    const user = await DB.get(store, userId);
    if (!user) throw new UnlockRefused(LOCAL_DATA_UNAVAILABLE);
    if (isDecryptionFailure(user)) throw new UnlockRefused(await refusalText(), true);

    const token = await openToken();
    signInPhaseDone('session checked');
    DB.confirmUnlocked();
    await finishPasswordChange(userId);
    writeToken(token);
    if (apolloClient && !expired) startTokenRefresh(apolloClient, role, remainingLifetime(token));
    return { success: true, user };
  } catch (error) {
    // Nothing is read or written with a key from a refused password.
    if (keyed) DB.clearDerivedKey();
    console.error('[unlockSession]', error);
    const message = errorText(error);
    return {
      success: false,
      error: message,
      authenticationFailed: error instanceof UnlockRefused && error.authenticationFailed,
    };
  }
}
