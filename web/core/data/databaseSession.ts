/**
 * The session side of `DB`: the password, the record key and the idle lock, key rotation and the
 * password change that waits for the server, the sign-in token, and the reads that open sealed rows.
 */
import { DatabaseConnection } from './databaseConnection';
import type { LockListener } from './crypto/keyRing';
import { errorText } from './errors';
import { readOrCreateSalt, rotateKeys, type RotationResult } from './keyRotation';
import type { DataRecord, Row } from './mapping/rowMapping';
import * as passwordChange from './passwordChange';
import { decodeRow } from './recordCrypto';
import { quoteIdentifier } from './sqlBridge';
import { tableOfStore } from './storeMap';
import type { TokenClaims } from './tokenStore';

export class DatabaseSession extends DatabaseConnection {
  setPassword(password: string | Uint8Array): void {
    this.state.keys.setPassword(password);
  }

  /** Derives the record key; rejects when the derivation fails. Seals a token given before it. */
  deriveKey(userId: string): Promise<true> {
    return this.run(async () => {
      const result = await this.state.keys.deriveKey(
        userId,
        () => readOrCreateSalt(this.takeHandle()),
        () => this.state.keyVersion,
      );
      try {
        await this.state.tokens.sealPending(this.ctx);
      } catch (error) {
        console.warn('[DB] could not seal the stored token:', errorText(error));
      }
      return result;
    });
  }

  confirmUnlocked(): void {
    this.state.keys.confirmUnlocked();
  }

  clearSession(): void {
    this.state.keys.clearSession();
    this.state.tokens.forget();
    this.state.readCache.clear();
  }

  clearDerivedKey(): void {
    this.state.keys.clearDerivedKey();
  }

  isLocked(): boolean {
    return this.state.keys.isLocked();
  }

  isKeyPending(): boolean {
    return this.state.keys.isKeyPending();
  }

  /** Locks now, as the idle period would: the lock screen asks for the password again. */
  lockNow(): void {
    this.state.keys.lockNow();
  }

  /** User activity: restarts the idle period while a key is in memory. */
  touchActivity(): void {
    this.state.keys.touch();
  }

  onLockChange(listener: LockListener): () => void {
    return this.state.keys.onLockChange(listener);
  }

  /**
   * Re-wraps every data key under a key from the new password, in one
   * transaction during which every other call waits.
   */
  rotateKeys(newPassword: string | Uint8Array, userId: string): Promise<RotationResult> {
    return this.state.gate.exclusive(() => rotateKeys(this.ctx, this.takeHandle(), newPassword, userId));
  }

  /** Writes a password change down before the server is asked to take it; needs the unlocked session. */
  notePasswordChange(previousPassword: string, newPassword: string, userId: string): Promise<void> {
    return this.run(() =>
      passwordChange.notePasswordChange(this.ctx, this.takeHandle(), previousPassword, newPassword, userId),
    );
  }

  /** The server took the noted change. */
  confirmPasswordChange(): Promise<void> {
    return this.run(() => passwordChange.confirmPasswordChange(this.takeHandle()));
  }

  /** The server turned the noted change down. */
  dropPasswordChange(): Promise<void> {
    return this.run(() => passwordChange.dropPasswordChange(this.takeHandle()));
  }

  /** What the unlock form tells while a password change waits for this computer, or null. Needs no key. */
  passwordChangeNotice(): Promise<string | null> {
    return this.run(() => passwordChange.passwordChangeNotice(this.ctx, this.takeHandle()));
  }

  /** Finishes a confirmed password change after an unlock with the previous password; null when none waits. */
  finishPasswordChange(userId: string): Promise<RotationResult | null> {
    return this.state.gate.exclusive(() =>
      passwordChange.finishPasswordChangeAfterUnlock(this.ctx, this.takeHandle(), userId),
    );
  }

  /** Settles a waiting password change after an online sign-in with `password`; null when none waits. */
  settlePasswordChangeAtSignIn(password: string, userId: string): Promise<RotationResult | null> {
    return this.state.gate.exclusive(() =>
      passwordChange.settlePasswordChangeAtSignIn(this.ctx, this.takeHandle(), password, userId),
    );
  }

  setToken(token: string): Promise<void> {
    return this.run(() => this.state.tokens.setToken(this.ctx, token));
  }

  getCurrentToken(): Promise<string | null> {
    return this.run(() => this.state.tokens.getCurrentToken(this.ctx));
  }

  /** The stored token's readable `exp` and `iat`; null when no token is stored. */
  getTokenClaims(): Promise<TokenClaims | null> {
    return this.run(() => this.state.tokens.getTokenClaims(this.ctx));
  }

  isTokenExpired(): Promise<boolean> {
    return this.run(() => this.state.tokens.isTokenExpired(this.ctx));
  }

  hasExpiredToken(): Promise<boolean> {
    return this.run(() => this.state.tokens.hasExpiredToken(this.ctx));
  }

  /** A row read through the raw handle, as `DB`'s own reads would return it. */
  _maybeDecrypt(storeName: string, row: Row): Promise<DataRecord | null> {
    return this.run(() => decodeRow(this.ctx, storeName, tableOfStore(storeName), row));
  }

  /** Clears payloads of the old form (no wrapped key), marking their rows dirty. */
  migrateLegacyEncryption(storeName: string): Promise<{ migrated: number }> {
    return this.run(async () => {
      const handle = this.takeHandle();
      const table = tableOfStore(storeName);
      const rows = await handle.select<{ id: string }>(
        `SELECT id FROM ${quoteIdentifier(table)} WHERE enc_payload IS NOT NULL AND dek_iv IS NULL`,
      );
      let migrated = 0;
      for (const { id } of rows) {
        try {
          await handle.execute(`UPDATE ${quoteIdentifier(table)} SET enc_payload = NULL, is_dirty = 1 WHERE id = ?`, [
            id,
          ]);
          migrated++;
        } catch (error) {
          console.warn(`[Migration] Failed for ${table}/${id}:`, errorText(error));
        }
      }
      return { migrated };
    });
  }
}
