/**
 * Opens a role's database over the bridge and unlocks it, as sign-in does.
 */
import { beforeAll } from 'vitest';
import type { DatabaseRole } from '../databaseName';
import type { LocalDatabase, LocalDatabaseDependencies } from '../DB';
import { ADMIN_ENCRYPTED_STORES, STAFF_ENCRYPTED_STORES, TEACHER_ENCRYPTED_STORES } from '../encryptedStores';
import type { SqlHandle } from '../sqlBridge';
import { randomServerId, useBridgeDatabase, type BridgeDatabase } from './bridgeDatabase';

export const ENCRYPTED_STORES_OF: Record<DatabaseRole, readonly string[]> = {
  admin: ADMIN_ENCRYPTED_STORES,
  teacher: TEACHER_ENCRYPTED_STORES,
  'non-teaching-staff': STAFF_ENCRYPTED_STORES,
};

export interface UnlockedDatabase {
  db: LocalDatabase;
  dbName: string;
  userId: string;
  password: string;
}

export async function openUnlocked(
  bridge: BridgeDatabase,
  {
    role = 'admin',
    password = 'correct horse',
    dependencies,
  }: { role?: DatabaseRole; password?: string; dependencies?: LocalDatabaseDependencies } = {},
): Promise<UnlockedDatabase> {
  const db = bridge.newDatabase({ isOffline: () => false, ...dependencies });
  const dbName = bridge.freshName(role);
  const userId = randomServerId();
  await db.init({ dbName, encryptedStores: ENCRYPTED_STORES_OF[role] });
  db.setPassword(password);
  await db.deriveKey(userId);
  db.confirmUnlocked();
  return { db, dbName, userId, password };
}

/**
 * One unlocked admin database shared by a whole test file, over the file's own
 * loopback host. `onOpen` gets the service and its raw SQL handle (for checking
 * rows as stored) before the first test:
 *
 *   let db: LocalDatabase;
 *   let raw: SqlHandle;
 *   useUnlockedDatabase((opened) => ({ db, raw } = opened));
 */
export function useUnlockedDatabase(onOpen: (opened: { db: LocalDatabase; raw: SqlHandle }) => void): void {
  const bridge = useBridgeDatabase();
  beforeAll(async () => {
    const { db } = await openUnlocked(bridge);
    onOpen({ db, raw: db._getDb()! });
  });
}

/** A second service on the same database file, unlocked with `password`. */
export async function reopen(bridge: BridgeDatabase, opened: UnlockedDatabase, password: string, confirm = true) {
  const db = bridge.newDatabase({ isOffline: () => false });
  await db.init({ dbName: opened.dbName, encryptedStores: ENCRYPTED_STORES_OF[roleOf(opened.dbName)] });
  db.setPassword(password);
  await db.deriveKey(opened.userId);
  if (confirm) db.confirmUnlocked();
  return db;
}

function roleOf(dbName: string): DatabaseRole {
  if (dbName.startsWith('mirevald-admin-')) return 'admin';
  if (dbName.startsWith('mirevald-teacher-')) return 'teacher';
  return 'non-teaching-staff';
}

export function student(overrides: Record<string, unknown> = {}) {
  const id = randomServerId();
  return {
    id,
    studentId: `N-${id.slice(0, 8)}`,
    firstName: 'Ada',
    lastName: 'Lovelace',
    email: 'ada@school.test',
    address: { street: '1 Analytical Way' },
    healthInfo: { allergies: ['peanuts'] },
    ...overrides,
  };
}
