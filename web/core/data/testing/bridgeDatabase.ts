/**
 * Gives a Vitest file a `DB` over the real SQL bridge of the shell's loopback
 * host. Each file starts its own host (and so its own empty data folder):
 *
 *   const bridge = useBridgeDatabase();          // at the top of the file
 *   const db = bridge.newDatabase();            // a fresh service instance
 *   await db.init({ dbName: bridge.freshName() });
 */
import { randomBytes } from 'node:crypto';
import { afterAll, beforeAll } from 'vitest';
import { startLoopbackHost, type LoopbackHost } from '@/testing/loopbackHost';
import type { DatabaseRole } from '../databaseName';
import { LocalDatabase, type LocalDatabaseDependencies } from '../DB';

export interface BridgeDatabase {
  /** The running host; valid inside tests. */
  readonly host: LoopbackHost;
  /** A database name no other test of this file uses. */
  freshName(role?: DatabaseRole): string;
  /** A new `DB` service over the bridge. */
  newDatabase(dependencies?: LocalDatabaseDependencies): LocalDatabase;
  /** Opens `db` on a fresh database and unlocks it as a signed-in user's would be. */
  openUnlocked(db: LocalDatabase, role?: DatabaseRole): Promise<void>;
}

/** A random server-style id: 24 lower-case hexadecimal digits. */
export function randomServerId(): string {
  return randomBytes(12).toString('hex');
}

/** Starts the loopback host before the file's tests and stops it after them. */
export function useBridgeDatabase(): BridgeDatabase {
  let host: LoopbackHost | null = null;
  beforeAll(async () => {
    host = await startLoopbackHost();
  });
  afterAll(async () => {
    await host?.stop();
  });
  return {
    get host() {
      if (!host) throw new Error('The loopback host is not running yet (use it inside a test).');
      return host;
    },
    freshName(role: DatabaseRole = 'admin') {
      return `mirevald-${role}-${randomServerId()}`;
    },
    newDatabase(dependencies?: LocalDatabaseDependencies) {
      return new LocalDatabase(dependencies);
    },
    async openUnlocked(db: LocalDatabase, role: DatabaseRole = 'admin') {
      await db.init({ dbName: this.freshName(role) });
      db.setPassword('correct horse');
      await db.deriveKey(randomServerId());
      db.confirmUnlocked();
    },
  };
}
