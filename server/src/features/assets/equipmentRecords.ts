/**
 * Equipment, its units and the maintenance logs reported on them, as the administrator writes them
 * by operation or by push: which fields are theirs, how each is kept, and the one rule across
 * records (an open log on a unit puts the unit under maintenance).
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';

export const EQUIPMENT = 'equipment';
export const EQUIPMENT_UNITS = 'equipment_units';
export const MAINTENANCE_LOGS = 'maintenance_logs';

export const UNIT_STATUSES = ['AVAILABLE', 'IN_USE', 'UNDER_MAINTENANCE'] as const;
export const UNIT_CONDITIONS = ['EXCELLENT', 'GOOD', 'FAIR', 'POOR'] as const;
export const MAINTENANCE_STATUSES = ['PENDING', 'IN_PROGRESS', 'RESOLVED'] as const;
export const MAINTENANCE_MODELS = ['Facility', 'EquipmentUnit', 'Equipment', 'Transportation', 'Room'] as const;

/** What the administrator sets of each record; the school (and a log's reporter) is the token's. */
export const EQUIPMENT_WRITABLE = ['name', 'description', 'type', 'quantity', 'isGrouped', 'images', 'unitIds'];
export const UNIT_WRITABLE = [
  'parent',
  'label',
  'serialNumber',
  'location',
  'image',
  'status',
  'condition',
  'isAvailable',
];
export const LOG_WRITABLE = ['ref', 'issue', 'status', 'dateReported', 'resolutionNote'];
export const ASSIGNMENT_WRITABLE = ['equipment', 'equipmentId', 'assignedTo', 'quantity', 'dateAssigned', 'notes'];

type Data = Record<string, unknown>;

const has = (input: Data, field: string) => Object.hasOwn(input, field) && input[field] !== undefined;
const trimmedOrNull = (value: unknown) => (value == null ? null : String(value).trim() || null);
const isOn = (value: unknown) => value === true || value === 1;

/** Trimmed texts of a list, each once, in first-seen order. */
function textList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.map((item) => (typeof item === 'string' ? item.trim() : '')).filter(Boolean))];
}

function oneOf(value: unknown, allowed: readonly string[], what: string): string {
  if (!allowed.includes(String(value))) throw new RangeError(`Unknown ${what} "${String(value).slice(0, 40)}".`);
  return String(value);
}

/** Only the writable fields of `input`, for a push that may carry anything. */
export const writableOf = (input: Data, fields: readonly string[]): Data =>
  Object.fromEntries(Object.entries(input).filter(([field]) => fields.includes(field)));

/**
 * The equipment fields present in `input`, in the shape the store keeps; fields not sent stay out.
 * Throws a RangeError with the user's message on a value that cannot be kept.
 */
export function equipmentChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'name')) {
    const name = typeof input.name === 'string' ? input.name.trim() : '';
    if (!name) throw new RangeError('Equipment name is required.');
    out.name = name;
  }
  for (const field of ['description', 'type']) if (has(input, field)) out[field] = trimmedOrNull(input[field]);
  if (has(input, 'quantity')) {
    const quantity = input.quantity;
    if (typeof quantity !== 'number' || !Number.isInteger(quantity) || quantity < 0)
      throw new RangeError('Quantity must be a whole number, 0 or more.');
    out.quantity = quantity;
  }
  if (has(input, 'isGrouped')) out.isGrouped = isOn(input.isGrouped);
  if (has(input, 'images')) out.images = textList(input.images);
  if (has(input, 'unitIds')) out.unitIds = textList(input.unitIds);
  return out;
}

/** The unit fields present in `input`, as `equipmentChanges` does for equipment. */
export function unitChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'parent')) {
    const parent = refId(input.parent);
    if (!parent) throw new RangeError('A unit needs the equipment it belongs to.');
    out.parent = { id: parent };
  }
  if (has(input, 'label')) {
    const label = typeof input.label === 'string' ? input.label.trim() : '';
    if (!label) throw new RangeError('Unit label is required.');
    out.label = label;
  }
  for (const field of ['serialNumber', 'location', 'image'])
    if (has(input, field)) out[field] = trimmedOrNull(input[field]);
  if (has(input, 'status')) out.status = oneOf(input.status, UNIT_STATUSES, 'unit status');
  if (has(input, 'condition')) out.condition = oneOf(input.condition, UNIT_CONDITIONS, 'unit condition');
  if (has(input, 'isAvailable')) out.isAvailable = isOn(input.isAvailable);
  return out;
}

/** The log fields present in `input`, as `equipmentChanges` does for equipment. */
export function logChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'ref')) {
    const ref = (input.ref ?? {}) as Data;
    const id = refId(ref.id) ?? refId(ref);
    if (!id) throw new RangeError('Choose what the issue is about.');
    const model = oneOf(ref.model, MAINTENANCE_MODELS, 'item type');
    out.ref = { id, model };
    out.itemId = id;
    out.itemType = model;
  }
  if (has(input, 'issue')) {
    const issue = typeof input.issue === 'string' ? input.issue.trim() : '';
    if (!issue) throw new RangeError('Describe the issue.');
    out.issue = issue;
  }
  if (has(input, 'status')) out.status = oneOf(input.status, MAINTENANCE_STATUSES, 'maintenance status');
  if (has(input, 'resolutionNote')) out.resolutionNote = trimmedOrNull(input.resolutionNote);
  if (has(input, 'dateReported')) {
    const at = Date.parse(String(input.dateReported));
    if (Number.isNaN(at)) throw new RangeError('The date reported is not a valid date.');
    out.dateReported = new Date(at).toISOString();
  }
  return out;
}

/** A live record of the school in a collection, or null. */
export function ownRecord(storage: Storage, collection: string, schoolId: string, id: string | null) {
  const found = id ? storage.getRecord(collection, id) : null;
  return found && !found.deleted && found.schoolId === schoolId ? found : null;
}

/**
 * The unit an open log is about, with the data it is to be stored with under maintenance; null when
 * the log is resolved, about something else, or about a unit the school does not have.
 */
export function unitMarkedBy(storage: Storage, schoolId: string, log: Data): { unit: StoredRecord; data: Data } | null {
  const ref = (log.ref ?? {}) as Data;
  if (ref.model !== 'EquipmentUnit' || (log.status ?? 'PENDING') === 'RESOLVED') return null;
  const unit = ownRecord(storage, EQUIPMENT_UNITS, schoolId, refId(ref.id));
  if (!unit) return null;
  return { unit, data: { ...unit.data, status: 'UNDER_MAINTENANCE', isAvailable: false } };
}

/** The equipment as its mutations answer it. */
export function equipmentProfile(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    name: d.name,
    description: d.description ?? null,
    type: d.type ?? null,
    quantity: typeof d.quantity === 'number' ? d.quantity : 1,
    isGrouped: d.isGrouped === true,
    images: textList(d.images),
  };
}

/** The unit as its mutations answer it. */
export function unitProfile(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    label: d.label ?? null,
    status: d.status ?? 'AVAILABLE',
    condition: d.condition ?? 'GOOD',
    isAvailable: d.isAvailable !== false,
    location: d.location ?? null,
    serialNumber: d.serialNumber ?? null,
    image: d.image ?? null,
    parent: refId(d.parent),
  };
}

/** The log as `createMaintenanceLog` answers it. */
export function logProfile(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    issue: d.issue,
    status: d.status ?? 'PENDING',
    dateReported: d.dateReported ?? null,
    resolutionNote: d.resolutionNote ?? null,
  };
}
