/**
 * For the section loaders' bridge tests: records written through `DB` as sync writes them (made by
 * the record factories), a school of their own per case, and a section's tiles and tables read back.
 */
import { beforeAll } from 'vitest';
import { DB } from '@/core/data/DB';
import {
  analyticsDbOf,
  buildAnalyticsContext,
  type AnalyticsContext,
  type AnalyticsSection,
} from '@/core/data/analytics/schoolAnalytics';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import type { SqlValue } from '@/core/data/sqlBridge';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { rawConnection } from '@/core/data/testing/rawConnection';
import { recordOf } from '@/core/data/testing/records';

/** Fields a write insists on that the factories leave to the caller. */
const REQUIRED: Record<string, DataRecord> = {
  terms: { sessionId: 'session' },
  teachers: { role: 'teacher' },
  non_teaching_staff: { roleCategory: 'SUPPORT' },
};

/** Opens the administrator's database over the loopback host's bridge for the file's tests; answers the bridge, for cases that open databases of their own. */
export function useSectionDatabase() {
  const bridge = useBridgeDatabase();
  beforeAll(async () => {
    await bridge.openUnlocked(DB, 'admin');
  });
  return bridge;
}

/** A school of a case's own, whose records no other case sees. */
export function newSchool() {
  const schoolId = randomServerId();
  return {
    schoolId,
    /** Writes records of `store` as a pull would (clean, nothing queued); answers them with their ids. */
    async put(store: string, ...records: DataRecord[]) {
      const made = records.map((r) => recordOf(store, { schoolId, ...REQUIRED[store], ...r }));
      await DB.bulkPutAtomic(store, made, false);
      return made;
    },
    /** The context of a loader for the chosen session or term. */
    context(choice: { sessionId?: string; termId?: string } = {}): Promise<AnalyticsContext> {
      return buildAnalyticsContext({ schoolId, ...choice, db: analyticsDbOf(DB) });
    },
  };
}

/** Writes a column as it may arrive from an older copy or a bad sync: past the record mapping. */
export async function setRaw(table: string, id: string, column: string, value: SqlValue) {
  await rawConnection(DB).execute(`UPDATE ${table} SET ${column} = ? WHERE id = ?`, [value, id]);
}

/** `n` copies of a record, each with a fresh id. */
export const times = (n: number, record: DataRecord): DataRecord[] => Array.from({ length: n }, () => ({ ...record }));

export function tileOf(section: AnalyticsSection, label: string) {
  const found = section.tiles.find((t) => t.label === label);
  if (!found) throw new Error(`No tile "${label}" in ${section.key}`);
  return found;
}

/** Tile label → value, for whole-section comparisons. */
export const tileValues = (section: AnalyticsSection) =>
  Object.fromEntries(section.tiles.map((t) => [t.label, t.value]));

export const bestOf = (section: AnalyticsSection, label: string) => section.bests?.find((b) => b?.label === label);

export const chartOf = (section: AnalyticsSection, title: string) => section.charts?.find((c) => c?.title === title);

export const rowsOf = (section: AnalyticsSection, key: string) => section.details[key]?.rows ?? [];
