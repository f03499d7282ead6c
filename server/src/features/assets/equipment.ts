/**
 * The assets area's equipment: items and their units, the detail page with each unit's maintenance
 * logs, and maintenance logs reported on units. All for the administrator alone; the school, and
 * who reported a log, always come from the token.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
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
type DeleteEquipmentUnitResult { success: Boolean!, message: String, id: ID }
extend type Query {
  equipment(id: ID!): EquipmentDetail!
}
extend type Mutation {
  createEquipment(input: CreateEquipmentInput!): EquipmentProfile!
  updateEquipment(input: UpdateEquipmentInput!): EquipmentProfile!
  createEquipmentUnit(input: CreateEquipmentUnitInput!): EquipmentUnitProfile!
  updateEquipmentUnit(input: UpdateEquipmentUnitInput!): EquipmentUnitProfile!
  deleteEquipmentUnit(id: ID!): DeleteEquipmentUnitResult!
  createMaintenanceLog(input: CreateMaintenanceLogInput!): MaintenanceLogProfile!
}
`;

type Data = Record<string, unknown>;

const administrator = (ctx: Context) => requireIdentity(ctx, ['admin']);

/** `changes(input)`, a refusal of the user's input told as it is. */
function checked(changes: (input: Data) => Data, input: Data): Data {
  try {
    return changes(input);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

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
  const { schoolId } = administrator(ctx);
  const { school: _ignored, ...fields } = input;
  const values = checked(equipmentChanges, fields);
  const saved = saveDocument(ctx.services, {
    collection: EQUIPMENT,
    schoolId,
    data: { quantity: 1, isGrouped: false, images: [], unitIds: [], ...values, ...inSchool(schoolId) },
  });
  return equipmentProfile(saved);
}

function updateEquipment(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { id, ...fields } = input;
  const values = checked(equipmentChanges, fields);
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
  const { schoolId } = administrator(ctx);
  const values = checked(unitChanges, input);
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
  const { schoolId } = administrator(ctx);
  const { id, ...fields } = input;
  const values = checked(unitChanges, fields);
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

function createMaintenanceLog(_: unknown, { input }: { input: Data }, ctx: Context) {
  const identity = administrator(ctx);
  const { schoolId } = identity;
  const values = checked(logChanges, input);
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

function equipment(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, EQUIPMENT, id, 'Equipment not found.');
  const school = ownRecord(storage, 'schools', schoolId, schoolId);
  const units = live(storage, EQUIPMENT_UNITS, schoolId, ['$.parent.id', '$.parent', '$.parentId'], stored.id);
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
  Query: { equipment },
  Mutation: {
    createEquipment,
    updateEquipment,
    createEquipmentUnit,
    updateEquipmentUnit,
    deleteEquipmentUnit,
    createMaintenanceLog,
  },
  pushRules: {
    equipment: equipmentPushRule,
    equipment_units: unitPushRule,
    maintenance_logs: logPushRule,
    equipment_assignments: assignmentPushRule,
  },
};
