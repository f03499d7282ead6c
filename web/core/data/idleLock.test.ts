import { afterEach, describe, expect, it, vi } from 'vitest';
import { IDLE_LOCK_MS } from './crypto/keyRing';
import { randomServerId, useBridgeDatabase } from './testing/bridgeDatabase';
import { ENCRYPTED_STORES_OF, student } from './testing/unlockedDatabase';

const bridge = useBridgeDatabase();
const RECOUNT_MS = 30_000;

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** An unlocked admin database whose idle timer runs on fake timers. */
async function unlockedOnFakeTimers() {
  const db = bridge.newDatabase({ isOffline: () => false });
  await db.init({ dbName: bridge.freshName(), encryptedStores: ENCRYPTED_STORES_OF.admin });
  await db.put('subjects', { id: randomServerId(), name: 'Physics' }, false);
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
  vi.spyOn(console, 'info').mockImplementation(() => {});
  db.setPassword('pw');
  await db.deriveKey(randomServerId());
  db.confirmUnlocked();
  const heard: boolean[] = [];
  db.onLockChange((locked) => heard.push(locked));
  return { db, heard };
}

/** Advances fake time in recount steps, letting each background read reach the bridge and finish. */
async function advance(ms: number, onStep?: () => Promise<unknown>) {
  for (let passed = 0; passed < ms; passed += RECOUNT_MS) {
    await vi.advanceTimersByTimeAsync(Math.min(RECOUNT_MS, ms - passed));
    if (onStep) await onStep();
  }
}

describe('idle lock', () => {
  it('fires after 15 minutes without user activity even with the background recount every 30 s', async () => {
    const { db, heard } = await unlockedOnFakeTimers();
    const recount = () => db.background.getSyncQueueCounts();
    await advance(IDLE_LOCK_MS - RECOUNT_MS, recount);
    expect(db.isLocked()).toBe(false);
    await advance(RECOUNT_MS, recount);
    expect(db.isLocked()).toBe(true);
    expect(heard).toEqual([true]);
    expect(console.info).toHaveBeenCalledWith('[DB] Idle timeout — clearing KEK from memory');
    await expect(db.getAll('students')).rejects.toMatchObject({ code: 'DB_LOCKED' });
    expect(await db.getAll('subjects')).toHaveLength(1);
  });

  it.each([
    ['a foreground database call', (db: import('./DB').LocalDatabase) => db.getAll('students')],
    ['touchActivity', async (db: import('./DB').LocalDatabase) => db.touchActivity()],
  ])('restarts its period on %s', async (_name, activity) => {
    const { db, heard } = await unlockedOnFakeTimers();
    await advance(10 * 60_000);
    await activity(db);
    await advance(10 * 60_000);
    expect(db.isLocked()).toBe(false);
    await advance(5 * 60_000);
    expect(db.isLocked()).toBe(true);
    expect(heard).toEqual([true]);
  });

  it('locks at once when asked, and no idle timer fires after it', async () => {
    const { db, heard } = await unlockedOnFakeTimers();
    db.lockNow();
    expect(db.isLocked()).toBe(true);
    await expect(db.getAll('students')).rejects.toMatchObject({ code: 'DB_LOCKED' });
    await advance(IDLE_LOCK_MS);
    db.lockNow();
    expect(heard).toEqual([true]);
  });

  it('background writes of an encrypted store do not keep the session open either', async () => {
    const { db } = await unlockedOnFakeTimers();
    await advance(IDLE_LOCK_MS - RECOUNT_MS, () => db.background.put('students', student(), false));
    await advance(RECOUNT_MS);
    expect(db.isLocked()).toBe(true);
  });

  it('tells listeners in order, goes on past one that throws, and tells nothing at clearSession', async () => {
    const { db, heard } = await unlockedOnFakeTimers();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const order: string[] = [];
    db.onLockChange(() => {
      throw new Error('boom');
    });
    const remove = db.onLockChange((locked) => order.push(`last:${locked}`));
    db.confirmUnlocked();
    expect(order).toEqual(['last:false']);
    expect(error).toHaveBeenCalledWith('[DB] onLockChange listener threw:', expect.any(Error));
    remove();
    db.clearSession();
    await advance(IDLE_LOCK_MS * 2);
    expect(heard).toEqual([false]);
    expect(db.isLocked()).toBe(true);
  });
});
