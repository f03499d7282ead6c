/**
 * Whether the caller may do what a delegated operation does: the keys a teacher or staff member
 * holds, read from their record, and the check every such operation makes first.
 */
import { forbidden } from '../../graphql/errors.js';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { Storage } from '../../storage/db.js';
import { dutyKeys } from '../../shared/dutyRules.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { PERMISSION_KEYS } from './keys.js';

export const COLLECTION_OF_ROLE = { teacher: 'teachers', 'non-teaching-staff': 'non_teaching_staff' } as const;

function keysOf(value: unknown): string[] | null {
  return Array.isArray(value) ? value.filter((k) => k != null).map((k) => String(k).toUpperCase()) : null;
}

/** The keys a staff record holds: the effective list when the record has one, else its own list. */
function recordKeys(data: Record<string, unknown>): string[] {
  return keysOf(data.effectivePermissions) ?? keysOf(data.permissions) ?? [];
}

/**
 * The keys the caller holds now, read from their record (never from the token, so a revoked key stops
 * at once), with those a weekly duty running at `nowMs` lends them.
 */
export function heldPermissions(storage: Storage, identity: Identity, nowMs = Date.now()): string[] {
  if (identity.role === 'admin') return [];
  const record = storage.getRecord(COLLECTION_OF_ROLE[identity.role], identity.userId);
  if (!record || record.deleted || record.schoolId !== identity.schoolId) return [];
  const own = recordKeys(record.data);
  return [...new Set([...own, ...dutyKeys(storage, identity.schoolId, identity.userId, nowMs)])];
}

/**
 * The check every delegated operation makes before it runs: the school's
 * administrator passes; a teacher or staff member must hold one of the keys.
 * The interface hides screens a user lacks the key for, but some of them are
 * reachable by address, so the server is where access is decided.
 */
export function requirePermission(ctx: Context, keys: readonly string[]): Identity {
  const identity = requireIdentity(ctx);
  if (identity.role === 'admin') return identity;
  const held = heldPermissions(ctx.services.storage, identity, schoolNow(ctx.services));
  if (!keys.some((key) => held.includes(key))) {
    throw forbidden("You don't have permission for this. Ask your school's admin.");
  }
  return identity;
}

/** Why a list of keys may not be granted, or null: every key must be one the school can grant. */
export function permissionKeysProblem(permissions: unknown): string | null {
  if (!Array.isArray(permissions)) return 'permissions must be a list of keys.';
  const unknown = grantedKeys(permissions).filter((k) => !PERMISSION_KEYS.has(k));
  return unknown.length > 0 ? `Unknown permission key: ${unknown.join(', ')}.` : null;
}

/** The keys as stored: trimmed, upper-cased, each once. */
export const grantedKeys = (permissions: readonly unknown[]): string[] => [
  ...new Set(permissions.map((k) => String(k).trim().toUpperCase())),
];
