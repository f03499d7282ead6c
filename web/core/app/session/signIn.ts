/**
 * The online sign-in after the role's login mutation answered: opens the
 * user's database, keys it with the password, stores the user's own record
 * and the session, and starts the token refresh.
 */
import { DB } from '@/core/data/DB';
import { damageNotice } from '@/core/data/damagedDatabase';
import { isDecryptionFailure } from '@/core/data/recordCrypto';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { writeAuthSession, writeToken } from './authSession';
import { isRole, LOGIN_ROLES, unknownRoleMessage, type Role } from './loginRoles';
import { mergeServerRecord } from './mergeServerRecord';
import { signInPhaseDone } from './signInTiming';
import { startTokenRefresh, type MutationClient } from './tokenRefresh';
import { errorText } from '@/core/data/errors';

export interface SignInResult {
  success: boolean;
  error?: string;
  user?: DataRecord;
  /** What the user must be told even though the sign-in succeeded (a damaged database set aside). */
  notice?: string;
}

export interface SignInArguments {
  role: Role | string;
  password: string;
  /** The data of the role's login mutation. */
  data: unknown;
  apolloClient?: MutationClient | null;
}

async function readOwnRecord(store: string, id: string): Promise<DataRecord | null> {
  try {
    const record = await DB.get(store, id);
    return record && !isDecryptionFailure(record) ? record : null;
  } catch {
    return null;
  }
}

/** Completes an online sign-in; the first failing step ends it, keeping what was written before. */
export async function loginAndRefreshToken({
  role,
  password,
  data,
  apolloClient,
}: SignInArguments): Promise<SignInResult> {
  try {
    if (!isRole(role)) throw new Error(unknownRoleMessage(role));
    const row = LOGIN_ROLES[role];
    const answer = (data as Record<string, Record<string, unknown> | null | undefined> | null | undefined)?.[
      row.loginField
    ];
    const answeredUser = answer?.[row.userField] as DataRecord | null | undefined;
    if (!answeredUser || typeof answeredUser !== 'object' || !answeredUser.id)
      throw new Error('[initDB] Could not extract userId');
    // The staff answer carries the member's role beside the record, which is not stored without one.
    const serverUser =
      role === 'non-teaching-staff' && answeredUser.role == null && answer?.role != null
        ? { ...answeredUser, role: answer.role }
        : answeredUser;
    const id = String(serverUser.id);
    const token = answer?.token as string;
    const name = serverUser[row.displayNameField];

    await row.openDb(id);
    const damage = DB.takeDamageReport();
    signInPhaseDone('database opened');
    DB.setPassword(password);
    // A key still in memory is another session's (an account signed in before without signing
    // out): the token must wait for this account's own key, or the next unlock cannot open it.
    DB.clearDerivedKey();
    await DB.setToken(token);
    await DB.deriveKey(id);
    signInPhaseDone('key derived');
    // A password change this computer did not finish is finished from what the server just confirmed.
    if (await DB.settlePasswordChangeAtSignIn(password, id)) await DB.setToken(token);

    const stored = await readOwnRecord(row.profileStore, id);
    const user = stored ? mergeServerRecord(stored, serverUser) : serverUser;
    await DB.put(row.profileStore, user, false);
    signInPhaseDone('own record stored');

    writeAuthSession({ id, name: typeof name === 'string' ? name : '', type: role });
    writeToken(token);
    if (apolloClient) startTokenRefresh(apolloClient, role, answer?.expiresIn);
    return damage ? { success: true, user, notice: damageNotice(damage, { signedIn: true }) } : { success: true, user };
  } catch (error) {
    console.error('[loginAndRefreshToken]', error);
    return { success: false, error: errorText(error) };
  }
}
