/**
 * Key rotation after a password change: every wrapped data key (rows, queued
 * changes, the stored token) is re-wrapped under a key derived from the new
 * password and the next key version. Payloads keep the version they were
 * sealed with. Everything happens in one transaction, so a crash part-way
 * leaves the database wholly under the previous key.
 */
import type { DataContext } from './context';
import { DB_LOCKED_ERROR } from './crypto/keyRing';
import { bytesOf, isSealedBlob, randomBytes, rewrapBlob, rewrapKey } from './crypto/sealing';
import { errorText } from './errors';
import { quoteIdentifier, type SqlHandle } from './sqlBridge';
import { STORE_MAP, tableNameOrSelf } from './storeMap';

const SALT_BYTES = 16;

/** `_meta` key of a password change the server may have taken before this computer re-wrapped its keys. */
export const PASSWORD_CHANGE_KEY = 'passwordChange';

/** The database's salt; created (once, for good) when absent. */
export async function readOrCreateSalt(handle: SqlHandle): Promise<Uint8Array<ArrayBuffer>> {
  const [row] = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'salt'");
  if (row && row.value) return bytesOf(row.value, SALT_BYTES);
  const salt = randomBytes(SALT_BYTES);
  // OR IGNORE: two first derivations at once must end with one salt.
  await handle.execute("INSERT OR IGNORE INTO _meta (key, value) VALUES ('salt', ?)", [
    JSON.stringify(Array.from(salt)),
  ]);
  const [stored] = await handle.select<{ value: string }>("SELECT value FROM _meta WHERE key = 'salt'");
  return bytesOf(stored.value, SALT_BYTES);
}

export interface RotationResult {
  /** Data keys now wrapped under the new key. */
  rewrapped: number;
  /** Rows whose data key did not unwrap: deleted, their stores to be pulled again. */
  cleared: number;
}

interface PendingClear {
  table: string;
  id: string;
}

/**
 * Rotates the keys. Needs the current key (an unlocked session). Runs on the
 * handle it is given; the caller keeps every other operation out meanwhile.
 */
export async function rotateKeys(
  ctx: DataContext,
  handle: SqlHandle,
  newPassword: string | Uint8Array,
  userId: string,
): Promise<RotationResult> {
  const passwordGiven = typeof newPassword === 'string' ? newPassword.length > 0 : newPassword?.length > 0;
  if (!passwordGiven) throw new Error('New password required');
  if (typeof userId !== 'string' || userId.length === 0) throw new Error('UserId required');
  const oldKek = await ctx.keys.currentKey();
  if (!oldKek) throw DB_LOCKED_ERROR;
  const salt = await readOrCreateSalt(handle);
  const newVersion = ctx.keyVersion + 1;
  const newKek = await ctx.keys.deriveFor(newPassword, userId, salt, newVersion);
  return rewrapAll(ctx, handle, oldKek, newKek, userId);
}

/**
 * Re-wraps every data key from `oldKek` to `newKek` (the next key version) in
 * one transaction and makes the new key the session's. A password change left
 * pending is finished by it, so its record goes in the same transaction.
 */
