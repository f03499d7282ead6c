import { forbidden, badInput, notFound } from '../../graphql/errors.js';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage } from '../../storage/db.js';
import { dutyKeys } from '../attendance/dutyRules.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { PERMISSION_KEYS } from './keys.js';

const typeDefs = `
extend type Query {
  "The signed-in teacher's or staff member's permission keys; empty for the administrator, who needs none."
  myStaffPermissions: [String!]!
}
extend type Mutation {
  "The administrator grants a teacher or staff member of the school exactly these keys."
  setStaffPermissions(staffId: ID!, permissions: [String!]!): [String!]!
}
`;

const COLLECTION_OF_ROLE = { teacher: 'teachers', 'non-teaching-staff': 'non_teaching_staff' } as const;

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

function setStaffPermissions(ctx: Context, staffId: string, permissions: string[]): string[] {
  const identity = requireIdentity(ctx, ['admin']);
  const problem = permissionKeysProblem(permissions);
  if (problem) throw badInput(problem);
  const keys = grantedKeys(permissions);
  for (const collection of Object.values(COLLECTION_OF_ROLE)) {
    const record = ctx.services.storage.getRecord(collection, staffId);
    if (!record || record.deleted || record.schoolId !== identity.schoolId) continue;
    ctx.services.storage.saveDocument(collection, staffId, identity.schoolId, {
      ...record.data,
      permissions: keys,
      effectivePermissions: keys,
    });
    ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [collection] });
    return keys;
  }
  throw notFound('No teacher or staff member of your school has that id.');
}

export function permissionsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        myStaffPermissions: (_: unknown, __: unknown, ctx: Context) =>
          heldPermissions(ctx.services.storage, requireIdentity(ctx), schoolNow(ctx.services)),
      },
      Mutation: {
        setStaffPermissions: (_: unknown, a: { staffId: string; permissions: string[] }, ctx: Context) =>
          setStaffPermissions(ctx, a.staffId, a.permissions),
      },
    },
  };
}
