import type { Storage } from '../storage/db.js';

/**
 * Gives a demo staff member one more permission key, keeping the ones other parts of the demo gave
 * them (one person can run the library and keep the report files).
 */
export function grantDemoPermission(storage: Storage, staffId: string, key: string): void {
  const record = storage.getRecord('non_teaching_staff', staffId);
  if (!record) return;
  const keys = [...new Set([...((record.data.permissions as string[] | undefined) ?? []), key])];
  storage.saveDocument('non_teaching_staff', staffId, record.schoolId!, {
    ...record.data,
    permissions: keys,
    effectivePermissions: keys,
  });
}
