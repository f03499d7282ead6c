/**
 * Turns a role's table of synced stores into `SyncConfig`s, looking the documents up by constant.
 */
import type { DocumentNode } from 'graphql';
import { constantNameOf } from '../documents/documentBuilders';
import { pullRootFieldOf } from '../documents/syncDocumentSet';
import type { SyncConfig } from '../wire';

export type DocumentSet = Readonly<Record<string, DocumentNode>>;

/**
 * [store, pull operation, push operation or null (pull-only), the list query's constant and root
 * field or null (fetches run the pull operation)].
 */
export type SyncConfigRow = readonly [
  store: string,
  pull: string,
  push: string | null,
  fetch: readonly [listKey: string, queryName: string] | null,
];

export function buildSyncConfigs(
  rows: readonly SyncConfigRow[],
  syncDocuments: DocumentSet,
  listDocuments: DocumentSet,
): SyncConfig[] {
  return rows.map(([storeName, pull, push, fetch]) => {
    const pullKey = constantNameOf(pull);
    const syncQuery = syncDocuments[pullKey];
    if (!syncQuery) throw new Error(`Sync configuration "${storeName}": no pull document ${pullKey}`);
    const syncName = pullRootFieldOf(pull);
    const listDocument = fetch ? listDocuments[fetch[0]] : undefined;
    return {
      storeName,
      syncQuery,
      syncName,
      syncMutation: push ? (syncDocuments[constantNameOf(push)] ?? null) : null,
      // Without a list document the fetch runs the pull, whose answer sits under the pull's own
      // root field; reading the list's root field there would find nothing and report success.
      query: listDocument ?? syncQuery,
      queryName: listDocument && fetch ? fetch[1] : syncName,
    };
  });
}
