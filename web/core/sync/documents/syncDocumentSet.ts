/**
 * A role's set of sync documents, generated from a table of stores: each row names the entity of
 * the store's pull (`Get<entity>Changes`) and push (`Sync<entity>`) operations.
 */
import type { DocumentNode } from 'graphql';
import { ADMIN_SYNC_ROWS } from '@qen/contract';
import { constantNameOf, pullDocument, pushDocument, rootFieldOf } from './documentBuilders';
import { TEACHER_SYNC_ROWS } from '@qen/contract';

/** A pull's entity, or [entity, root field] for a pull not answered on `get<entity>Changes`. */
export type SyncPullEntity = string | readonly [entity: string, rootField: string];

/** [store, pull entity or null, push entity or null, the pull answers whole records]. */
export type SyncDocumentRow = readonly [
  store: string,
  pull: SyncPullEntity | null,
  push: string | null,
  whole?: 'whole',
];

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

/** A pull row's operation name and the root field it selects. */
function pullOf(pull: SyncPullEntity): { operation: string; rootField: string } {
  if (typeof pull === 'string') {
    const operation = `Get${pull}Changes`;
    return { operation, rootField: rootFieldOf(operation) };
  }
  return { operation: `Get${pull[0]}Changes`, rootField: pull[1] };
}

/** The pulls whose root field is not their operation's name, as the store tables give them. */
const ROOT_FIELD_EXCEPTIONS: ReadonlyMap<string, string> = new Map(
  [...ADMIN_SYNC_ROWS, ...TEACHER_SYNC_ROWS].flatMap(([, pull]) =>
    pull && typeof pull !== 'string' ? [[pullOf(pull).operation, pull[1]] as const] : [],
  ),
);

/** The root field a pull operation selects. */
export function pullRootFieldOf(operation: string): string {
  return ROOT_FIELD_EXCEPTIONS.get(operation) ?? rootFieldOf(operation);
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
      const { operation, rootField } = pullOf(pull);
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
      add(
        { key: constantNameOf(operation), operation, rootField, kind: 'push', store, whole: false },
        pushDocument(operation, rootField),
      );
    }
  }
  return { documents, operations };
}
