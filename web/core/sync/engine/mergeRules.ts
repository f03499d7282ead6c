/** How a pulled record is weighed against the local one, and what a pulled record must carry. */
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { byStore, storeDefinition } from '@/core/data/stores/storeDefinitions';

export type MergeStrategy = 'VERSION_AWARE' | 'LAST_WRITE_WINS';

export const mergeStrategyOf = (store: string): MergeStrategy => storeDefinition(store)?.merge ?? 'LAST_WRITE_WINS';

const isDirty = (record: DataRecord) => record.isDirty === true || Number(record.isDirty) === 1;

const versionOf = (record: DataRecord) => {
  const version = Number(record.version ?? 0);
  return Number.isFinite(version) ? version : 0;
};

/** A record's time as milliseconds; NaN when it has none that reads. */
export const timeOf = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? Date.parse(String(value)) : NaN;

export function shouldAcceptServerItem({
  local,
  serverItem,
  mergeStrategy,
}: {
  local: DataRecord | null | undefined;
  serverItem: DataRecord;
  mergeStrategy: MergeStrategy;
}): boolean {
  if (!local) return true;
  const dirty = isDirty(local);
  // Versioned documents are edited in place; a local draft is never overwritten by a pull.
  if (mergeStrategy === 'VERSION_AWARE' && dirty) return false;
  const localVersion = versionOf(local);
  const serverVersion = versionOf(serverItem);
  if (localVersion !== serverVersion) return serverVersion > localVersion;
  if (!dirty) return true;
  const serverTime = timeOf(serverItem.updatedAt);
  const localTime = timeOf(local.updatedAt);
  // An unreadable time never wins: the local edit stays.
  if (Number.isNaN(serverTime)) return false;
  if (Number.isNaN(localTime)) return true;
  return serverTime > localTime;
}

// ---------------------------------------------------------------------------------------------
// Records a screen stored itself right after an online save: a pull during the next 8 s must not
// put an older copy over them.

export const RECENTLY_SAVED_MS = 8_000;

const recentlySaved = new Map<string, { at: number; updatedAt: string }>();

export function markRecentlySaved(store: string, id: string, updatedAt: string = new Date().toISOString()): void {
  recentlySaved.set(`${store}:${id}`, { at: Date.now(), updatedAt });
}

export function isRecentlySaved(store: string, id: string, serverUpdatedAt: unknown): boolean {
  const key = `${store}:${id}`;
  const entry = recentlySaved.get(key);
  if (!entry) return false;
  if (Date.now() - entry.at > RECENTLY_SAVED_MS) {
    recentlySaved.delete(key);
    return false;
  }
  const pulled = timeOf(serverUpdatedAt);
  const saved = timeOf(entry.updatedAt);
  return !(pulled > saved);
}

/** Forgets every recently-saved mark (tests). */
export function clearRecentlySaved(): void {
  recentlySaved.clear();
}

// ---------------------------------------------------------------------------------------------
// Required fields

export const PULL_REQUIRED_FIELDS: Readonly<Record<string, readonly string[]>> = byStore((d) => d.pullRequired);

const present = (value: unknown) => value !== null && value !== undefined;

/** A reference may come as `classSectionId` or as `classSection` (a plain id or an object with an id). */
function hasField(item: DataRecord, field: string): boolean {
  if (present(item[field])) return true;
  if (field === 'id' || !field.endsWith('Id') || field.length <= 2) return false;
  const base = field.charAt(0).toLowerCase() + field.slice(1, -2);
  const reference = item[base];
  if (!present(reference)) return false;
  if (typeof reference !== 'object') return true;
  const object = reference as Record<string, unknown>;
  return present(object.id) || present(object._id);
}

export function missingRequiredFields(store: string, item: DataRecord): string[] {
  return (storeDefinition(store)?.pullRequired ?? ['id']).filter((field) => !hasField(item, field));
}
