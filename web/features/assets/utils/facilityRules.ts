/**
 * The rules of the facility screens, kept apart from the screens so each can be checked alone: the
 * list's badge, count and search, the values a form sends, and the facility the detail page shows
 * from the local copy and the server's.
 */
export const FACILITY_STATUSES = [
  'AVAILABLE',
  'IN_USE',
  'UNDER_MAINTENANCE',
  'UNAVAILABLE',
  'CLOSE',
  'OPERATIONAL',
] as const;

export type FacilityStatus = (typeof FACILITY_STATUSES)[number];

export type FacilityRecord = Record<string, unknown> & { id: string };

const present = (value: unknown) => value !== null && value !== undefined;
const isOn = (value: unknown) => value === true || Number(value) > 0;

/** The card's availability badge: only an operational, bookable facility reads "Available". */
export function availabilityBadge(facility: Record<string, unknown>): { text: string; active: boolean } {
  const operational = facility.status === 'OPERATIONAL';
  if (operational && isOn(facility.isAvailable)) return { text: 'Available', active: true };
  return { text: operational ? 'Unavailable' : String(facility.status ?? ''), active: false };
}

export const facilityCountText = (count: number) => `${count} ${count === 1 ? 'facility' : 'facilities'}`;

/** The loaded facilities whose name holds the search text, any case; all of them without one. */
export function filterByName<T extends Record<string, unknown>>(items: readonly T[], search: string): T[] {
  const wanted = search.trim().toLowerCase();
  if (!wanted) return [...items];
  return items.filter((item) =>
    String(item.name ?? '')
      .toLowerCase()
      .includes(wanted),
  );
}

/** Whether the record holds a change the sync engine has not sent yet. */
export const isPendingSync = (record: Record<string, unknown>) =>
  record.syncStatus === 'pending' || isOn(record.isDirty);

/** A status change: the facility counts as bookable only while available or operational. */
export const statusChange = (status: string) => ({
  status,
  isAvailable: status === 'AVAILABLE' || status === 'OPERATIONAL',
});

/** The list with the trimmed feature added; blank text and a feature already there change nothing. */
export function addFeature(features: readonly string[], text: string): string[] {
  const feature = text.trim();
  if (!feature || features.includes(feature)) return [...features];
  return [...features, feature];
}

export const CAPACITY_ERROR = 'Capacity must be a whole number, 0 or more.';

/** A typed capacity: blank is no capacity (nothing sent), anything else a whole number of 0 or more. */
export function parseCapacity(text: string): { value?: number; error?: string } {
  const trimmed = text.trim();
  if (!trimmed) return {};
  const value = Number(trimmed);
  if (!Number.isInteger(value) || value < 0) return { error: CAPACITY_ERROR };
  return { value };
}

/** The fields with empty texts and absent values left out. */
function withoutEmpty(fields: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(fields).filter(([, value]) => present(value) && !(typeof value === 'string' && !value.trim())),
  );
}

export interface FacilityForm {
  name: string;
  type: string;
  capacity: string;
  location: string;
  group: string;
  status: string;
  shared: boolean;
  description: string;
}

export const EMPTY_FACILITY_FORM: FacilityForm = {
  name: '',
  type: '',
  capacity: '',
  location: '',
  group: '',
  status: 'AVAILABLE',
  shared: false,
  description: '',
};

/** The form's profile fields as sent: name trimmed, capacity a number or left out, empty texts left out. */
export function profileFields(form: Omit<FacilityForm, 'status'> & { status?: string }): Record<string, unknown> {
  return withoutEmpty({
    name: form.name.trim(),
    description: form.description,
    type: form.type,
    capacity: parseCapacity(form.capacity).value,
    location: form.location,
    group: form.group,
    status: form.status,
    shared: form.shared,
  });
}

/** The input of a new facility from the full page. */
export function newFacilityInput(
  form: FacilityForm,
  schoolId: string | undefined,
  features: readonly string[],
  images: readonly string[],
): Record<string, unknown> {
  return {
    ...withoutEmpty({ school: schoolId }),
    ...profileFields(form),
    isAvailable: true,
    ...(features.length ? { features: [...features] } : {}),
    ...(images.length ? { images: [...images] } : {}),
  };
}

export interface QuickForm {
  name: string;
  type: string;
  category: string;
  capacity: string;
  location: string;
  description: string;
  available: boolean;
}

