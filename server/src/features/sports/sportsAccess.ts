/**
 * Who may do what with sports meets. The administrator sets meets up and runs them; a staff member
 * runs them while marked an official, or on the day of a duty that grants the sports key; everyone
 * else on staff reads.
 */
import { SPORTS_DUTY_KEY } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { forbidden } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { DUTY_ASSIGNMENTS, STAFF_DUTIES, schoolMoment } from '../../shared/dutyRules.js';
import { heldPermissions } from '../permissions/index.js';
import { live, schoolNow } from '../../shared/schoolDay.js';

/** Server-only: one record per staff member the administrator marked an official, by their id. */
export const SPORTS_OFFICIALS = 'sports_officials';

export const SETUP_REFUSED = 'Only the school admin can set up sports meets.';
export const OPERATE_REFUSED =
  'Only the admin or a sports official can make changes here. Ask your admin to make you an official.';

/** Whether the administrator marked this staff member an official. */
export function isSportsOfficial(storage: Storage, schoolId: string, staffId: string): boolean {
  const record = storage.getRecord(SPORTS_OFFICIALS, staffId);
  return !!record && !record.deleted && record.schoolId === schoolId && record.data.enabled === true;
}

/**
 * Whether the staff member has a duty today (the school's day) whose weekly assignment grants the
 * sports key: such a duty makes them an official for that whole day, not only during its hours.
 */
export function onSportsDutyToday(storage: Storage, schoolId: string, staffId: string, nowMs: number): boolean {
  const today = schoolMoment(storage, schoolId, nowMs).dateKey;
  return live(storage, STAFF_DUTIES, schoolId).some((duty) => {
    const d = duty.data;
    if (d.staffId !== staffId || String(d.date ?? '').slice(0, 10) !== today || d.status === 'CANCELLED') return false;
    const assignment = typeof d.assignmentId === 'string' ? storage.getRecord(DUTY_ASSIGNMENTS, d.assignmentId) : null;
    if (!assignment || assignment.deleted || assignment.data.isActive === false) return false;
    const keys = assignment.data.permissions;
    return Array.isArray(keys) && keys.map((k) => String(k).toUpperCase()).includes(SPORTS_DUTY_KEY);
  });
}

export interface SportsAccess {
  identity: Identity;
  canSetup: boolean;
  canOperate: boolean;
}

/** The caller's access to sports meets, read from the token and the records as they are now. */
export function sportsAccessOf(ctx: Context): SportsAccess {
  const identity = requireIdentity(ctx);
  if (identity.role === 'admin') return { identity, canSetup: true, canOperate: true };
  const { storage } = ctx.services;
  const now = schoolNow(ctx.services);
  const canOperate =
    isSportsOfficial(storage, identity.schoolId, identity.userId) ||
    onSportsDutyToday(storage, identity.schoolId, identity.userId, now) ||
    heldPermissions(storage, identity, now).includes(SPORTS_DUTY_KEY);
  return { identity, canSetup: false, canOperate };
}

/** The administrator's identity; anyone else is FORBIDDEN. */
export function requireSportsSetup(ctx: Context): Identity {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') throw forbidden(SETUP_REFUSED);
  return identity;
}

/**
 * The identity of someone who may run meets: the administrator, a marked official, a staff member on
 * a sports duty today, or a holder of the sports key on their own record.
 */
export function requireSportsOperator(ctx: Context): Identity {
  const access = sportsAccessOf(ctx);
  if (!access.canOperate) throw forbidden(OPERATE_REFUSED);
  return access.identity;
}
