/**
 * Kills the shell mid-rotation and opens the database again in a new shell:
 * the engine's own recovery must leave every row under one of the passwords.
 */
import { expect, it, vi } from 'vitest';
import { killOn, useRestartableHosts } from '@/testing/crashingHost';
import { LocalDatabase } from './DB';
import { ADMIN_ENCRYPTED_STORES } from './encryptedStores';
import { randomServerId } from './testing/bridgeDatabase';
import { student } from './testing/unlockedDatabase';

const hosts = useRestartableHosts();

it('leaves every row openable by the old password after the shell dies mid-rotation', async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  const dataHome = hosts.freshHome();
  const first = await hosts.startDoomed(dataHome);
  let rewraps = 0;
  const db = new LocalDatabase({
    isOffline: () => false,
    load: killOn(first.host, (query) => query.startsWith('UPDATE "students" SET dek_iv') && ++rewraps === 4),
  });
  const dbName = `mirevald-admin-${randomServerId()}`;
  const userId = randomServerId();
  await db.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES });
  db.setPassword('old password');
  await db.deriveKey(userId);
  db.confirmUnlocked();
  const records = Array.from({ length: 8 }, () => student());
  await db.bulkPutAtomic('students', records, false);

  await expect(db.rotateKeys('new password', userId)).rejects.toBeDefined();
  db.clearSession();
  await first.exited;

  await hosts.start(dataHome);
  const reopened = new LocalDatabase({ isOffline: () => false });
  await reopened.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES });
  expect(reopened.keyVersion).toBe(1);
  reopened.setPassword('old password');
  await reopened.deriveKey(userId);
  reopened.confirmUnlocked();
  const read = await reopened.getMany(
    'students',
    records.map((r) => r.id),
  );
  expect(read.map((r) => r.id)).toEqual(records.map((r) => r.id));
  reopened.clearSession();
});
