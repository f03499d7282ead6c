/**
 * The assets area's equipment: items and their units, the detail page with each unit's maintenance
 * logs, and maintenance logs reported on units. Items and units are also kept by MANAGE_LABORATORY
 * holders (the staff laboratory desk), the rest by the administrator alone; the school, and who
 * reported a log, always come from the token.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { heldPermissions, requirePermission } from '../permissions/index.js';
import { listRecords } from '../../sync/lists.js';
import { toItem } from '../../sync/records.js';
import { badInput, checkedChanges, coded, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import {
  ASSIGNMENT_WRITABLE,
  EQUIPMENT,
  EQUIPMENT_UNITS,
  EQUIPMENT_WRITABLE,
  LOG_WRITABLE,
  MAINTENANCE_LOGS,
  UNIT_WRITABLE,
  equipmentChanges,
  equipmentProfile,
  logChanges,
  logProfile,
  ownRecord,
  unitChanges,
  unitMarkedBy,
  unitProfile,
  writableOf,
} from './equipmentRecords.js';

export const equipmentTypeDefs = `
type EquipmentProfile { id: ID!, name: String!, description: String, type: String, quantity: Int!, isGrouped: Boolean!, images: [String!]! }
type EquipmentUnitProfile {
  id: ID!, label: String, status: String!, condition: String!, isAvailable: Boolean!, location: String,
  serialNumber: String, image: String, parent: ID
}
type MaintenanceLogProfile { id: ID!, issue: String!, status: String!, dateReported: String, resolutionNote: String }
type EquipmentDetailSchool { id: ID!, name: String }
type EquipmentDetailUnit {
  id: ID!, label: String, condition: String, status: String, isAvailable: Boolean, location: String, assignedTo: JSON,
  serialNumber: String, manufacturer: String, model: String, purchaseDate: String, purchasePrice: Float,
  warrantyExpiry: String, lastUsed: String, image: String,
  "Newest first."
  maintenanceLogs: [MaintenanceLogProfile!]!
}
type EquipmentDetail {
  id: ID!, name: String, description: String, type: String, quantity: Int, isGrouped: Boolean, images: [String!]!,
  createdAt: String, updatedAt: String, _deleted: Boolean, deletedAt: String, school: EquipmentDetailSchool,
  units: [EquipmentDetailUnit!]!
}
"The school is taken from the sign-in; a school named here is not used."
input CreateEquipmentInput { school: ID, name: String!, description: String, type: String, quantity: Int, isGrouped: Boolean, images: [String!] }
"Only the fields sent change."
input UpdateEquipmentInput { id: ID!, name: String, description: String, type: String, quantity: Int, isGrouped: Boolean, images: [String!] }
input CreateEquipmentUnitInput {
  "Not used: the school is the sign-in's."
  school: ID,
  parent: ID!, label: String!, serialNumber: String, location: String, image: String, status: String,
  condition: String, isAvailable: Boolean
}
input UpdateEquipmentUnitInput {
  id: ID!, label: String, status: String, condition: String, location: String, serialNumber: String, image: String,
  isAvailable: Boolean
}
input MaintenanceLogRefInput { id: ID!, model: String! }
"Who reported it is the caller."
input CreateMaintenanceLogInput {
  ref: MaintenanceLogRefInput!, issue: String!, status: String, resolutionNote: String, dateReported: String
}
"Only the fields sent change; who reported it stays as it was."
input UpdateMaintenanceLogInput {
  id: ID!, ref: MaintenanceLogRefInput, issue: String, status: String, resolutionNote: String, dateReported: String
}
type DeleteMaintenanceLogResult { success: Boolean!, message: String, id: ID }
type DeleteEquipmentUnitResult { success: Boolean!, message: String, id: ID }
type DeleteEquipmentResult { id: ID!, success: Boolean!, message: String }
extend type Query {
  equipment(id: ID!): EquipmentDetail!
  "The signed-in school's equipment, by name."
  schoolEquipment: [EquipmentProfile!]!
}
extend type Mutation {
  createEquipment(input: CreateEquipmentInput!): EquipmentProfile!
  updateEquipment(input: UpdateEquipmentInput!): EquipmentProfile!
  createEquipmentUnit(input: CreateEquipmentUnitInput!): EquipmentUnitProfile!
  updateEquipmentUnit(input: UpdateEquipmentUnitInput!): EquipmentUnitProfile!
  deleteEquipmentUnit(id: ID!): DeleteEquipmentUnitResult!
  "Removes the item and every unit of it."
  deleteEquipment(id: ID!): DeleteEquipmentResult!
  createMaintenanceLog(input: CreateMaintenanceLogInput!): MaintenanceLogProfile!
  updateMaintenanceLog(input: UpdateMaintenanceLogInput!): MaintenanceLogProfile!
  deleteMaintenanceLog(id: ID!): DeleteMaintenanceLogResult!
}
`;

type Data = Record<string, unknown>;

const administrator = (ctx: Context) => requireIdentity(ctx, ['admin']);
const LABORATORY_KEYS = ['MANAGE_LABORATORY'];
/** Items and units are kept by the administrator and by the staff holding the laboratory desk's key. */
const laboratoryKeeper = (ctx: Context) => requirePermission(ctx, LABORATORY_KEYS);
const MAX_UNITS_LISTED = 300;

