/**
 * The rules of the equipment screens, kept apart from the screens so each can be checked alone: the
 * list's pages, badges and count, the values the forms send, the units a new item starts with, the
 * item the detail page shows from the local copy and the server's, and the unit lines' texts.
 */
import { isPendingSync, storedProfile } from './facilityRules';

export const UNIT_STATUSES = ['AVAILABLE', 'IN_USE', 'UNDER_MAINTENANCE'] as const;
export const UNIT_CONDITIONS = ['EXCELLENT', 'GOOD', 'FAIR', 'POOR'] as const;

/** The staff desk's unit badges. */
export const DESK_UNIT_TONES: Readonly<Record<string, 'ok' | 'warn' | 'bad'>> = {
  AVAILABLE: 'ok',
  IN_USE: 'warn',
  UNDER_MAINTENANCE: 'bad',
};

export type EquipmentRecord = Record<string, unknown> & { id: string };
type Row = Record<string, unknown>;

/** Records shown per page of the list; one more is asked for to learn whether another page exists. */
export const EQUIPMENT_PAGE_SIZE = 15;

const present = (value: unknown) => value !== null && value !== undefined;
const isOn = (value: unknown) => value === true || Number(value) > 0;

/**
 * One page of the list from the rows read for it (up to one more than a page): the records shown,
 * each with its sync mark, and whether more exist.
 */
export function equipmentPage(rows: readonly Row[]): { items: EquipmentRecord[]; hasMore: boolean } {
  const items = rows
    .slice(0, EQUIPMENT_PAGE_SIZE)
    .filter((row): row is EquipmentRecord => Boolean(row?.id))
    .map((row) => (present(row.syncStatus) ? row : { ...row, syncStatus: isOn(row.isDirty) ? 'pending' : 'synced' }));
  return { items, hasMore: rows.length > EQUIPMENT_PAGE_SIZE };
}

export const equipmentCountText = (count: number) => `${count} ${count === 1 ? 'item' : 'items'}`;

/** The card's quantity badge: active while there is some, else "Out of stock". */
export function quantityBadge(item: Row): { text: string; active: boolean } {
  const quantity = Number(item.quantity ?? 0);
  return quantity > 0 ? { text: `Qty: ${quantity}`, active: true } : { text: 'Out of stock', active: false };
}

export { isPendingSync };

const EQUIPMENT_KEYS = ['id', 'name', 'description', 'type', 'quantity', 'isGrouped', 'images'];
const UNIT_KEYS = ['id', 'label', 'status', 'condition', 'isAvailable', 'location', 'serialNumber', 'image'];

/** The server's equipment as the local store keeps it; nothing without an id. */
export const storedEquipment = (answer: unknown) => storedProfile(answer, EQUIPMENT_KEYS);

/** The server's unit as the local store keeps it, with what the answer leaves out added; nothing without an id. */
export function storedUnit(answer: unknown, added: Row = {}): Row | null {
  const unit = storedProfile(answer, UNIT_KEYS);
  return unit ? { ...unit, ...added } : null;
}

export const QUANTITY_ERROR = 'Quantity must be a whole number, 0 or more.';

/** A typed quantity: blank gives `blank`, anything else a whole number of 0 or more. */
export function parseQuantity(text: string, blank: number): { value: number; error?: string } {
  const trimmed = text.trim();
  if (!trimmed) return { value: blank };
  const value = Number(trimmed);
  if (!Number.isInteger(value) || value < 0) return { value: blank, error: QUANTITY_ERROR };
  return { value };
}

/**
 * A local id: "local_" and a random UUID, or where the web view has none the prefix, the time and a
 * random part. The "local_" mark is what holds back a push naming the record until it has reached
 * the server itself.
 */
