/**
 * A password change in flight. The server takes the new password before this
 * computer re-wraps its keys, and either side of that step can be cut short.
 * So before the server call the change is written down with both ways to
 * finish it: the new password sealed under the current key (the previous
 * password finishes it at the next unlock) and the previous password sealed
 * under the key the new password derives (an online sign-in with the new
 * password finishes it). The record goes when the keys are re-wrapped, in the
 * same transaction, or when the server turns the change down.
 */
import type { DataContext } from './context';
import { DB_LOCKED_ERROR } from './crypto/keyRing';
import { openBlob, sealBlob } from './crypto/sealing';
import { PASSWORD_CHANGE_KEY, readOrCreateSalt, rewrapAll, rotateKeys, type RotationResult } from './keyRotation';
import { errorText } from './errors';
import { type SqlHandle } from './sqlBridge';

export const PASSWORD_CHANGE_UNFINISHED =
  'Your password was changed on the server but not yet on this computer: unlock with your previous password to finish.';

interface PendingPasswordChange {
  /** The server answered that it took the new password. */
  confirmed: boolean;
  /** The key version the data is under; the new password's key is the next one. */
  fromVersion: number;
  /** The new password, sealed under the current key. */
  forward: string;
  /** The previous password, sealed under the new password's key. */
  backward: string;
}

const FORWARD = `_meta:${PASSWORD_CHANGE_KEY}:forward`;
const BACKWARD = `_meta:${PASSWORD_CHANGE_KEY}:backward`;

async function readPending(handle: SqlHandle): Promise<PendingPasswordChange | null> {
  const [row] = await handle.select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [
    PASSWORD_CHANGE_KEY,
  ]);
  if (!row?.value) return null;
  try {
    const pending = JSON.parse(row.value) as PendingPasswordChange;
    return typeof pending.forward === 'string' && typeof pending.backward === 'string' ? pending : null;
  } catch {
    return null;
  }
}

async function writePending(handle: SqlHandle, pending: PendingPasswordChange): Promise<void> {
  await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [
    PASSWORD_CHANGE_KEY,
    JSON.stringify(pending),
  ]);
}

export async function dropPasswordChange(handle: SqlHandle): Promise<void> {
  await handle.execute('DELETE FROM _meta WHERE key = ?', [PASSWORD_CHANGE_KEY]);
}

/** Writes the change down before the server hears of it. Needs the unlocked session. */
export async function notePasswordChange(
  ctx: DataContext,
  handle: SqlHandle,
  previousPassword: string,
  newPassword: string,
  userId: string,
): Promise<void> {
  const currentKek = await ctx.keys.currentKey();
  if (!currentKek) throw DB_LOCKED_ERROR;
  const fromVersion = ctx.keyVersion;
  const newKek = await ctx.keys.deriveFor(newPassword, userId, await readOrCreateSalt(handle), fromVersion + 1);
  await writePending(handle, {
    confirmed: false,
    fromVersion,
    forward: await sealBlob(currentKek, fromVersion, FORWARD, newPassword),
    backward: await sealBlob(newKek, fromVersion + 1, BACKWARD, previousPassword),
  });
}

/** The server took the new password: the next unlock with the previous one may finish the change. */
export async function confirmPasswordChange(handle: SqlHandle): Promise<void> {
  const pending = await readPending(handle);
  if (pending) await writePending(handle, { ...pending, confirmed: true });
}

/** What the unlock form says while a confirmed change waits for this computer; null otherwise. */
export async function passwordChangeNotice(ctx: DataContext, handle: SqlHandle): Promise<string | null> {
  const pending = await readPending(handle);
  return pending?.confirmed && pending.fromVersion === ctx.keyVersion ? PASSWORD_CHANGE_UNFINISHED : null;
}

/**
 * After an unlock with the previous password: re-wraps the keys under the new
 * one when the server confirmed it. Resolves to the rotation, or null when
 * there was nothing to finish. A change the server never confirmed waits for
 * an online sign-in, which shows which password the server holds.
 */
export async function finishPasswordChangeAfterUnlock(
  ctx: DataContext,
  handle: SqlHandle,
  userId: string,
): Promise<RotationResult | null> {
  const pending = await readPending(handle);
  if (!pending?.confirmed) return null;
  if (pending.fromVersion !== ctx.keyVersion) {
    await dropPasswordChange(handle);
    return null;
  }
  const currentKek = await ctx.keys.requireKey();
  const newPassword = await openBlob(currentKek, FORWARD, pending.forward);
  return rotateKeys(ctx, handle, newPassword, userId);
}

/**
 * After an online sign-in, whose password the server just accepted: when it
 * is the new password of a change this computer did not finish, the previous
 * password sealed under it re-wraps the keys from the state the server
 * confirmed; when it is any other, the change did not happen here to finish.
 * The session's key is the rotated one afterwards.
 */
export async function settlePasswordChangeAtSignIn(
  ctx: DataContext,
  handle: SqlHandle,
  signedInPassword: string,
  userId: string,
): Promise<RotationResult | null> {
  const pending = await readPending(handle);
  if (!pending) return null;
  if (pending.fromVersion !== ctx.keyVersion) {
    await dropPasswordChange(handle);
    return null;
  }
  const salt = await readOrCreateSalt(handle);
  const newKek = await ctx.keys.deriveFor(signedInPassword, userId, salt, pending.fromVersion + 1);
  let previousPassword: string;
  try {
    previousPassword = await openBlob(newKek, BACKWARD, pending.backward);
  } catch (error) {
    console.info(
      '[DB] the password signed in with is not the pending new one; the change is dropped:',
      errorText(error),
    );
    await dropPasswordChange(handle);
    return null;
  }
  const previousKek = await ctx.keys.deriveFor(previousPassword, userId, salt, pending.fromVersion);
  return rewrapAll(ctx, handle, previousKek, newKek, userId);
}
