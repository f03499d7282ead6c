/**
 * When this computer last made a rotating backup of the signed-in user's
 * database. Read straight from local storage, where the backup service
 * records it, so the core does not depend on the backups feature.
 */
import { databaseNameFor, type DatabaseRole } from '@/core/data/databaseName';
import { isKnownRoleSession, readAuthSession } from '@/core/app/session/authSession';

const KEY_PREFIX = 'mirevald:lastRotatingBackupAt:';
const OLDER_KEY = 'mirevald:lastRotatingBackupAt';

export function lastBackupTime(storage: Storage = localStorage): string | null {
  try {
    const session = readAuthSession();
    if (!isKnownRoleSession(session)) return null;
    const dbName = databaseNameFor(session.type as DatabaseRole, session.id);
    const millis = Number(storage.getItem(KEY_PREFIX + dbName) ?? storage.getItem(OLDER_KEY) ?? 0);
    if (!Number.isFinite(millis) || millis === 0) return null;
    return new Date(millis).toISOString();
  } catch {
    return null;
  }
}