export async function rewrapAll(
  ctx: DataContext,
  handle: SqlHandle,
  oldKek: CryptoKey,
  newKek: CryptoKey,
  userId: string,
): Promise<RotationResult> {
  const newVersion = ctx.keyVersion + 1;
  const result: RotationResult = { rewrapped: 0, cleared: 0 };
  const toClear: PendingClear[] = [];
  await handle.execute('BEGIN IMMEDIATE');
  try {
    const tables = new Map<string, string>();
    for (const store of ctx.encryptedStores)
      if (!tables.has(tableNameOrSelf(store))) tables.set(tableNameOrSelf(store), store);
    for (const [table, store] of tables) {
      let rows: { id: string; dek_iv: string; dek_cipher: string }[];
      try {
        rows = await handle.select(
          `SELECT id, dek_iv, dek_cipher FROM ${quoteIdentifier(table)} WHERE dek_iv IS NOT NULL`,
        );
      } catch (error) {
        console.warn(`[DB] rotateKeys: could not read ${table} (store "${store}"):`, errorText(error));
        continue;
      }
      for (const row of rows) {
        let wrapped;
        try {
          wrapped = await rewrapKey(oldKek, newKek, {
            iv: Array.from(bytesOf(row.dek_iv)),
            wrapped: Array.from(bytesOf(row.dek_cipher)),
          });
        } catch (error) {
          console.warn(`[DB] DEK rotation failed for ${table}/${row.id}:`, errorText(error));
          toClear.push({ table, id: row.id });
          continue;
        }
        await handle.execute(`UPDATE ${quoteIdentifier(table)} SET dek_iv = ?, dek_cipher = ? WHERE id = ?`, [
          JSON.stringify(wrapped.iv),
          JSON.stringify(wrapped.wrapped),
          row.id,
        ]);
        result.rewrapped++;
      }
    }
    result.rewrapped += await rewrapChangeLog(handle, oldKek, newKek);
    await rewrapToken(handle, oldKek, newKek);

    // A row whose data key no longer unwraps can never be read again: drop it
    // and pull its store afresh instead of leaving it under a lost key.
    for (const { table, id } of toClear) {
      await handle.execute(`DELETE FROM ${quoteIdentifier(table)} WHERE id = ?`, [id]);
    }
    for (const table of new Set(toClear.map((c) => c.table))) {
      for (const [store, [target]] of STORE_MAP) {
        if (target === table) await handle.execute('DELETE FROM _meta WHERE key = ?', [`lastSync_${store}`]);
      }
    }
    result.cleared = toClear.length;
    await handle.execute("INSERT OR REPLACE INTO _meta (key, value) VALUES ('kek_version', ?)", [String(newVersion)]);
    await handle.execute('DELETE FROM _meta WHERE key = ?', [PASSWORD_CHANGE_KEY]);
    await handle.execute('COMMIT');
  } catch (error) {
    await handle.execute('ROLLBACK').catch(() => undefined);
    throw error;
  }
  if (toClear.length > 0) {
    console.warn(
      `[DB] rotateKeys: ${toClear.length} row(s) could not be re-wrapped; they were cleared and will be pulled again.`,
    );
  }
  ctx.setKeyVersion(newVersion);
  ctx.readCache.clear();
  ctx.keys.adoptRotatedKey(newKek, userId);
  return result;
}

async function rewrapChangeLog(handle: SqlHandle, oldKek: CryptoKey, newKek: CryptoKey): Promise<number> {
  const rows = await handle.select<{ id: string; payload: string | null; server_copy: string | null }>(
    `SELECT id, payload, server_copy FROM sync_log
      WHERE substr(payload, 1, 10) = '{"$sealed"' OR substr(server_copy, 1, 10) = '{"$sealed"'`,
  );
  let count = 0;
  for (const row of rows) {
    for (const column of ['payload', 'server_copy'] as const) {
      const text = row[column];
      if (!isSealedBlob(text)) continue;
      try {
        const rewrapped = await rewrapBlob(oldKek, newKek, text as string);
        await handle.execute(`UPDATE sync_log SET ${column} = ? WHERE id = ?`, [rewrapped, row.id]);
        count++;
      } catch (error) {
        console.warn(`[DB] DEK rotation failed for sync_log/${row.id}:`, errorText(error));
      }
    }
  }
  return count;
}

async function rewrapToken(handle: SqlHandle, oldKek: CryptoKey, newKek: CryptoKey): Promise<void> {
  const [row] = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'currentToken'");
  if (!row || !isSealedBlob(row.value)) return;
  try {
    const rewrapped = await rewrapBlob(oldKek, newKek, row.value as string);
    await handle.execute("UPDATE _meta SET value = ? WHERE key = 'currentToken'", [rewrapped]);
  } catch (error) {
    // Unreadable under the old key already; the next online sign-in stores a new one.
    console.warn('[DB] DEK rotation failed for _meta/currentToken:', errorText(error));
    await handle.execute("DELETE FROM _meta WHERE key = 'currentToken'");
  }
}
