/**
 * A role's set of sync documents, generated from a table of stores: each row names the entity of
 * the store's pull (`Get<entity>Changes`) and push (`Sync<entity>`) operations.
 */
import type { DocumentNode } from 'graphql';
import { constantNameOf, pullDocument, pushDocument, rootFieldOf } from './documentBuilders';

/** [store, pull entity or null, push entity or null, the pull answers whole records]. */
export type SyncDocumentRow = readonly [store: string, pull: string | null, push: string | null, whole?: 'whole'];

/** One generated operation, described for lookups and checks. */
export interface SyncOperationInfo {
  /** The constant the configurations look the document up by. */
  key: string;
  operation: string;
  rootField: string;
  kind: 'pull' | 'push';
  store: string;
  /** A pull whose items are one JSON value of whole records. */
  whole: boolean;
}

export interface SyncDocumentSet {
  documents: Readonly<Record<string, DocumentNode>>;
  operations: readonly SyncOperationInfo[];
}

/** The one pull whose root field is not its operation's name. */
const ROOT_FIELD_EXCEPTIONS: Readonly<Record<string, string>> = {
  GetStaffMovementChanges: 'getStaffMovementLogChanges',
};

export function pullRootFieldOf(operation: string): string {
  return ROOT_FIELD_EXCEPTIONS[operation] ?? rootFieldOf(operation);
}

export function buildSyncDocumentSet(
  rows: readonly SyncDocumentRow[],
  selectionOf: (store: string) => string | null,
): SyncDocumentSet {
  const documents: Record<string, DocumentNode> = {};
  const operations: SyncOperationInfo[] = [];
  const add = (info: SyncOperationInfo, document: DocumentNode) => {
    if (documents[info.key]) throw new Error(`Sync documents: "${info.key}" is defined twice`);
    documents[info.key] = document;
    operations.push(info);
  };
  for (const [store, pull, push, whole] of rows) {
    if (pull) {
      const operation = `Get${pull}Changes`;
      const rootField = pullRootFieldOf(operation);
      const selection = whole ? null : selectionOf(store);
      if (!whole && !selection) throw new Error(`Sync documents: no field list for the pull of "${store}"`);
      add(
        { key: constantNameOf(operation), operation, rootField, kind: 'pull', store, whole: Boolean(whole) },
        pullDocument(operation, rootField, selection),
      );
    }
    if (push) {
      const operation = `Sync${push}`;
      const rootField = rootFieldOf(operation);
      add({ key: constantNameOf(operation), operation, rootField, kind: 'push', store, whole: false }, pushDocument(operation, rootField));
    }
  }
  return { documents, operations };
}
