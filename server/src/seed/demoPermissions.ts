import type { Storage } from '../storage/db.js';

/**
 * Gives a demo teacher or staff member one more permission key, keeping the ones other parts of the demo gave
 * them (one person can run the library and keep the report files).
 */
export function grantDemoPermission(storage: Storage, staffId: string, key: string): void {
  const collection = storage.getRecord('non_teaching_staff', staffId) ? 'non_teaching_staff' : 'teachers';
  const record = storage.getRecord(collection, staffId);
  if (!record) return;
  const keys = [...new Set([...((record.data.permissions as string[] | undefined) ?? []), key])];
  storage.saveDocument(collection, staffId, record.schoolId!, {
    ...record.data,
    permissions: keys,
    effectivePermissions: keys,
  });
}
