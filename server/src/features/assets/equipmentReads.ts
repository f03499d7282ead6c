/** The reads of equipment: the school's items, one item's units, and an item's detail with each unit's logs. */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { listRecords } from '../../sync/lists.js';
import { refId } from '../../sync/projection.js';
import { toItem } from '../../sync/records.js';
import { heldPermissions } from '../permissions/index.js';
import { LABORATORY_KEYS, administrator, laboratoryKeeper, own, type Data } from './equipmentAccess.js';
import {
  EQUIPMENT,
  EQUIPMENT_UNITS,
  MAINTENANCE_LOGS,
  equipmentProfile,
  logProfile,
  ownRecord,
  unitProfile,
} from './equipmentRecords.js';

const MAX_UNITS_LISTED = 300;

export function schoolEquipment(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  return ctx.services.storage
    .listLive({ collection: EQUIPMENT, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map(equipmentProfile)
    .sort((a, b) => String(a.name).localeCompare(String(b.name)));
}

/**
 * The units list: a MANAGE_LABORATORY holder reads one item's units (`parent`, at most 300);
 * anyone else gets the plain list query, which decides on its own.
 */
export function equipmentUnits(_: unknown, { input }: { input?: unknown }, ctx: Context) {
  const identity = requireIdentity(ctx);
  const holder =
    identity.role !== 'admin' &&
    LABORATORY_KEYS.some((key) => heldPermissions(ctx.services.storage, identity).includes(key));
  if (!holder) return listRecords(ctx, EQUIPMENT_UNITS, input);
  const args = (input ?? {}) as Data;
  const parent = refId(args.parent);
  if (!parent) throw badInput('Say which equipment the units belong to.');
  const limit = Math.min(Number(args.limit ?? MAX_UNITS_LISTED) || MAX_UNITS_LISTED, MAX_UNITS_LISTED);
  const units = unitsOf(ctx.services.storage, identity.schoolId, parent).sort((a, b) =>
    String(a.data.label ?? '').localeCompare(String(b.data.label ?? '')),
  );
  return {
    items: units.slice(0, limit).map(toItem),
    total: units.length,
    page: 1,
    limit,
    hasMore: units.length > limit,
  };
}

const text = (value: unknown) => (typeof value === 'string' && value ? value : null);
const live = (storage: Storage, collection: string, schoolId: string, paths: string[], value: string) =>
  storage.listLive({ collection, schoolId, where: [{ paths, value }], offset: 0, limit: 100_000 }).items;

function detailUnit(storage: Storage, schoolId: string, unit: StoredRecord) {
  const d = unit.data;
  const logs = live(storage, MAINTENANCE_LOGS, schoolId, ['$.ref.id', '$.itemId'], unit.id)
    .map(logProfile)
    .sort((a, b) => String(b.dateReported ?? '').localeCompare(String(a.dateReported ?? '')));
  return {
    ...unitProfile(unit),
    assignedTo: d.assignedTo ?? null,
    manufacturer: text(d.manufacturer),
    model: text(d.model),
    purchaseDate: text(d.purchaseDate),
    purchasePrice: typeof d.purchasePrice === 'number' ? d.purchasePrice : null,
    warrantyExpiry: text(d.warrantyExpiry),
    lastUsed: text(d.lastUsed),
    maintenanceLogs: logs,
  };
}

/** The live units of one item of the school. */
export const unitsOf = (storage: Storage, schoolId: string, equipmentId: string) =>
  live(storage, EQUIPMENT_UNITS, schoolId, ['$.parent.id', '$.parent', '$.parentId'], equipmentId);

export function equipment(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, EQUIPMENT, id, 'Equipment not found.');
  const school = ownRecord(storage, 'schools', schoolId, schoolId);
  const units = unitsOf(storage, schoolId, stored.id);
  return {
    ...equipmentProfile(stored),
    createdAt: text(stored.data.createdAt),
    updatedAt: text(stored.data.updatedAt),
    _deleted: stored.deleted,
    deletedAt: text(stored.data.deletedAt),
    school: school ? { id: school.id, name: text(school.data.name) } : null,
    units: units.map((unit) => detailUnit(storage, schoolId, unit)),
  };
}
