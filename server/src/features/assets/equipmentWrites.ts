/** Changes to equipment items, their units and the maintenance logs reported on them. */
import type { Context } from '../../graphql/context.js';
import { checkedChanges, coded } from '../../graphql/errors.js';
import { markDeleted } from '../../sync/records.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { administrator, inSchool, laboratoryKeeper, own, reporterOf, type Data } from './equipmentAccess.js';
import { unitsOf } from './equipmentReads.js';
import {
  EQUIPMENT,
  EQUIPMENT_UNITS,
  MAINTENANCE_LOGS,
  equipmentChanges,
  equipmentProfile,
  logChanges,
  logProfile,
  unitChanges,
  unitMarkedBy,
  unitProfile,
} from './equipmentRecords.js';

export function createEquipment(_: unknown, { input }: { input: Data }, ctx: Context) {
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

export function updateEquipment(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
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

export function createEquipmentUnit(_: unknown, { input }: { input: Data }, ctx: Context) {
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

export function updateEquipmentUnit(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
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

export function deleteEquipmentUnit(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, EQUIPMENT_UNITS, id, 'Equipment unit not found.');
  storage.transaction(() => markDeleted(storage, stored));
  ctx.services.bus.publish({ schoolId, collections: [EQUIPMENT_UNITS] });
  return { success: true, message: 'Unit removed', id: stored.id };
}

export function deleteEquipment(_: unknown, { id }: { id: string }, ctx: Context) {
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

export function createMaintenanceLog(_: unknown, { input }: { input: Data }, ctx: Context) {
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

export function updateMaintenanceLog(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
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

export function deleteMaintenanceLog(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const stored = own(ctx, schoolId, MAINTENANCE_LOGS, id, 'Maintenance log not found.');
  storage.transaction(() => markDeleted(storage, stored));
  ctx.services.bus.publish({ schoolId, collections: [MAINTENANCE_LOGS] });
  return { success: true, message: 'Maintenance log deleted', id: stored.id };
}
