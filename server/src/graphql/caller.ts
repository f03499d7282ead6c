/**
 * The caller of the request being executed, kept for code that sees a write but not the request:
 * the ledger names who changed a record it follows, whatever operation wrote it. The core sets it
 * once per request from the verified token; nothing reads it from the request itself.
 */
import { AsyncLocalStorage } from 'node:async_hooks';
import type { Identity } from './context.js';

/** The caller, and whether their change came from a computer's queue of offline changes. */
export interface CallerScope {
  identity: Identity | null;
  throughSync: boolean;
}

const callers = new AsyncLocalStorage<CallerScope>();

/** Runs fn (and everything it awaits) as the given caller; null for a request without a valid token. */
export function runAsCaller<T>(identity: Identity | null, fn: () => T): T {
  return callers.run({ identity, throughSync: false }, fn);
}

/** Runs fn as the same caller, marking what it writes as brought by the sync queue. */
export function runThroughSync<T>(fn: () => T): T {
  return callers.run({ identity: currentCaller().identity, throughSync: true }, fn);
}

/** The caller of the request being executed; no identity outside a request or without a valid token. */
export function currentCaller(): CallerScope {
  return callers.getStore() ?? { identity: null, throughSync: false };
}
