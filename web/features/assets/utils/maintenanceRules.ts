/**
 * The maintenance page's rules: what each log is about (name, link, type), the counts and filters
 * of the list, and the log dialog's starting values, checks and the date it sends.
 */
import { adminLinks } from '@/core/app/routes/roleLinks';

export const MAINTENANCE_STATUSES = [
  ['PENDING', 'Pending'],
  ['IN_PROGRESS', 'In progress'],
  ['RESOLVED', 'Resolved'],
] as const;

export type MaintenanceStatus = (typeof MAINTENANCE_STATUSES)[number][0];

export const STATUS_TONES: Record<MaintenanceStatus, 'warn' | 'teal' | 'ok'> = {
  PENDING: 'warn',
  IN_PROGRESS: 'teal',
  RESOLVED: 'ok',
};

/** The kinds of item a new log may be about, in the order offered, with their labels. */
export const MAINTENANCE_ITEM_TYPES = [
  ['Facility', 'Facility'],
  ['EquipmentUnit', 'Equipment'],
  ['Transportation', 'Vehicle'],
  ['Room', 'Hostel room'],
] as const;

export type ItemType = (typeof MAINTENANCE_ITEM_TYPES)[number][0];

const TYPE_LABELS: Record<string, string> = {
  ...Object.fromEntries(MAINTENANCE_ITEM_TYPES),
  // A log from the server may be about a whole equipment item.
  Equipment: 'Equipment',
};

export const typeLabel = (model: string | null | undefined) => TYPE_LABELS[model ?? ''] ?? 'Asset';

export const statusLabel = (status: string | null | undefined) =>
  MAINTENANCE_STATUSES.find(([value]) => value === (status || 'PENDING'))?.[1] ?? 'Pending';

type Named = { id: string; name?: string | null };

export interface AssetLists {
  facilities: readonly Named[];
  equipment: readonly Named[];
  units: ReadonlyArray<{ id: string; label?: string | null; serialNumber?: string | null; parentId?: string | null }>;
  vehicles: ReadonlyArray<{ id: string; name?: string | null; registrationNumber?: string | null }>;
  rooms: ReadonlyArray<{ id: string; roomNumber?: string | null; ward?: { id?: string; name?: string | null } | null }>;
}

export interface ItemEntry {
  id: string;
  name: string;
  link: string | null;
}

const key = (model: string, id: string) => `${model}:${id}`;
const joined = (parts: ReadonlyArray<string | null | undefined>) => parts.filter(Boolean).join(' · ');

/** Every item a log may name, by its kind, each with its name and page. */
export function itemEntries(lists: AssetLists): Record<ItemType | 'Equipment', ItemEntry[]> {
  const equipmentById = new Map(lists.equipment.map((item) => [item.id, item]));
  return {
    Facility: lists.facilities.map((f) => ({
      id: f.id,
      name: f.name || 'Unnamed facility',
      link: adminLinks.facility(f.id),
    })),
    Equipment: lists.equipment.map((e) => ({
      id: e.id,
      name: e.name || 'Equipment',
      link: adminLinks.equipment(e.id),
    })),
    EquipmentUnit: lists.units.map((u) => {
      const parent = u.parentId ? equipmentById.get(u.parentId) : undefined;
      const unit = u.label || u.serialNumber || 'Unit';
      return {
        id: u.id,
        name: parent ? `${parent.name || 'Equipment'} · ${unit}` : unit,
        link: parent ? adminLinks.equipment(parent.id) : null,
      };
    }),
    Transportation: lists.vehicles.map((v) => ({
      id: v.id,
      name: joined([v.name, v.registrationNumber]) || 'Vehicle',
      link: adminLinks.vehicle(v.id),
    })),
    Room: lists.rooms.map((r) => ({
      id: r.id,
      name: joined([r.ward?.name, r.roomNumber ? `Room ${r.roomNumber}` : null]),
      link: adminLinks.assetHostel(),
    })),
  };
}

/** One map from kind and id to the item, for the list's look-ups. */
export function itemDirectory(entries: Record<string, ItemEntry[]>): Map<string, ItemEntry> {
  const directory = new Map<string, ItemEntry>();
  for (const [model, list] of Object.entries(entries))
    for (const entry of list) directory.set(key(model, entry.id), entry);
  return directory;
}

/** The dialog's choices for each kind a new log may be about, by name. */
export function itemOptions(entries: Record<string, ItemEntry[]>): Record<ItemType, ItemEntry[]> {
  const sorted = (list: ItemEntry[] = []) => [...list].sort((a, b) => a.name.localeCompare(b.name));
  return {
    Facility: sorted(entries.Facility),
    EquipmentUnit: sorted(entries.EquipmentUnit),
    Transportation: sorted(entries.Transportation),
    Room: sorted(entries.Room),
  };
}