export function newLocalId(prefix: string): string {
  const crypto = globalThis.crypto as Crypto | undefined;
  if (typeof crypto?.randomUUID === 'function') return `local_${crypto.randomUUID()}`;
  return `local_${prefix}_${Date.now()}_${Math.random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}

export interface QuickEquipmentForm {
  name: string;
  type: string;
  quantity: string;
  description: string;
  isGrouped: boolean;
}

/** The record the quick-create dialog writes into the local store. */
export function quickEquipmentRecord(form: QuickEquipmentForm, id: string, now: Date): EquipmentRecord {
  const at = now.toISOString();
  return {
    id,
    name: form.name.trim(),
    type: form.type,
    description: form.description,
    quantity: parseQuantity(form.quantity, 0).value,
    isGrouped: form.isGrouped ? 1 : 0,
    unitIds: [],
    createdAt: at,
    updatedAt: at,
  };
}

export interface EquipmentForm {
  name: string;
  type: string;
  quantity: string;
  isGrouped: boolean;
  description: string;
}

export const EMPTY_EQUIPMENT_FORM: EquipmentForm = {
  name: '',
  type: '',
  quantity: '1',
  isGrouped: false,
  description: '',
};

/** The fields with empty texts and absent values left out. */
function withoutEmpty(fields: Row): Row {
  return Object.fromEntries(
    Object.entries(fields).filter(([, value]) => present(value) && !(typeof value === 'string' && !value.trim())),
  );
}

/** The input of a new item from the full page: quantity 1 when blank, images only when there are some. */
export function newEquipmentInput(form: EquipmentForm, schoolId: string | undefined, images: readonly string[]): Row {
  return {
    ...withoutEmpty({ school: schoolId, name: form.name.trim(), description: form.description, type: form.type }),
    quantity: parseQuantity(form.quantity, 1).value,
    isGrouped: form.isGrouped,
    ...(images.length ? { images: [...images] } : {}),
  };
}

/** The editor's profile changes: the name as typed, quantity left out when blank, empty texts left out. */
export function profileChanges(form: EquipmentForm): Row {
  return withoutEmpty({
    name: form.name,
    description: form.description,
    type: form.type,
    quantity: form.quantity.trim() ? parseQuantity(form.quantity, 0).value : undefined,
    isGrouped: form.isGrouped,
  });
}

export interface UnitRow {
  key: string;
  label: string;
  serialNumber: string;
}

/** The units a new item starts with: rows without a label (a serial number alone included) are skipped. */
export function initialUnits(rows: readonly UnitRow[], parent: string): Array<Row & { label: string }> {
  return rows
    .filter((row) => row.label.trim())
    .map((row) => ({
      parent,
      label: row.label.trim(),
      ...withoutEmpty({ serialNumber: row.serialNumber.trim() }),
      status: 'AVAILABLE',
      isAvailable: true,
    }));
}

/** A unit's availability follows its status: only an AVAILABLE unit can be handed out. */
export const isAvailableFor = (status: string) => status === 'AVAILABLE';

export interface UnitForm {
  label: string;
  status: string;
  condition: string;
  location: string;
  serialNumber: string;
  image: string;
}

/** The changes a unit's edit form sends: each text left out when empty, so a cleared one stays stored. */
export function unitChanges(form: Omit<UnitForm, 'label'>): Row {
  return {
    ...withoutEmpty({
      status: form.status,
      condition: form.condition,
      location: form.location,
      serialNumber: form.serialNumber,
      image: form.image,
    }),
    isAvailable: isAvailableFor(form.status),
  };
}

/** A unit added in the editor. */
export function newUnit(form: Pick<UnitForm, 'label' | 'serialNumber' | 'location' | 'image'>, parent: string): Row {
  return {
    parent,
    label: form.label.trim(),
    ...withoutEmpty({ serialNumber: form.serialNumber, location: form.location, image: form.image }),
    status: 'AVAILABLE',
    isAvailable: true,
  };
}

/** What a reported issue makes of its unit, online and offline alike. */
export const underMaintenance = (unitId: string) => ({ id: unitId, status: 'UNDER_MAINTENANCE', isAvailable: false });

/** The log of an issue reported offline, as the local store keeps it. */
export function offlineIssueLog(unitId: string, issue: string, school: string | undefined, id: string, now: Date): Row {
  return {
    id,
    ...withoutEmpty({ school }),
    ref: { id: unitId, model: 'EquipmentUnit' },
    issue,
    status: 'PENDING',
    dateReported: now.toISOString(),
  };
}

export const usedText = (count: unknown) => {
  const n = Number(count ?? 0) || 0;
  return `Used ${n} ${n === 1 ? 'time' : 'times'}`;
};

export const openIssuesText = (count: number) => `${count} open maintenance ${count === 1 ? 'issue' : 'issues'}`;

const MERGED_FIELDS = ['id', 'name', 'description', 'type', 'quantity', 'isGrouped', 'updatedAt'] as const;

export interface MergedEquipment extends Row {
  id: string;
  images: string[];
  units: Row[];
  totalUnits: number;
  availableUnits: number | null;
  inUseUnits: number | null;
  underMaintenanceUnits: number | null;
}

const listOf = (value: unknown): Row[] | null => (Array.isArray(value) && value.length ? (value as Row[]) : null);

/**
 * The item the detail page shows: each field the server's when it has one, else the local copy's;
 * the units and figures of the local view when it has units, else counted from the server's units.
 */
export function mergeEquipment(local: Row | null, server: Row | null): MergedEquipment | null {
  if (!local && !server) return null;
  const l = local ?? {};
  const s = server ?? {};
  const merged: Row = {};
  for (const field of MERGED_FIELDS) merged[field] = present(s[field]) ? s[field] : l[field];
  merged.images = (Array.isArray(s.images) ? s.images : Array.isArray(l.images) ? l.images : []).map(String);
  merged.school = present(s.school) ? s.school : l.school;
  const serverUnits = Array.isArray(s.units) ? (s.units as Row[]) : null;
  merged.units = listOf(l.units) ?? serverUnits ?? [];
  const figure = (localValue: unknown, count: (units: Row[]) => number) =>
    present(localValue) ? Number(localValue) : serverUnits ? count(serverUnits) : null;
  merged.totalUnits = figure(l.totalUnits, (units) => units.length) ?? 0;
  merged.availableUnits = figure(l.availableUnits, (units) => units.filter((u) => isOn(u.isAvailable)).length);
  merged.inUseUnits = figure(l.inUseUnits, (units) => units.filter((u) => u.status === 'IN_USE').length);
  merged.underMaintenanceUnits = figure(
    l.underMaintenanceUnits,
    (units) => units.filter((u) => u.status === 'UNDER_MAINTENANCE').length,
  );
  return merged as MergedEquipment;
}

export type UnitTone = 'green' | 'teal' | 'amber' | 'default';

export function unitStatusTone(status: unknown): UnitTone {
  if (status === 'AVAILABLE') return 'green';
  if (status === 'IN_USE') return 'teal';
  if (status === 'UNDER_MAINTENANCE') return 'amber';
  return 'default';
}
