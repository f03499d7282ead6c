/**
 * Every synced store, each described once (see `StoreDescription`), gathered from one file per
 * domain. Adding a store means adding its description to one of these files.
 */
import { ATTENDANCE_STORE_DESCRIPTIONS } from './attendance.js';
import { COMMUNITY_OVERSIGHT_STORE_DESCRIPTIONS } from './communityOversight.js';
import { EXAMS_STORE_DESCRIPTIONS } from './exams.js';
import { FINANCE_STORE_DESCRIPTIONS } from './finance.js';
import { GRADES_STORE_DESCRIPTIONS } from './grades.js';
import { PEOPLE_STORE_DESCRIPTIONS } from './people.js';
import { checkStoreDescriptions, type RoleSync, type StoreDescription } from './storeDescription.js';
import { STRUCTURE_STORE_DESCRIPTIONS } from './structure.js';
import { TEACHING_STORE_DESCRIPTIONS } from './teaching.js';
import { TRANSPORT_LIBRARY_HOSTEL_STORE_DESCRIPTIONS } from './transportLibraryHostel.js';

export * from './storeDescription.js';

export const STORE_DESCRIPTIONS: readonly StoreDescription[] = checkStoreDescriptions([
  ...PEOPLE_STORE_DESCRIPTIONS,
  ...STRUCTURE_STORE_DESCRIPTIONS,
  ...ATTENDANCE_STORE_DESCRIPTIONS,
  ...EXAMS_STORE_DESCRIPTIONS,
  ...GRADES_STORE_DESCRIPTIONS,
  ...TEACHING_STORE_DESCRIPTIONS,
  ...FINANCE_STORE_DESCRIPTIONS,
  ...COMMUNITY_OVERSIGHT_STORE_DESCRIPTIONS,
  ...TRANSPORT_LIBRARY_HOSTEL_STORE_DESCRIPTIONS,
]);

const BY_NAME: ReadonlyMap<string, StoreDescription> = new Map(STORE_DESCRIPTIONS.map((d) => [d.name, d]));

/** The description of a store, or undefined for a name that is no synced store. */
export const storeDescription = (name: string): StoreDescription | undefined => BY_NAME.get(name);

/** The collection (the server's record set, the page's table) a store's records live in. */
export const collectionOfStore = (store: string): string => BY_NAME.get(store)?.table ?? store;

/** The stores a role's sync carries, in its sync order, each with how it carries it. */
export function storesInSyncOrder(
  role: 'admin' | 'teacher',
): ReadonlyArray<readonly [description: StoreDescription, sync: RoleSync]> {
  return STORE_DESCRIPTIONS.flatMap((d) => {
    const sync = d[role];
    return sync ? [[d, sync] as const] : [];
  }).sort((a, b) => a[1].place - b[1].place);
}

/** A role's sync rows: [store, pull entity or null, push entity or null, and 'whole' for a whole-record pull]. */
export function syncRowsOf(role: 'admin' | 'teacher') {
  return storesInSyncOrder(role).map(([d, sync]) => {
    const row = [d.name, sync.pull ?? null, sync.push ?? null] as const;
    return sync.whole ? ([...row, 'whole'] as const) : row;
  });
}