export interface MaintenanceLog {
  id: string;
  ref?: { id?: unknown; model?: string | null } | null;
  itemType?: string | null;
  itemId?: string | null;
  issue?: string | null;
  status?: string | null;
  dateReported?: string | null;
  resolutionNote?: string | null;
}

/** What a log is about: its reference (whose id may itself be an object with an id), else its columns. */
export function logItem(log: MaintenanceLog): { model: string; id: string } {
  const ref = log.ref;
  if (ref && ref.model && ref.id) {
    const id = typeof ref.id === 'object' ? (ref.id as { id?: unknown }).id : ref.id;
    if (id) return { model: ref.model, id: String(id) };
  }
  return { model: log.itemType ?? '', id: log.itemId ?? '' };
}

export interface MaintenanceRow {
  log: MaintenanceLog;
  model: string;
  itemId: string;
  itemName: string;
  link: string | null;
  typeLabel: string;
  status: MaintenanceStatus;
}

export function maintenanceRows(logs: readonly MaintenanceLog[], directory: Map<string, ItemEntry>): MaintenanceRow[] {
  return logs.map((log) => {
    const { model, id } = logItem(log);
    const entry = directory.get(key(model, id));
    return {
      log,
      model,
      itemId: id,
      itemName: entry?.name ?? 'Removed item',
      link: entry?.link ?? null,
      typeLabel: typeLabel(model),
      status: (MAINTENANCE_STATUSES.some(([s]) => s === log.status) ? log.status : 'PENDING') as MaintenanceStatus,
    };
  });
}

export type StatusFilter = 'ALL' | MaintenanceStatus;

export function maintenanceCounts(rows: readonly MaintenanceRow[]): Record<StatusFilter, number> {
  const counts: Record<StatusFilter, number> = { ALL: rows.length, PENDING: 0, IN_PROGRESS: 0, RESOLVED: 0 };
  for (const row of rows) counts[row.status] += 1;
  return counts;
}

export interface MaintenanceFilters {
  status: StatusFilter;
  /** A type label, or "" for all types. */
  type: string;
  search: string;
}

/** The rows that pass all three filters. */
export function filterRows(rows: readonly MaintenanceRow[], filters: MaintenanceFilters): MaintenanceRow[] {
  const needle = filters.search.trim().toLowerCase();
  return rows.filter(
    (row) =>
      (filters.status === 'ALL' || row.status === filters.status) &&
      (!filters.type || row.typeLabel === filters.type) &&
      (!needle ||
        [row.itemName, row.log.issue, row.log.resolutionNote].some((text) =>
          String(text ?? '')
            .toLowerCase()
            .includes(needle),
        )),
  );
}

/** "Reported 04 Mar 2026", or "Reported on an unknown date". */
export function reportedText(date: string | null | undefined): string {
  const at = date ? new Date(date) : null;
  if (!at || Number.isNaN(at.getTime())) return 'Reported on an unknown date';
  return `Reported ${at.toLocaleDateString('en-GB', { day: '2-digit', month: 'short', year: 'numeric' })}`;
}

/** This computer's calendar date, YYYY-MM-DD. */
export function localDateKey(at: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}`;
}

export interface LogDialogValues {
  type: ItemType;
  itemId: string;
  issue: string;
  status: MaintenanceStatus;
  date: string;
  note: string;
}

/** The dialog's starting values: a blank new log on a facility today, or the log being edited. */
export function logDialogStart(log: MaintenanceLog | null, now: Date): LogDialogValues {
  if (!log) return { type: 'Facility', itemId: '', issue: '', status: 'PENDING', date: localDateKey(now), note: '' };
  const { model, id } = logItem(log);
  const type = (model === 'Equipment' ? 'EquipmentUnit' : model) as ItemType;
  return {
    type: MAINTENANCE_ITEM_TYPES.some(([t]) => t === type) ? type : 'Facility',
    itemId: id,
    issue: log.issue ?? '',
    status: (log.status || 'PENDING') as MaintenanceStatus,
    date: (log.dateReported ?? '').slice(0, 10),
    note: log.resolutionNote ?? '',
  };
}

/** The first thing to put right before the log can be saved, or null. */
export function logDialogProblem(values: LogDialogValues): string | null {
  if (!values.itemId) return 'Choose what the issue is about.';
  if (!values.issue.trim()) return 'Describe the issue.';
  return null;
}

/**
 * The date reported to send: none when blank or unchanged; the moment of saving for today;
 * else that day at 00:00 UTC.
 */
export function sentDateReported(date: string, startDate: string, now: Date): string | undefined {
  if (!date || date === startDate) return undefined;
  if (date === localDateKey(now)) return now.toISOString();
  return `${date}T00:00:00.000Z`;
}

/** What a save changes of a log. */
export function logChanges(values: LogDialogValues) {
  return {
    ref: { id: values.itemId, model: values.type },
    issue: values.issue.trim(),
    status: values.status,
    resolutionNote: values.note.trim(),
  };
}