/** The record the quick-create dialog writes into the local store. */
export function quickFacilityRecord(form: QuickForm, id: string, now: Date): FacilityRecord {
  return {
    id,
    name: form.name.trim(),
    type: form.type,
    category: form.category,
    capacity: parseCapacity(form.capacity).value ?? null,
    location: form.location,
    description: form.description,
    isAvailable: form.available ? 1 : 0,
    status: 'OPERATIONAL',
    shared: 0,
    updatedAt: now.toISOString(),
  };
}

/** A local id for a facility: a random UUID, or where the web view has none a time-and-random one. */
export function newFacilityId(): string {
  const crypto = globalThis.crypto as Crypto | undefined;
  if (typeof crypto?.randomUUID === 'function') return crypto.randomUUID();
  return `fac_${Date.now()}_${Math.random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}

const PROFILE_KEYS = [
  'id',
  'name',
  'description',
  'type',
  'capacity',
  'location',
  'group',
  'status',
  'isAvailable',
  'shared',
  'features',
  'images',
] as const;

/** The listed fields of a server answer, as the local store keeps them; nothing without an id. */
export function storedProfile(answer: unknown, keys: readonly string[]): FacilityRecord | null {
  const record = answer as Record<string, unknown> | null | undefined;
  if (!record || !record.id) return null;
  const kept: Record<string, unknown> = {};
  for (const key of keys) if (key in record) kept[key] = record[key];
  return kept as FacilityRecord;
}

/** The server's facility as the local store keeps it; nothing without an id. */
export const storedFacility = (answer: unknown) => storedProfile(answer, PROFILE_KEYS);

const MERGED_FIELDS = [
  'id',
  'name',
  'description',
  'type',
  'capacity',
  'location',
  'isAvailable',
  'status',
  'shared',
  'updatedAt',
] as const;

const LIST_FIELDS = ['images', 'features', 'facilityAvailability', 'fixedBookings'] as const;

type Row = Record<string, unknown>;
const listOr = (...lists: unknown[]) => (lists.find((list) => Array.isArray(list)) as unknown[] | undefined) ?? [];

export interface MergedFacility extends Row {
  id: string;
  images: string[];
  features: string[];
  facilityAvailability: Row[];
  fixedBookings: Row[];
  bookings: Row[];
  bookingCount: number;
  maintenanceLogs: Row[];
  openMaintenanceCount: number;
  deleted: boolean;
}

/**
 * The facility the detail page shows: each field the server's when it has one, else the local
 * copy's; the counts of the local view win where it has them, its maintenance history is its own.
 */
export function mergeFacility(local: Row | null, server: Row | null): MergedFacility | null {
  if (!local && !server) return null;
  const l = local ?? {};
  const s = server ?? {};
  const merged: Row = {};
  for (const field of MERGED_FIELDS) merged[field] = present(s[field]) ? s[field] : l[field];
  merged.group = present(s.group) ? s.group : (l.groupName ?? l.group);
  for (const field of LIST_FIELDS) merged[field] = listOr(s[field], l[field]);
  const bookings = listOr(s.bookings, l.upcomingBookings) as Row[];
  merged.bookings = bookings;
  merged.bookingCount = present(l.bookingCount)
    ? Number(l.bookingCount)
    : Array.isArray(s.bookings)
      ? s.bookings.length
      : 0;
  merged.maintenanceLogs = listOr(l.maintenanceLogs);
  merged.openMaintenanceCount = present(l.openMaintenanceCount) ? Number(l.openMaintenanceCount) : 0;
  merged.deleted = isOn(present(s._deleted) ? s._deleted : present(l._deleted) ? l._deleted : false);
  merged.school = present(s.school) ? s.school : l.school;
  return merged as MergedFacility;
}

export type ChipTone = 'green' | 'teal' | 'amber' | 'red' | 'default';

/** The tone of a status chip on the detail page. */
export function statusTone(status: unknown): ChipTone {
  switch (status) {
    case 'AVAILABLE':
    case 'OPERATIONAL':
      return 'green';
    case 'IN_USE':
      return 'teal';
    case 'UNDER_MAINTENANCE':
      return 'amber';
    case 'UNAVAILABLE':
    case 'CLOSE':
      return 'red';
    default:
      return 'default';
  }
}

/** The carousel's position after a step, held at its ends. */
export const stepWithin = (index: number, step: number, count: number) =>
  Math.min(Math.max(index + step, 0), Math.max(count - 1, 0));
