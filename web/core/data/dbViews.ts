/**
 * The narrow views `DB` hands out: each names what one kind of caller needs (records, the change
 * queue, the session and its keys, the `_meta` notes), so a caller given a view reaches nothing else.
 */

export const RECORD_METHODS = [
  'put',
  'bulkPut',
  'bulkPutAtomic',
  'remove',
  'removeMany',
  'clearDirty',
  'get',
  'getMany',
  'getByField',
  'getAll',
  'getPage',
  'searchPage',
  'countLocal',
  'plainColumns',
  'putTeacher',
  'putNonTeachingStaff',
  'getTeacher',
  'getNonTeachingStaff',
  'getAllTeachers',
  'isLocalId',
  'tableNameOf',
  'baseTablesOf',
  'columnsOf',
  'normaliseForServer',
] as const;

export const QUEUE_METHODS = [
  'onQueueChange',
  'getPendingChanges',
  'getPushBatch',
  'nextRetryDelayMs',
  'markSyncing',
  'markSynced',
  'markFailed',
  'markDeferred',
  'markSuperseded',
  'mergeQueuedChanges',
  'cancelUnsentTempRecord',
  'replaceTempId',
  'settleAccepted',
  'settleNewRecord',
  'getStoresWithOpenChanges',
  'getUnsentRecordIds',
  'getUnansweredDeletionIds',
  'getSyncQueue',
  'getSyncQueueCounts',
  'getSyncChange',
  'requeueChange',
  'requeueAsNewRecord',
  'discardFailedChange',
  'hasPendingChanges',
  'getPendingForViewer',
  'getSyncErrors',
  'purgeSyncLog',
  'resetStuckSyncing',
] as const;

export const SESSION_METHODS = [
  'setPassword',
  'deriveKey',
  'confirmUnlocked',
  'clearSession',
  'clearDerivedKey',
  'isLocked',
  'isKeyPending',
  'lockNow',
  'touchActivity',
  'onLockChange',
  'rotateKeys',
  'notePasswordChange',
  'confirmPasswordChange',
  'dropPasswordChange',
  'passwordChangeNotice',
  'finishPasswordChange',
  'settlePasswordChangeAtSignIn',
  'setToken',
  'getCurrentToken',
  'getTokenClaims',
  'isTokenExpired',
  'hasExpiredToken',
] as const;

export const META_METHODS = [
  'getMeta',
  'setMeta',
  'setMetaEntries',
  'getMetaPrefix',
  'getMetaQuietly',
  'getMetaManyQuietly',
  'setMetaQuietly',
  'resetSyncCursors',
] as const;

/** An object holding only the named methods, each bound to the target. */
export function narrowView<T extends object, K extends keyof T>(target: T, methods: readonly K[]): Pick<T, K> {
  const view: Partial<Pick<T, K>> = {};
  for (const method of methods) {
    const member: unknown = target[method];
    if (typeof member !== 'function') throw new Error(`DB view: "${String(method)}" is not a method`);
    view[method] = (member as (...args: unknown[]) => unknown).bind(target) as T[K];
  }
  return Object.freeze(view) as Pick<T, K>;
}
