import type { Storage, StoredRecord } from '../storage/db.js';

/** The demo teachers who can sign in, in the accounts' own order. */
export const DEMO_TEACHER_EMAILS: readonly string[] = ['teacher1@demo.school', 'teacher2@demo.school'];

/**
 * The demo teacher accounts' records, first account first. Not in the store's order: a record written
 * again by later seeding (a permission granted) moves there, and the seeding that gives the first
 * account its classes' work would hand it to the second.
 */
export function demoTeacherAccounts(storage: Storage, schoolId: string): StoredRecord[] {
  const rank = (record: StoredRecord) => DEMO_TEACHER_EMAILS.indexOf(String(record.data.email));
  return storage
    .listLive({ collection: 'teachers', schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((record) => rank(record) >= 0)
    .sort((a, b) => rank(a) - rank(b));
}
