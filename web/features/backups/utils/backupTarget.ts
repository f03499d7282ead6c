/**
 * Which local database belongs to the signed-in user, and when its last
 * rotating backup was made. Both come from browser storage: the stored
 * session names the database, and the last-backup time survives restarts so
 * one backup a day is made however often the frame opens.
 */
import { databaseNameFor, type DatabaseRole } from '@/core/data/databaseName';
import { ADMIN_ENCRYPTED_STORES, STAFF_ENCRYPTED_STORES, TEACHER_ENCRYPTED_STORES } from '@/core/data/encryptedStores';

export interface BackupTarget {
  role: DatabaseRole;
  dbName: string;
  encryptedStores: readonly string[];
}

export const NOT_SIGNED_IN_MESSAGE = 'Not signed in.';

/** The role's database prefix is that of `databaseNameFor`; the stores are those sign-in opens it with. */
export const BACKUP_ROLE_DATABASES: Readonly<Record<DatabaseRole, readonly string[]>> = {
  admin: ADMIN_ENCRYPTED_STORES,
  teacher: TEACHER_ENCRYPTED_STORES,
  'non-teaching-staff': STAFF_ENCRYPTED_STORES,
};

export const LAST_ROTATING_BACKUP_KEY_PREFIX = 'mirevald:lastRotatingBackupAt:';
/** Written by earlier versions for whichever user was signed in; read, never written. */
export const LEGACY_LAST_ROTATING_BACKUP_KEY = 'mirevald:lastRotatingBackupAt';

function roleOf(type: unknown): DatabaseRole {
  return type === 'teacher' || type === 'non-teaching-staff' ? type : 'admin';
}

function storedSession(storage: Storage): { id?: unknown; type?: unknown } | null {
  try {
    const parsed: unknown = JSON.parse(storage.getItem('auth') ?? 'null');
    return typeof parsed === 'object' && parsed !== null ? parsed : null;
  } catch {
    return null;
  }
}

/** The signed-in user's database; throws "Not signed in." without a stored session. */
export function currentBackupTarget(storage: Storage = localStorage): BackupTarget {
  const session = storedSession(storage);
  if (!session || !session.id) throw new Error(NOT_SIGNED_IN_MESSAGE);
  const role = roleOf(session.type);
  // The same name sign-in opened, so the backup reads the file that is in use.
  return { role, dbName: databaseNameFor(role, session.id), encryptedStores: BACKUP_ROLE_DATABASES[role] };
}

export function lastRotatingBackupKey(dbName: string): string {
  return LAST_ROTATING_BACKUP_KEY_PREFIX + dbName;
}

/** The time of the last rotating backup of the user's database as ISO text, or null. */
export function lastRotatingBackupTime(storage: Storage = localStorage): string | null {
  try {
    const { dbName } = currentBackupTarget(storage);
    const stored = storage.getItem(lastRotatingBackupKey(dbName)) ?? storage.getItem(LEGACY_LAST_ROTATING_BACKUP_KEY);
    const millis = Number(stored ?? 0);
    if (!millis) return null;
    return new Date(millis).toISOString();
  } catch {
    return null;
  }
}

export function recordRotatingBackup(dbName: string, at: number, storage: Storage = localStorage): void {
  storage.setItem(lastRotatingBackupKey(dbName), String(at));
}
