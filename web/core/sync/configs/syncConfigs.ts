/**
 * The stores each role keeps in step with the server, in the order a full sync visits them: the
 * contract's sync rows give the order and the operations, the store definitions which stores a
 * role syncs and the list query an on-demand fetch runs.
 */
import { ADMIN_SYNC_ROWS, TEACHER_SYNC_ROWS } from '@qen/contract';
import { STORE_DEFINITIONS, storeDefinition, type StoreSync } from '@/core/data/stores/storeDefinitions';
import { buildSyncConfigs, type DocumentSet, type SyncConfigRow } from './buildSyncConfigs';
import type { SyncDocumentRow } from '../documents/syncDocumentSet';
import type { SyncConfig } from '../wire';

type SyncRole = 'admin' | 'teacher';

/**
 * The role's synced stores as configuration rows. Throws when a store its definition says the role
 * syncs has no pull in the role's contract rows: that store would silently never sync.
 */
export function syncConfigRows(role: SyncRole, contractRows: readonly SyncDocumentRow[]): SyncConfigRow[] {
  const inContract = new Set(contractRows.map(([store]) => store));
  const missing = STORE_DEFINITIONS.filter((d) => d.sync?.[role] && !inContract.has(d.name)).map((d) => d.name);
  if (missing.length > 0) throw new Error(`Sync configuration: no ${role} contract row for ${missing.join(', ')}`);
  const rows: SyncConfigRow[] = [];
  for (const [store, pull, push] of contractRows) {
    const sync: StoreSync | undefined = storeDefinition(store)?.sync?.[role];
    if (!sync) continue;
    if (!pull) throw new Error(`Sync configuration "${store}": the ${role}'s contract row has no pull`);
    const entity = typeof pull === 'string' ? pull : pull[0];
    rows.push([store, `Get${entity}Changes`, push ? `Sync${push}` : null, sync.list ?? null]);
  }
  return rows;
}

const ADMIN_ROWS = syncConfigRows('admin', ADMIN_SYNC_ROWS);
const TEACHER_ROWS = syncConfigRows('teacher', TEACHER_SYNC_ROWS);

/** The administrator's stores. */
export function adminSyncConfigs(syncDocuments: DocumentSet, listDocuments: DocumentSet = {}): SyncConfig[] {
  return buildSyncConfigs(ADMIN_ROWS, syncDocuments, listDocuments);
}

/** A teacher's stores. */
export function teacherSyncConfigs(syncDocuments: DocumentSet, listDocuments: DocumentSet = {}): SyncConfig[] {
  return buildSyncConfigs(TEACHER_ROWS, syncDocuments, listDocuments);
}

/** Non-teaching staff keep nothing to sync: their screens work with the server directly. */
export function staffSyncConfigs(): SyncConfig[] {
  return [];
}