function own(ctx: Context, schoolId: string, collection: string, id: string, missing: string): StoredRecord {
  const found = ownRecord(ctx.services.storage, collection, schoolId, id);
  if (!found) throw notFound(missing);
  return found;
}

/** Who reported a log: the signed-in school for its administrator, else the person. */
const reporterOf = (identity: Identity) =>
  identity.role === 'admin'
    ? { id: identity.schoolId, model: 'School' }
    : { id: identity.userId, model: identity.role === 'teacher' ? 'Teacher' : 'NonTeachingStaff' };

const inSchool = (schoolId: string) => ({ schoolId, school: { id: schoolId } });

function createEquipment(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  const { school: _ignored, ...fields } = input;
  const values = checkedChanges(equipmentChanges, fields);
  const saved = saveDocument(ctx.services, {
    collection: EQUIPMENT,
    schoolId,
    data: { quantity: 1, isGrouped: false, images: [], unitIds: [], ...values, ...inSchool(schoolId) },
  });
  return equipmentProfile(saved);
}

function updateEquipment(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  const { id, ...fields } = input;
  const values = checkedChanges(equipmentChanges, fields);
  const stored = own(ctx, schoolId, EQUIPMENT, id, 'Equipment not found.');
  const saved = saveDocument(ctx.services, {
    collection: EQUIPMENT,
    schoolId,
    id: stored.id,
    data: { ...stored.data, ...values },
  });
  return equipmentProfile(saved);
}

function createEquipmentUnit(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  const values = checkedChanges(unitChanges, input);
  const failFor = ctx.services.testControls?.faults.equipmentUnitSaveFailsFor;
  if (failFor && values.label === failFor) throw coded('INTERNAL_SERVER_ERROR', 'The unit could not be saved.');
  own(ctx, schoolId, EQUIPMENT, refId(values.parent) ?? '', 'Equipment not found.');
  const saved = saveDocument(ctx.services, {
    collection: EQUIPMENT_UNITS,
    schoolId,
    data: { status: 'AVAILABLE', condition: 'GOOD', isAvailable: true, ...values, ...inSchool(schoolId) },
  });
  return unitProfile(saved);
}

function updateEquipmentUnit(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  const { id, ...fields } = input;
  const values = checkedChanges(unitChanges, fields);
  const stored = own(ctx, schoolId, EQUIPMENT_UNITS, id, 'Equipment unit not found.');
  const saved = saveDocument(ctx.services, {
    collection: EQUIPMENT_UNITS,
    schoolId,
    id: stored.id,
    data: { ...stored.data, ...values },
  });
  return unitProfile(saved);
}

function deleteEquipmentUnit(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, EQUIPMENT_UNITS, id, 'Equipment unit not found.');
  storage.transaction(() => markDeleted(storage, stored));
  ctx.services.bus.publish({ schoolId, collections: [EQUIPMENT_UNITS] });
  return { success: true, message: 'Unit removed', id: stored.id };
}

