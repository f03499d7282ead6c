/**
 * Every per-store table the page keeps, read back store by store through the modules that use
 * them, so a test can hold them against a recorded copy: the store map, the encrypted-store lists,
 * the mapping and validation tables, the merge rules, the sync configurations and the labels.
 */
import { Kind, type DocumentNode } from 'graphql';
import {
  ADMIN_ENCRYPTED_STORES,
  SENSITIVE_COLUMNS,
  STAFF_ENCRYPTED_STORES,
  TEACHER_ENCRYPTED_STORES,
  VIEW_SOURCE_STORES,
} from '@/core/data/encryptedStores';
import { COLUMN_OVERRIDES, JSON_COLUMNS, RAW_JSON_COLUMNS } from '@/core/data/mapping/mappingTables';
import { NUMERIC_FIELDS, REQUIRED_FIELDS } from '@/core/data/mapping/recordValidation';
import { STORE_MAP, TEACHER_SCOPED_STORES, isViewStore } from '@/core/data/storeMap';
import { adminSyncConfigs, teacherSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { TEACHER_SYNC_DOCUMENTS } from '../documents/teacherSyncDocuments';
import { PULL_REQUIRED_FIELDS, mergeStrategyOf } from '../engine/mergeRules';
import { storeLabel } from '../storeLabels';
import type { SyncConfig } from '../wire';

/** What one role's sync configuration of a store names: operations and root fields. */
export interface SyncedAs {
  position: number;
  pull: string;
  pullField: string;
  push: string | null;
  fetch: string;
  fetchField: string;
}

/** One store's row in every table, or null where a table has no entry for it. */
export interface StoreTables {
  target: readonly [string, string] | null;
  readOnly: boolean;
  teacherScoped: boolean;
  encryptedFor: readonly string[];
  sensitiveColumns: readonly string[] | null;
  viewSources: readonly string[] | null;
  jsonColumns: readonly string[] | null;
  rawJsonColumns: readonly string[] | null;
  columnOverrides: Readonly<Record<string, string>> | null;
  required: readonly string[] | null;
  numeric: readonly string[] | null;
  pullRequired: readonly string[] | null;
  merge: string;
  label: string;
  admin: SyncedAs | null;
  teacher: SyncedAs | null;
}

const operationName = (document: DocumentNode) => {
  const operation = document.definitions.find((d) => d.kind === Kind.OPERATION_DEFINITION);
  return operation?.kind === Kind.OPERATION_DEFINITION ? (operation.name?.value ?? '') : '';
};

function syncedAs(configs: readonly SyncConfig[], store: string): SyncedAs | null {
  const position = configs.findIndex((c) => c.storeName === store);
  if (position < 0) return null;
  const config = configs[position];
  return {
    position,
    pull: operationName(config.syncQuery),
    pullField: config.syncName,
    push: config.syncMutation ? operationName(config.syncMutation) : null,
    fetch: operationName(config.query),
    fetchField: config.queryName,
  };
}

const own = <T>(table: Readonly<Record<string, T>>, key: string): T | null =>
  Object.hasOwn(table, key) ? table[key] : null;

/** Every name any of the tables keys an entry by. */
export function storeNamesInTables(): string[] {
  const admin = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);
  const teacher = teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS, LIST_DOCUMENTS);
  const names = new Set<string>([
    ...STORE_MAP.keys(),
    ...TEACHER_SCOPED_STORES,
    ...ADMIN_ENCRYPTED_STORES,
    ...TEACHER_ENCRYPTED_STORES,
    ...STAFF_ENCRYPTED_STORES,
    ...Object.keys(SENSITIVE_COLUMNS),
    ...Object.keys(VIEW_SOURCE_STORES),
    ...Object.keys(JSON_COLUMNS),
    ...Object.keys(RAW_JSON_COLUMNS),
    ...Object.keys(COLUMN_OVERRIDES),
    ...Object.keys(REQUIRED_FIELDS),
    ...Object.keys(NUMERIC_FIELDS),
    ...Object.keys(PULL_REQUIRED_FIELDS),
    ...admin.map((c) => c.storeName),
    ...teacher.map((c) => c.storeName),
  ]);
  return [...names].sort();
}

/** One store's entries in every table. */
export function tablesOf(store: string): StoreTables {
  const admin = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);
  const teacher = teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS, LIST_DOCUMENTS);
  const target = STORE_MAP.get(store);
  const set = (s: ReadonlySet<string> | null) => (s ? [...s] : null);
  return {
    target: target ? [target[0], target[1]] : null,
    readOnly: isViewStore(store),
    teacherScoped: TEACHER_SCOPED_STORES.includes(store),
    encryptedFor: [
      ...(ADMIN_ENCRYPTED_STORES.includes(store) ? ['admin'] : []),
      ...(TEACHER_ENCRYPTED_STORES.includes(store) ? ['teacher'] : []),
      ...(STAFF_ENCRYPTED_STORES.includes(store) ? ['non-teaching-staff'] : []),
    ],
    sensitiveColumns: own(SENSITIVE_COLUMNS, store),
    viewSources: own(VIEW_SOURCE_STORES, store),
    jsonColumns: set(own(JSON_COLUMNS, store)),
    rawJsonColumns: set(own(RAW_JSON_COLUMNS, store)),
    columnOverrides: own(COLUMN_OVERRIDES, store),
    required: own(REQUIRED_FIELDS, store),
    numeric: own(NUMERIC_FIELDS, store),
    pullRequired: own(PULL_REQUIRED_FIELDS, store),
    merge: mergeStrategyOf(store),
    label: storeLabel(store),
    admin: syncedAs(admin, store),
    teacher: syncedAs(teacher, store),
  };
}
