/**
 * The push of equipment, units, maintenance logs and loans: the administrator's fields only, checked
 * as the operations check them.
 */
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { refId } from '../../sync/projection.js';
import { inSchool, reporterOf, type Data } from './equipmentAccess.js';
import {
  ASSIGNMENT_WRITABLE,
  EQUIPMENT,
  EQUIPMENT_UNITS,
  EQUIPMENT_WRITABLE,
  LOG_WRITABLE,
  UNIT_WRITABLE,
  equipmentChanges,
  logChanges,
  ownRecord,
  unitChanges,
  unitMarkedBy,
  writableOf,
} from './equipmentRecords.js';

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

export const equipmentPushRule = administratorRule('equipment', EQUIPMENT_WRITABLE, equipmentChanges, ({ record }) => {
  if (typeof record.name !== 'string' || !record.name.trim()) return 'Equipment name is required.';
  record.quantity ??= 1;
  record.isGrouped ??= false;
  return null;
});

export const unitPushRule = administratorRule(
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
export const logPushRule = administratorRule(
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

export const assignmentPushRule = administratorRule('equipment loans', ASSIGNMENT_WRITABLE, (input) => input);