function schoolEquipment(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  return ctx.services.storage
    .listLive({ collection: EQUIPMENT, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map(equipmentProfile)
    .sort((a, b) => String(a.name).localeCompare(String(b.name)));
}

function deleteEquipment(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = laboratoryKeeper(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, EQUIPMENT, id, 'Equipment not found.');
  storage.transaction(() => {
    for (const unit of unitsOf(storage, schoolId, stored.id)) markDeleted(storage, unit);
    markDeleted(storage, stored);
  });
  ctx.services.bus.publish({ schoolId, collections: [EQUIPMENT, EQUIPMENT_UNITS] });
  return { id: stored.id, success: true, message: 'Equipment deleted' };
}

/**
 * The units list: a MANAGE_LABORATORY holder reads one item's units (`parent`, at most 300);
 * anyone else gets the plain list query, which decides on its own.
 */
function equipmentUnits(_: unknown, { input }: { input?: unknown }, ctx: Context) {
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

function createMaintenanceLog(_: unknown, { input }: { input: Data }, ctx: Context) {
  const identity = administrator(ctx);
  const { schoolId } = identity;
  const values = checkedChanges(logChanges, input);
  const storage = ctx.services.storage;
  const marked = unitMarkedBy(storage, schoolId, { status: 'PENDING', ...values });
  const saved = saveDocument(ctx.services, {
    collection: MAINTENANCE_LOGS,
    schoolId,
    data: {
      status: 'PENDING',
      dateReported: new Date().toISOString(),
      ...values,
      reportedBy: reporterOf(identity),
      ...inSchool(schoolId),
    },
  });
  if (marked)
    saveDocument(ctx.services, { collection: EQUIPMENT_UNITS, schoolId, id: marked.unit.id, data: marked.data });
  return logProfile(saved);
}

function updateMaintenanceLog(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { id, ...fields } = input;
  const values = checkedChanges(logChanges, fields);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, MAINTENANCE_LOGS, id, 'Maintenance log not found.');
  const data = { ...stored.data, ...values };
  // As a pushed edit does: a log reopened on a unit puts the unit under maintenance again.
  const marked = unitMarkedBy(storage, schoolId, data);
  const saved = saveDocument(ctx.services, { collection: MAINTENANCE_LOGS, schoolId, id: stored.id, data });
  if (marked)
    saveDocument(ctx.services, { collection: EQUIPMENT_UNITS, schoolId, id: marked.unit.id, data: marked.data });
  return logProfile(saved);
}

function deleteMaintenanceLog(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, MAINTENANCE_LOGS, id, 'Maintenance log not found.');
  storage.transaction(() => markDeleted(storage, stored));
  ctx.services.bus.publish({ schoolId, collections: [MAINTENANCE_LOGS] });
  return { success: true, message: 'Maintenance log deleted', id: stored.id };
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
const unitsOf = (storage: Storage, schoolId: string, equipmentId: string) =>
  live(storage, EQUIPMENT_UNITS, schoolId, ['$.parent.id', '$.parent', '$.parentId'], equipmentId);

function equipment(_: unknown, { id }: { id: string }, ctx: Context) {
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

/**
 * A push rule that keeps only the administrator's fields of a store, checked as the operations
 * check them, with the school the token's; `finish` may add what the server decides.
 */
function administratorRule(
  label: string,
  writable: readonly string[],
  changes: (input: Data) => Data,
  finish: (change: RuleChange, values: Data) => string | null = () => null,
): PushRule {
  return {
    schoolFromToken: true,
    validate: (change) => {
      const { identity, operation, data, stored, record } = change;
      if (identity.role !== 'admin') return `Only the administrator keeps ${label}.`;
      if (operation === 'delete') return null;
      let values: Data;
      try {
        values = changes(writableOf(data, writable));
      } catch (err) {
        if (err instanceof RangeError) return err.message;
        throw err;
      }
      const kept: Data = stored ? { ...stored.data } : {};
      for (const field of Object.keys(record)) delete record[field];
      Object.assign(record, kept, values, inSchool(identity.schoolId));
      return finish(change, values);
    },
  };
}

const equipmentPushRule = administratorRule('equipment', EQUIPMENT_WRITABLE, equipmentChanges, ({ record }) => {
  if (typeof record.name !== 'string' || !record.name.trim()) return 'Equipment name is required.';
  record.quantity ??= 1;
  record.isGrouped ??= false;
  return null;
});

const unitPushRule = administratorRule(
  'equipment units',
  UNIT_WRITABLE,
  unitChanges,
  ({ record, storage, identity }) => {
    if (!ownRecord(storage, EQUIPMENT, identity.schoolId, refId(record.parent))) return 'Equipment not found.';
    record.status ??= 'AVAILABLE';
    record.condition ??= 'GOOD';
    record.isAvailable ??= record.status === 'AVAILABLE';
    return null;
  },
);

/** A pushed log is reported by the token's holder; an open one about a unit marks the unit too. */
const logPushRule = administratorRule(
  'maintenance logs',
  LOG_WRITABLE,
  logChanges,
  ({ record, stored, storage, identity }) => {
    if (!record.ref) return 'Choose what the issue is about.';
    if (typeof record.issue !== 'string' || !record.issue) return 'Describe the issue.';
    record.status ??= 'PENDING';
    record.dateReported ??= new Date().toISOString();
    record.reportedBy = stored?.data.reportedBy ?? reporterOf(identity);
    const marked = unitMarkedBy(storage, identity.schoolId, record);
    if (marked) storage.saveDocument(EQUIPMENT_UNITS, marked.unit.id, identity.schoolId, marked.data);
    return null;
  },
);

const assignmentPushRule = administratorRule('equipment loans', ASSIGNMENT_WRITABLE, (input) => input);

/** Equipment, units and maintenance logs of the assets area. */
export const equipmentModule = {
  typeDefs: equipmentTypeDefs,
  Query: { equipment, schoolEquipment, equipmentUnits },
  Mutation: {
    deleteEquipment,
    createEquipment,
    updateEquipment,
    createEquipmentUnit,
    updateEquipmentUnit,
    deleteEquipmentUnit,
    createMaintenanceLog,
    updateMaintenanceLog,
    deleteMaintenanceLog,
  },
  pushRules: {
    equipment: equipmentPushRule,
    equipment_units: unitPushRule,
    maintenance_logs: logPushRule,
    equipment_assignments: assignmentPushRule,
  },
};
