/**
 * Staff phones: the staff whose check-in from a new phone was refused, approving that phone, and
 * forgetting a registered one. The administrator's alone; the device records are set here and by
 * the staff app's check-in (`staffAppWrites.ts`), never by a caller.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import { personOf, staffMember } from './dutyRecords.js';

export const STAFF_DEVICES = 'staff_devices';

function requireAdmin(ctx: Context): Identity {
  return requireIdentity(ctx, ['admin']);
}

export function staffDeviceRequests(_: unknown, __: unknown, ctx: Context) {
  const identity = requireAdmin(ctx);
  const { storage } = ctx.services;
  return live(storage, STAFF_DEVICES, identity.schoolId)
    .filter((d) => typeof d.data.pendingAt === 'string' && staffMember(storage, identity.schoolId, d.id))
    .sort((a, b) => String(b.data.pendingAt).localeCompare(String(a.data.pendingAt)))
    .map((d) => ({
      registeredAt: d.data.registeredAt ?? null,
      pendingAt: d.data.pendingAt,
      staff: personOf(storage, identity.schoolId, d.id),
    }));
}

export function approveStaffDeviceChange(_: unknown, args: { staff: string }, ctx: Context) {
  const identity = requireAdmin(ctx);
  const { storage } = ctx.services;
  const device = liveRecord(storage, STAFF_DEVICES, identity.schoolId, args.staff);
  if (!device || typeof device.data.pendingDevice !== 'string') throw notFound('No new phone is waiting for them.');
  storage.saveDocument(STAFF_DEVICES, device.id, identity.schoolId, {
    deviceId: device.data.pendingDevice,
    registeredAt: new Date(schoolNow(ctx.services)).toISOString(),
    pendingDevice: null,
    pendingAt: null,
  });
  return true;
}

export function resetStaffDevice(_: unknown, args: { staff: string }, ctx: Context) {
  const identity = requireAdmin(ctx);
  const { storage } = ctx.services;
  if (!staffMember(storage, identity.schoolId, args.staff))
    throw notFound('No staff member of your school has that id.');
  const device = liveRecord(storage, STAFF_DEVICES, identity.schoolId, args.staff);
  if (device) storage.putRecord({ ...device, deleted: true, updatedMs: storage.stamp() });
  return true;
}
