import { beforeAll, describe, expect, it } from 'vitest';
import { EXPECTED_DATA_TABLES } from './schema/tables.fixture';
import { VIEW_STEPS } from './schema/views';
import type { SqlHandle } from './sqlBridge';
import { STORE_MAP, TEACHER_SCOPED_STORES, tableNameOrSelf, tableOfStore, UnknownStoreError } from './storeMap';
import { useBridgeDatabase } from './testing/bridgeDatabase';
import { openedHandle } from './testing/rawConnection';

describe('store lookup', () => {
  const tablesWithoutStore = new Set(['class_attendance']);

  it.each(Object.keys(EXPECTED_DATA_TABLES).filter((t) => !tablesWithoutStore.has(t)))(
    'the table %s is the store of the same name',
    (table) => {
      expect(tableOfStore(table)).toBe(table);
      expect(STORE_MAP.get(table)?.[1]).toBe('id');
    },
  );

  it('maps "school" and "schools" to the same table', () => {
    expect(tableOfStore('school')).toBe('schools');
    expect(tableOfStore('schools')).toBe('schools');
  });

  it.each(['student_risk_scores', 'student_risk_summary'])('keys %s by student', (store) => {
    expect(STORE_MAP.get(store)).toEqual([store, 'student_id']);
  });

  it.each([
    '_meta',
    'sync_log',
    'class_attendance',
    'class_attendance_summary',
    'grade_records_internal',
    'constructor',
    '',
  ])('has no store %j', (name) => {
    expect(() => tableOfStore(name)).toThrow(new UnknownStoreError(name));
    expect(tableNameOrSelf(name)).toBe(name);
  });

  it("re-pulls a teacher's scoped stores in a fixed order, the students first", () => {
    expect(TEACHER_SCOPED_STORES).toEqual([
      'students',
      'attendance',
      'grade_records',
      'terminal_reports',
      'mid_term_reports',
      'weekly_reports',
      'daily_reports',
      'assignments',
      'timetables',
      'disciplinary_records',
    ]);
  });

  it('names the unknown store in its error', () => {
    expect(() => tableOfStore('studnets')).toThrow('Unknown store: "studnets". Add its store definition.');
  });
});

describe('store targets in an opened database', () => {
  const bridge = useBridgeDatabase();
  let handle: SqlHandle;
  let objects: Map<string, string>;

  beforeAll(async () => {
    handle = await openedHandle(bridge.newDatabase(), { dbName: bridge.freshName() });
    const rows = await handle.select<{ name: string; type: string }>(
      "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')",
    );
    objects = new Map(rows.map((r) => [r.name, r.type]));
  });

  const entries = [...STORE_MAP.entries()];

  it.each(entries.filter(([, [target]]) => EXPECTED_DATA_TABLES[target]))(
    '%s reads and writes a table',
    (_store, [target]) => {
      expect(objects.get(target)).toBe('table');
    },
  );

  it.skipIf(VIEW_STEPS.size === 0).each(entries.filter(([, [target]]) => !EXPECTED_DATA_TABLES[target]))(
    '%s reads a view',
    (_store, [target]) => {
      expect(objects.get(target)).toBe('view');
    },
  );

  it.skipIf(VIEW_STEPS.size === 0)('refuses writes to a view store without touching its tables', async () => {
    expect(objects.get('staff')).toBe('view');
    await expect(handle.execute("INSERT INTO staff (id) VALUES ('x')")).rejects.toThrow(
      /cannot modify staff because it is a view/,
    );
    expect(await handle.select('SELECT id FROM teachers UNION ALL SELECT id FROM non_teaching_staff')).toEqual([]);
  });
});
