/** Who keeps equipment, and what the server sets on what they keep: shared by the operations and the push. */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { requirePermission } from '../permissions/index.js';
import { ownRecord } from './equipmentRecords.js';

export type Data = Record<string, unknown>;

export const administrator = (ctx: Context) => requireIdentity(ctx, ['admin']);
export const LABORATORY_KEYS = ['MANAGE_LABORATORY'];
/** Items and units are kept by the administrator and by the staff holding the laboratory desk's key. */
export const laboratoryKeeper = (ctx: Context) => requirePermission(ctx, LABORATORY_KEYS);

export function own(ctx: Context, schoolId: string, collection: string, id: string, missing: string): StoredRecord {
  const found = ownRecord(ctx.services.storage, collection, schoolId, id);
  if (!found) throw notFound(missing);
  return found;
}

/** Who reported a log: the signed-in school for its administrator, else the person. */
export const reporterOf = (identity: Identity) =>
  identity.role === 'admin'
    ? { id: identity.schoolId, model: 'School' }
    : { id: identity.userId, model: identity.role === 'teacher' ? 'Teacher' : 'NonTeachingStaff' };

export const inSchool = (schoolId: string) => ({ schoolId, school: { id: schoolId } });
