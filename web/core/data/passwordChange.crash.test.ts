/**
 * Kills the shell while the keys are re-wrapped after the server took a new
 * password, and starts it again on the same data folder: the previous password
 * must still unlock and finish the change, an online sign-in with the new one
 * must finish it too, and the queued offline change must stay readable and
 * queued either way.
 */
import { expect, it, vi } from 'vitest';
import { killOn, useRestartableHosts } from '@/testing/crashingHost';
import { LocalDatabase } from './DB';
import { ADMIN_ENCRYPTED_STORES } from './encryptedStores';
import { PASSWORD_CHANGE_UNFINISHED } from './passwordChange';
import { randomServerId } from './testing/bridgeDatabase';
import { student } from './testing/unlockedDatabase';

const PREVIOUS = 'previous password';
const NEW = 'new password!';
const hosts = useRestartableHosts();

async function keyed(db: LocalDatabase, password: string, userId: string): Promise<void> {
  db.setPassword(password);
  await db.deriveKey(userId);
  db.confirmUnlocked();
}

interface Case {
  name: string;
  /** How the user comes back after the restart; resolves once the change is finished. */
  comeBack(db: LocalDatabase, userId: string): Promise<unknown>;
}

const CASES: Case[] = [
  {
    name: 'an unlock with the previous password',
    comeBack: async (db, userId) => {
      await keyed(db, PREVIOUS, userId);
      return db.finishPasswordChange(userId);
    },
  },
  {
    name: 'an online sign-in with the new password',
    comeBack: async (db, userId) => {
      // Sign-in keys the session with the password the server accepted before anything is read.
      await keyed(db, NEW, userId);
      // Sealed under the previous key, the queued change does not open yet: it waits, it is not set aside.
      expect(await db.getPendingChanges('students')).toEqual([]);
      expect(await db.getSyncQueueCounts()).toMatchObject({ waiting: 1, attention: 0 });
      return db.settlePasswordChangeAtSignIn(NEW, userId);
    },
  },
];

it.each(CASES)('a password change cut short after the server took it is finished by $name', async ({ comeBack }) => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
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
  await keyed(db, PREVIOUS, userId);
  const records = Array.from({ length: 8 }, () => student());
  await db.bulkPutAtomic('students', records, false);
  const edited = student({ firstName: 'Queued' });
  await db.put('students', edited, true);

  await db.notePasswordChange(PREVIOUS, NEW, userId);
  await db.confirmPasswordChange(); // the server answered that it took the new password
  await expect(db.rotateKeys(NEW, userId)).rejects.toBeDefined();
  db.clearSession();
  await first.exited;

  await hosts.start(dataHome);
  const reopened = new LocalDatabase({ isOffline: () => false });
  await reopened.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES });
  // The unlock form can tell which password to use before any is typed.
  expect(await reopened.passwordChangeNotice()).toBe(PASSWORD_CHANGE_UNFINISHED);

  expect(await comeBack(reopened, userId)).toMatchObject({ cleared: 0 });
  expect(reopened.keyVersion).toBe(2);
  expect(await reopened.passwordChangeNotice()).toBeNull();
  reopened.clearSession();

  // From now on the new password is this computer's too.
  await keyed(reopened, NEW, userId);
  const read = await reopened.getMany(
    'students',
    [...records, edited].map((r) => r.id),
  );
  expect(read.map((r) => r.firstName)).toEqual([...records.map(() => 'Ada'), 'Queued']);
  const queued = await reopened.getPendingChanges('students');
  expect(queued.map((c) => c.recordId)).toEqual([edited.id]);
  expect(queued[0].payload).toMatchObject({ firstName: 'Queued' });
  reopened.clearSession();
});

it('a pending change the server never confirmed leaves the previous password in charge until a sign-in shows which one holds', async () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  await hosts.start(hosts.freshHome());
  const db = new LocalDatabase({ isOffline: () => false });
  const dbName = `mirevald-admin-${randomServerId()}`;
  const userId = randomServerId();
  await db.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES });
  await keyed(db, PREVIOUS, userId);
  const record = student();
  await db.put('students', record, false);
  await db.notePasswordChange(PREVIOUS, NEW, userId);

  // No answer came: the unlock says nothing and changes nothing.
  expect(await db.passwordChangeNotice()).toBeNull();
  expect(await db.finishPasswordChange(userId)).toBeNull();
  expect(db.keyVersion).toBe(1);

  // The server still holds the previous password: signing in with it drops the note.
  expect(await db.settlePasswordChangeAtSignIn(PREVIOUS, userId)).toBeNull();
  expect(db.keyVersion).toBe(1);
  expect((await db.get('students', record.id))?.firstName).toBe('Ada');
  db.clearSession();
});
