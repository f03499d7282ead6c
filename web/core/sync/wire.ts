/**
 * The records of the sync protocol between the page and the school server, and the per-store
 * configuration that names the operations carrying them.
 */
import type { DocumentNode } from 'graphql';

/** The role text the server knows the signed-in user by. */
export type SyncRole = 'admin' | 'teacher' | 'non-teaching-staff';

/** The signed-in identity sent with every pull and push. */
export interface SyncAuth {
  id: string | null;
  type: SyncRole | null;
}

/** The single `input` of every pull operation. */
export interface SyncInput {
  storeName: string;
  /** The store's pull mark; null asks for everything. Fetches send none. */
  since?: string | null;
  cursor: string | null;
  limit: number;
  auth: SyncAuth;
  /** Sent only by on-demand fetches. */
  filters?: Record<string, unknown>;
}

/** A pulled record: `id` and `updatedAt` always; tombstones carry `_deleted` true. */
export type SyncItem = Record<string, unknown> & { id?: unknown; _deleted?: unknown };

/** The value of a pull operation's root field. */
export interface SyncChangesPage {
  hasMore: boolean;
  cursor: string | null;
  /** The server's time of this answer; saved as the next `since` once the pull completes. */
  lastSync: string;
  items: SyncItem[];
}

export type SyncOperation = 'create' | 'update' | 'delete';

/** One queued change as sent. */
export interface SyncChange {
  changeId: string;
  /** The server id; null while the record has a temporary id. */
  id: string | null;
  tempId?: string;
  operation: SyncOperation;
  baseVersion: number | null;
  baseUpdatedAt?: string;
  updatedAt?: string;
  data?: Record<string, unknown>;
}

/** The single `input` of every push operation. */
export interface SyncMutationInput {
  storeName: string;
  changes: SyncChange[];
  auth: SyncAuth;
}

export const CONFLICT_KINDS = ['CONFLICT', 'REJECTED', 'DELETED', 'DEFERRED'] as const;
export type ConflictKind = (typeof CONFLICT_KINDS)[number];

/** The server's refusal (or deferral) of one sent change, keyed by record id. */
export interface SyncConflict {
  id: string;
  kind?: string | null;
  reason?: string | null;
  serverVersion?: Record<string, unknown> | null;
  clientVersion?: unknown;
}

/** The server id a record sent under a temporary id now has. */
export interface IdMapping {
  tempId: string;
  realId: string;
}

/** The value of a push operation's root field (fragment `SyncResult`). */
export interface SyncMutationResult {
  success?: boolean | null;
  syncedIds?: readonly string[] | null;
  conflicts?: readonly SyncConflict[] | null;
  idMappings?: readonly IdMapping[] | null;
}

/**
 * The kind of a conflict entry: a missing kind is REJECTED when the server gave a reason and
 * CONFLICT otherwise; a kind this page does not know is handled as REJECTED.
 */
export function conflictKindOf(conflict: Pick<SyncConflict, 'kind' | 'reason'>): ConflictKind {
  const kind = conflict.kind;
  if (kind === null || kind === undefined || kind === '') return conflict.reason ? 'REJECTED' : 'CONFLICT';
  return (CONFLICT_KINDS as readonly string[]).includes(kind) ? (kind as ConflictKind) : 'REJECTED';
}

/** One synced store of a role. */
export interface SyncConfig {
  storeName: string;
  /** The pull document and its root field. */
  syncQuery: DocumentNode;
  syncName: string;
  /** The push document; null for a store the role only pulls. */
  syncMutation: DocumentNode | null;
  /** The document of on-demand fetches (the pull document when the store has no list query) and its root field. */
  query: DocumentNode;
  queryName: string;
}
