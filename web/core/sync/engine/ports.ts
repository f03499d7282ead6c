/**
 * What the sync engine needs of the local database and of the GraphQL client. `DB` and the
 * Apollo client satisfy these as they are; tests hand in small fakes.
 */
import type { DocumentNode } from 'graphql';
import type { LocalDatabase } from '@/core/data/DB';

export type SyncDatabase = Pick<
  LocalDatabase,
  | 'isLocked'
  | 'isKeyPending'
  | 'onLockChange'
  | 'onQueueChange'
  | 'hasExpiredToken'
  | 'setMeta'
  | 'setMetaEntries'
  | 'getPushBatch'
  | 'nextRetryDelayMs'
  | 'markSyncing'
  | 'settleAccepted'
  | 'settleNewRecord'
  | 'adoptServerId'
  | 'markDeferred'
  | 'markFailed'
  | 'mergeQueuedChanges'
  | 'cancelUnsentTempRecord'
  | 'getMergeFacts'
  | 'getSyncStepFacts'
  | 'getStoresWithOpenChanges'
  | 'getUnsentRecordIds'
  | 'getUnansweredDeletionIds'
  | 'bulkPutAtomic'
  | 'bulkPut'
  | 'removeMany'
  | 'encryptedStores'
  | 'isOpen'
  | 'columnsOf'
  | 'getMetaQuietly'
  | 'getMetaManyQuietly'
  | 'setMetaQuietly'
  | '_tableName'
>;

export interface QueryResult<T> {
  data?: T | null;
  /** The GraphQL errors of an answer asked for with `errorPolicy: 'all'`, each naming the field it failed by its path. */
  errors?: ReadonlyArray<{ message: string; path?: ReadonlyArray<string | number> }>;
}

/** The parts of the GraphQL client the engine calls. */
export interface SyncClient {
  query<T = Record<string, unknown>>(options: {
    query: DocumentNode;
    variables?: Record<string, unknown>;
    fetchPolicy?: 'no-cache';
    /** 'all': an answer with errors resolves with its data and errors instead of failing whole. */
    errorPolicy?: 'all';
  }): Promise<QueryResult<T>>;
  mutate<T = Record<string, unknown>>(options: {
    mutation: DocumentNode;
    variables?: Record<string, unknown>;
  }): Promise<QueryResult<T>>;
}
