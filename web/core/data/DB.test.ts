import { afterEach, describe, expect, it, vi } from 'vitest';
import { DB_NOT_INITIALISED_MESSAGE, type LocalDatabase } from './DB';
import { InvalidDatabaseNameError } from './databaseName';
import { ONE_TIME_MIGRATIONS, runOneTimeMigrations } from './schema/oneTimeFixes';
import { runSchemaScript } from './schema/runSchemaScript';
import { CREATE_META, CREATE_SYNC_LOG } from './schema/tables/service';
import { CREATE_TERMINAL_REPORTS_FIRST_FORM } from './schema/tables/grades';
import { loadDatabase, type SqlHandle } from './sqlBridge';
import { UnknownStoreError } from './storeMap';
import { useBridgeDatabase } from './testing/bridgeDatabase';
import { EXPECTED_DATA_TABLES } from './schema/tables.fixture';
import { openedHandle } from './testing/rawConnection';
import { catalogue, metaKeys } from './testing/schemaCatalogue';

const bridge = useBridgeDatabase();

afterEach(() => {
  vi.restoreAllMocks();
});

/** Console output of the page's data layer while `work` runs. */
async function consoleDuring(work: () => Promise<unknown>): Promise<unknown[][]> {
  const calls: unknown[][] = [];
  for (const level of ['info', 'warn', 'error'] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
      calls.push([level, ...args]);
    });
  }
  await work();
  vi.restoreAllMocks();
  return calls;
}

/** An open database of the given role, and its name. */
async function openFresh(role: 'admin' | 'teacher' | 'non-teaching-staff' = 'admin') {
  const db = bridge.newDatabase();
  const dbName = bridge.freshName(role);
  const handle = await openedHandle(db, { dbName });
  return { db, dbName, handle };
}

describe('opening', () => {
  it('shares one run between simultaneous opens of one name, and opens again afterwards', async () => {
    let loads = 0;
    let metaCreations = 0;
    const db = bridge.newDatabase({
      load: async (connection) => {
        loads++;
        const handle = await loadDatabase(connection);
        return {
          ...handle,
          execute: (query, values) => {
            if (query.startsWith('CREATE TABLE IF NOT EXISTS _meta')) metaCreations++;
            return handle.execute(query, values);
          },
          batch: (statements) => {
            metaCreations += statements.filter((s) => s.query.startsWith('CREATE TABLE IF NOT EXISTS _meta')).length;
            return handle.batch(statements);
          },
        };
      },
    });
    const dbName = bridge.freshName();
    const first = db.init({ dbName });
    const second = db.init({ dbName });
    expect(second).toBe(first);
    expect(await second).toBe(await first);
    expect([loads, metaCreations]).toEqual([1, 1]);

    // The script has not changed since it ran through: the next open skips it.
    await db.init({ dbName });
    expect([loads, metaCreations]).toEqual([2, 1]);
  });

  it('runs the schema script again only when it changed or did not run through', async () => {
    const dbName = bridge.freshName();
    const scriptRuns = async (script: string) => {
      let creates = 0;
      const db = bridge.newDatabase({
        script,
        load: async (connection) => {
          const handle = await loadDatabase(connection);
          return {
            ...handle,
            execute: (query, values) => {
              // The script's own statements; the one-time fixes after it create things of their own.
              if (/^CREATE TABLE IF NOT EXISTS (_meta|sync_log|added_later)\b/.test(query)) creates++;
              return handle.execute(query, values);
            },
            batch: (statements) => {
              for (const { query } of statements)
                if (/^CREATE TABLE IF NOT EXISTS (_meta|sync_log|added_later)\b/.test(query)) creates++;
              return handle.batch(statements);
            },
          };
        },
      });
      const handle = await openedHandle(db, { dbName });
      return { creates, handle };
    };
    const base = `${CREATE_META}\n${CREATE_SYNC_LOG}`;
    expect((await scriptRuns(base)).creates).toBeGreaterThan(0);
    expect((await scriptRuns(base)).creates).toBe(0);
    const grown = await scriptRuns(`${base}\nCREATE TABLE IF NOT EXISTS added_later (x TEXT);`);
    expect(grown.creates).toBeGreaterThan(0);
    expect(await grown.handle.select("SELECT name FROM sqlite_master WHERE name = 'added_later'")).toHaveLength(1);

    const failing = `${base}\nINSERT INTO nowhere VALUES (1);`;
    await consoleDuring(async () => {
      expect((await scriptRuns(failing)).creates).toBeGreaterThan(0);
      expect((await scriptRuns(failing)).creates).toBeGreaterThan(0);
    });
  });

  it('logs nothing on a first or a later open', async () => {
    const db = bridge.newDatabase();
    const dbName = bridge.freshName();
    expect(await consoleDuring(() => db.init({ dbName }))).toEqual([]);
    expect(await consoleDuring(() => db.init({ dbName }))).toEqual([]);
    expect(await consoleDuring(() => bridge.newDatabase().init({ dbName }))).toEqual([]);
  });

  it('leaves the same tables, columns, indexes, views and triggers after every open', async () => {
    const { db, dbName, handle } = await openFresh();
    const before = await catalogue(handle);
    await db.init({ dbName });
    expect(await catalogue(handle)).toEqual(before);
  });

  it.each(['admin', 'teacher', 'non-teaching-staff'] as const)(
    'records every one-time fix and the schema version for a %s database',
    async (role) => {
      const { handle } = await openFresh(role);
      const markers = (await metaKeys(handle)).filter((k) => k.startsWith('onetime_migration:'));
      expect(markers.sort()).toEqual(ONE_TIME_MIGRATIONS.map((m) => `onetime_migration:${m.key}`).sort());
      const [version] = await handle.select("SELECT value FROM _meta WHERE key = 'schema_version'");
      expect(version).toEqual({ value: '1' });
    },
  );

  it('logs a failing statement with its diagnostic and runs the rest', async () => {
    const db = bridge.newDatabase({ script: `${CREATE_META}\nINSERT INTO nowhere VALUES (1);\n${CREATE_SYNC_LOG}` });
    let handle: SqlHandle | undefined;
    const output = await consoleDuring(async () => {
      handle = await openedHandle(db, { dbName: bridge.freshName() });
    });
    const initFailures = output.filter((call) => call[1] === '[DB] init statement failed:');
    expect(initFailures).toEqual([
      ['warn', '[DB] init statement failed:', 'no such table: nowhere (code 1)', '\nINSERT INTO nowhere VALUES (1)'],
    ]);
    const tables = await handle!.select("SELECT name FROM sqlite_master WHERE name = 'sync_log'");
    expect(tables).toHaveLength(1);
  });

  it('refuses a malformed name before touching the bridge and keeps the open handle', async () => {
    const { db, handle } = await openFresh();
    for (const dbName of ['mirevald-admin-1234', '../mirevald', `mirevald-admin-${'a'.repeat(24)}; DROP`, '']) {
      await expect(db.init({ dbName })).rejects.toBeInstanceOf(InvalidDatabaseNameError);
    }
    expect(db._getDb()).toBe(handle);
  });

  it('puts changes left "syncing" back in the queue', async () => {
    const { db, dbName, handle } = await openFresh();
    for (const [id, status] of [
      ['c1', 'syncing'],
      ['c2', 'syncing'],
      ['c3', 'failed'],
    ]) {
      await handle.execute(
        "INSERT INTO sync_log (id, store_name, record_id, operation, status, created_at) VALUES (?, 'students', 'r', 'update', ?, ?)",
        [id, status, new Date().toISOString()],
      );
    }
    const output = await consoleDuring(() => db.init({ dbName }));
    expect(output).toEqual([['info', '[DB] resetStuckSyncing: 2 interrupted change(s) back in the queue']]);
    const rows = await handle.select('SELECT id, status FROM sync_log ORDER BY id');
    expect(rows).toEqual([
      { id: 'c1', status: 'pending' },
      { id: 'c2', status: 'pending' },
      { id: 'c3', status: 'failed' },
    ]);
  });
});

describe('before an open and after closing', () => {
  const operations: [string, (db: LocalDatabase) => Promise<unknown>][] = [
    ['getMeta', (db) => db.getMeta('salt')],
    ['setMeta', (db) => db.setMeta('a', 'b')],
    ['getMetaPrefix', (db) => db.getMetaPrefix('lastSync_')],
    ['resetSyncCursors', (db) => db.resetSyncCursors(['students'])],
    ['checkpoint', (db) => db.checkpoint()],
    ['wipeAll', (db) => db.wipeAll()],
    ['baseTablesOf', (db) => db.baseTablesOf('students')],
    ['resetStuckSyncing', (db) => db.resetStuckSyncing()],
  ];

  it.each(operations)('%s fails with the not-initialised error', async (_name, operation) => {
    const db = bridge.newDatabase();
    await expect(operation(db)).rejects.toThrow(DB_NOT_INITIALISED_MESSAGE);
    expect(db._getDb()).toBeNull();
  });

  it('answers quietly where the sync engine asks before an open', async () => {
    const db = bridge.newDatabase();
    expect(db.isOpen()).toBe(false);
    expect(await db.getMetaQuietly('lastSync_students')).toBeNull();
    expect(await db.columnsOf('students')).toEqual(new Set());
    await expect(db.setMetaQuietly('lastSync_students', 'c1')).rejects.toThrow(DB_NOT_INITIALISED_MESSAGE);
  });

  it('close forgets the handle; the same name opens again', async () => {
    const { db, dbName } = await openFresh();
    await db.setMeta('kept', 'yes');
    expect(db.isOpen()).toBe(true);
    await db.close();
    expect(db._getDb()).toBeNull();
    expect(db.isOpen()).toBe(false);
    await expect(db.getMeta('kept')).rejects.toThrow(DB_NOT_INITIALISED_MESSAGE);
    await db.close(); // closing twice does nothing

    await db.init({ dbName });
    expect(await db.getMeta('kept')).toBe('yes');
  });
});

describe('_meta helpers', () => {
  it('stores values as text, deletes on null and reads a missing key as null', async () => {
    const { db } = await openFresh();
    await db.setMeta('lastOnlineCheck', '2024-05-01T10:00:00.000Z');
    await db.setMeta('kek_version', 2);
    await db.setMeta('flags', { a: 1 });
    expect(await db.getMeta('lastOnlineCheck')).toBe('2024-05-01T10:00:00.000Z');
    expect(await db.getMeta('kek_version')).toBe('2');
    expect(await db.getMeta('flags')).toBe('{"a":1}');
    await db.setMeta('kek_version', null);
    await db.setMeta('flags', undefined);
    expect(await db.getMeta('kek_version')).toBeNull();
    expect(await db.getMeta('flags')).toBeNull();
    expect(await db.getMeta('never-written')).toBeNull();
  });

  it('reads keys by prefix, taking "_" literally', async () => {
    const { db } = await openFresh();
    await db.setMeta('lastSync_students', 'c1');
    await db.setMeta('lastSync_class_sections', 'c2');
    await db.setMeta('lastSyncXstudents', 'not a cursor');
    expect(await db.getMetaPrefix('lastSync_')).toEqual({ students: 'c1', class_sections: 'c2' });
  });

  it('deletes the pull cursors of the given stores only', async () => {
    const { db } = await openFresh();
    await db.setMeta('lastSync_students', 'c1');
    await db.setMeta('lastSync_events', 'c2');
    await db.resetSyncCursors(['students', 'classes']);
    expect(await db.getMetaPrefix('lastSync_')).toEqual({ events: 'c2' });
  });
});

describe('bookkeeping the sync engine does', () => {
  it('reads and writes _meta without restarting the idle period', async () => {
    const onHandleTaken = vi.fn();
    const db = bridge.newDatabase({ onHandleTaken });
    await db.init({ dbName: bridge.freshName() });
    await db.setMeta('lastSync_events', 'c0');
    onHandleTaken.mockClear();

    await db.setMetaQuietly('lastSync_students', 'c1');
    expect(await db.getMetaQuietly('lastSync_students')).toBe('c1');
    await db.setMetaQuietly('lastSync_students', null);
    expect(await db.getMetaQuietly('lastSync_students')).toBeNull();
    expect(await db.getMetaQuietly('lastSync_events')).toBe('c0');
    expect(onHandleTaken).not.toHaveBeenCalled();
  });

  it("reads every table's columns in one query per open database, the borrowed table's for the school", async () => {
    const selects: string[] = [];
    const db = bridge.newDatabase({
      load: async (connection) => {
        const handle = await loadDatabase(connection);
        return {
          ...handle,
          select: (query, values) => {
            if (query.includes('pragma_table_info')) selects.push(values?.length ? String(values[0]) : 'all');
            return handle.select(query, values);
          },
        };
      },
    });
    const dbName = bridge.freshName();
    await db.init({ dbName });
    selects.length = 0;
    const columns = await db.columnsOf('school');
    expect(columns.has('email')).toBe(true);
    expect(columns.has('enc_payload')).toBe(true);
    expect(await db.columnsOf('schools')).toEqual(columns);
    expect(await db.columnsOf('students')).toContain('first_name');
    expect(selects).toEqual(['all']);

    // A wipe drops the tables: what was read of them is forgotten.
    await db.wipeAll();
    expect(await db.columnsOf('schools')).toEqual(new Set());
    await db.init({ dbName });
    expect(await db.columnsOf('schools')).toEqual(columns);
    expect(() => db.columnsOf('no_such_store')).toThrow(UnknownStoreError);
  });
});

describe('narrow views', () => {
  it('each holds only its own methods, bound to the database', async () => {
    const { db } = await openFresh();
    await db.records.put('subjects', { id: 's1', name: 'Physics' });
    expect(await db.records.get('subjects', 's1')).toMatchObject({ name: 'Physics' });
    expect(await db.queue.hasPendingChanges()).toBe(false);
    await db.meta.setMeta('k', 'v');
    expect(await db.meta.getMeta('k')).toBe('v');
    expect(db.session.isLocked()).toBe(db.isLocked());

    for (const view of [db.records, db.queue, db.session, db.meta]) {
      expect(view).not.toHaveProperty('_getDb');
      expect(view).not.toHaveProperty('wipeAll');
      expect(Object.isFrozen(view)).toBe(true);
    }
    expect(db.records).not.toHaveProperty('markSynced');
    expect(db.queue).not.toHaveProperty('put');
    expect(db.session).not.toHaveProperty('getMeta');
    expect(db.meta).not.toHaveProperty('setToken');
    expect(db.records).toBe(db.records);
  });
});

describe('wiping and checkpoints', () => {
  it('waits for an open still building the schema, so no view is built again after the drops', async () => {
    let viewsHeld: () => void = () => {};
    let viewsReached: () => void = () => {};
    const reached = new Promise<void>((resolve) => (viewsReached = resolve));
    const held = new Promise<void>((resolve) => (viewsHeld = resolve));
    const db = bridge.newDatabase({
      script: `${CREATE_META}\n${CREATE_SYNC_LOG}\nCREATE VIEW pending_changes AS SELECT id FROM sync_log;`,
      load: async (connection) => {
        const handle = await loadDatabase(connection);
        return {
          ...handle,
          batch: async (statements) => {
            if (statements.some((s) => s.query.startsWith('CREATE VIEW'))) {
              viewsReached();
              await held;
            }
            return handle.batch(statements);
          },
        };
      },
    });
    const opening = db.init({ dbName: bridge.freshName() });
    await reached;
    const wiping = db.wipeAll();
    viewsHeld();
    await opening;
    await wiping;
    const left = await db._getDb()!.select("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
    expect(left).toEqual([]);
  });

  it('drops everything, and the next open builds the same schema with key version 1', async () => {
    const { db, dbName, handle } = await openFresh();
    const fresh = await catalogue(handle);
    await db.setMeta('kek_version', '3');
    await db.init({ dbName });
    expect(db.keyVersion).toBe(3);
    const open = db._getDb();

    await db.wipeAll();
    expect(db.keyVersion).toBe(1);
    expect(await handle.select("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")).toEqual([]);
    expect(db._getDb()).toBe(open); // the connection stays open

    await db.init({ dbName });
    expect(await catalogue(handle)).toEqual(fresh);
    expect(await db.getMeta('kek_version')).toBeNull();
    expect(db.keyVersion).toBe(1);
  });

  it.each(['DELETE', 'WAL'])('checkpoints a database in %s journal mode', async (mode) => {
    const { db, handle } = await openFresh();
    const [set] = await handle.select(`PRAGMA journal_mode = ${mode}`);
    expect(String(Object.values(set)[0]).toUpperCase()).toBe(mode);
    await db.setMeta('written', 'before the checkpoint');
    await expect(db.checkpoint()).resolves.toBeUndefined();
  });
});

describe('stores and base tables', () => {
  it('resolves store names and refuses unknown ones', async () => {
    const db = bridge.newDatabase();
    expect(db._tableName('school')).toBe('schools');
    expect(db.tableNameOf('school')).toBe('schools');
    expect(db.tableNameOf('no_such_store')).toBe('no_such_store');
    expect(() => db._tableName('no_such_store')).toThrow(new UnknownStoreError('no_such_store'));
    expect(() => db._tableName('no_such_store')).toThrow('Unknown store: "no_such_store". Add its store definition.');
  });

  it('follows views through views down to their tables', async () => {
    const script = `${CREATE_META}\n${CREATE_SYNC_LOG}
      CREATE TABLE IF NOT EXISTS students (id TEXT PRIMARY KEY, class_id TEXT);
      CREATE TABLE IF NOT EXISTS class_sections (id TEXT PRIMARY KEY, class_id TEXT);
      CREATE TABLE IF NOT EXISTS classes (id TEXT PRIMARY KEY, name TEXT);
      CREATE VIEW IF NOT EXISTS students_with_class AS
        SELECT s.id, c.name FROM students s LEFT JOIN class_sections cs ON cs.id = s.class_id
        LEFT JOIN classes c ON c.id = cs.class_id;
      CREATE VIEW IF NOT EXISTS student_full_profile AS SELECT * FROM students_with_class;`;
    const db = bridge.newDatabase({ script });
    // The one-time fixes meet a database without most tables here.
    await consoleDuring(() => db.init({ dbName: bridge.freshName() }));
    expect(await db.baseTablesOf('student_full_profile')).toEqual(new Set(['students', 'class_sections', 'classes']));
    expect(await db.baseTablesOf('students')).toEqual(new Set(['students']));
    expect(await db.baseTablesOf('terms')).toEqual(new Set());
    await expect(db.baseTablesOf('nowhere')).rejects.toBeInstanceOf(UnknownStoreError);
  });
});

describe('one-time fixes', () => {
  it('retries a failing fix at every run, never repeats a finished one, and goes on after a failure', async () => {
    const { db, handle, dbName } = await openFresh();
    const fixes = [
      { key: 'test_failing_fix', sql: 'INSERT INTO nowhere VALUES (1);' },
      { key: 'test_cursor_fix', sql: 'SELECT 1;', storeNames: ['students'] },
    ];
    await db.setMeta('lastSync_students', 'cursor-1');
    const first = await consoleDuring(() => runOneTimeMigrations(handle, dbName, fixes));
    expect(first).toEqual([
      [
        'error',
        '[DB] one-time migration "test_failing_fix" failed, will retry next launch:',
        'no such table: nowhere (code 1)',
      ],
    ]);
    expect(await db.getMeta('onetime_migration:test_failing_fix')).toBeNull();
    expect(await db.getMeta('onetime_migration:test_cursor_fix')).toMatch(/^\d{4}-\d\d-\d\dT/);
    expect(await db.getMeta('lastSync_students')).toBeNull();

    await db.setMeta('lastSync_students', 'cursor-2');
    const second = await consoleDuring(() => runOneTimeMigrations(handle, dbName, fixes));
    expect(second).toHaveLength(1);
    expect(await db.getMeta('lastSync_students')).toBe('cursor-2');
  });

  it('records the fixes that mend old data as done on a database made by the open, without running them', async () => {
    const { handle, dbName } = await openFresh();
    const keys = await metaKeys(handle);
    for (const fix of ONE_TIME_MIGRATIONS) expect(keys).toContain(`onetime_migration:${fix.key}`);

    const fn = vi.fn(async () => undefined);
    const shapes = vi.fn(async () => undefined);
    await runOneTimeMigrations(
      handle,
      dbName,
      [
        { key: 'test_new_file_fix', fn, mendsOldDataOnly: true },
        { key: 'test_shaping_fix', fn: shapes },
      ],
      { newDatabase: true },
    );
    expect(fn).not.toHaveBeenCalled();
    expect(shapes).toHaveBeenCalledTimes(1);
    expect(await metaKeys(handle)).toContain('onetime_migration:test_new_file_fix');
    // The same fix on a database that was there before runs.
    await handle.execute("DELETE FROM _meta WHERE key = 'onetime_migration:test_new_file_fix'");
    await runOneTimeMigrations(handle, dbName, [{ key: 'test_new_file_fix', fn, mendsOldDataOnly: true }]);
    expect(fn).toHaveBeenCalledTimes(1);
  });

  /** Forgets that a fix ran, so the next open runs it again. */
  async function forgetFix(db: LocalDatabase, key: string) {
    await db.setMeta(`onetime_migration:${key}`, null);
  }

  it('rebuilds a terminal_reports table still in its first form, dropping its rows and its cursor', async () => {
    const { db, dbName, handle } = await openFresh();
    await handle.execute('DROP TABLE terminal_reports');
    for (const statement of CREATE_TERMINAL_REPORTS_FIRST_FORM.split(';').filter((s) => s.trim())) {
      await handle.execute(statement);
    }
    await handle.execute("INSERT INTO terminal_reports (id, student_id, term_id) VALUES ('old', 's', 't')");
    await db.setMeta('lastSync_terminal_reports', 'cursor');
    await forgetFix(db, 'terminal_reports_v2_rebuild_lastsync_fix');

    await db.init({ dbName });
    const columns = await handle.select<{ name: string }>('PRAGMA table_info(terminal_reports)');
    expect(columns.map((c) => c.name)).toEqual(
      EXPECTED_DATA_TABLES.terminal_reports.columns.map((c) => c.split(' ')[0]),
    );
    expect(await handle.select('SELECT id FROM terminal_reports')).toEqual([]);
    expect(await db.getMeta('lastSync_terminal_reports')).toBeNull();
  });

  it.each([
    ['admin', ['PENDING']],
    ['teacher', ['DRAFT', 'PENDING']],
  ] as const)('draft questions after the cleanup in a %s database', async (role, statuses) => {
    const { db, dbName, handle } = await openFresh(role);
    await handle.execute("INSERT INTO questions (id, status) VALUES ('q1', 'DRAFT'), ('q2', 'PENDING')");
    await forgetFix(db, 'admin_draft_questions_cleanup_v1');
    await db.init({ dbName });
    const rows = await handle.select<{ status: string }>('SELECT status FROM questions ORDER BY status');
    expect(rows.map((r) => r.status)).toEqual(statuses);
    expect(await db.getMeta('onetime_migration:admin_draft_questions_cleanup_v1')).not.toBeNull();
  });

  it.each([
    ['teacher', { events: 'c3' }],
    ['admin', { students: 'c1', timetables: 'c2', events: 'c3' }],
  ] as const)('teacher-scope cursors after the scope fix in a %s database', async (role, remaining) => {
    const { db, dbName } = await openFresh(role);
    await db.setMeta('lastSync_students', 'c1');
    await db.setMeta('lastSync_timetables', 'c2');
    await db.setMeta('lastSync_events', 'c3');
    await forgetFix(db, 'teacher_scope_resync_v1');
    await db.init({ dbName });
    expect(await db.getMetaPrefix('lastSync_')).toEqual(remaining);
  });

  it('deletes every pull cursor, and only pull cursors, at the all-stores fix', async () => {
    const { db, dbName } = await openFresh();
    await db.setMeta('lastSync_students', 'c1');
    await db.setMeta('lastSyncXother', 'kept');
    await db.setMeta('lastSuccess_students', 'kept');
    await forgetFix(db, 'all_stores_resync_v1');
    await db.init({ dbName });
    expect(await db.getMeta('lastSync_students')).toBeNull();
    expect(await db.getMeta('lastSyncXother')).toBe('kept');
    expect(await db.getMeta('lastSuccess_students')).toBe('kept');
  });

  it("turns 'true' and 'false' in INTEGER columns into 1 and 0, and nothing else", async () => {
    const { db, dbName, handle } = await openFresh();
    await handle.execute(
      `INSERT INTO students (id, student_id, first_name, last_name, is_active, has_seen_exam_guide, transportation_system, status)
       VALUES ('s1', 'N1', 'A', 'B', 'true', 'false', 'yes', 'true')`,
    );
    await forgetFix(db, 'boolean_text_backfill_v1');
    await db.init({ dbName });
    const [row] = await handle.select(
      "SELECT is_active, has_seen_exam_guide, transportation_system, status FROM students WHERE id = 's1'",
    );
    expect(row).toEqual({ is_active: 1, has_seen_exam_guide: 0, transportation_system: 'yes', status: 'true' });
  });

  it('blanks the sensitive columns of encrypted rows only', async () => {
    const { db, dbName, handle } = await openFresh();
    await handle.execute(
      `INSERT INTO students (id, student_id, first_name, last_name, guardians, dek_iv, dek_cipher, enc_payload)
       VALUES ('enc', 'E1', 'A', 'B', '[{"name":"G"}]', '[1]', '[2]', '{}'),
              ('plain', 'P1', 'C', 'D', '[{"name":"H"}]', NULL, NULL, NULL)`,
    );
    await forgetFix(db, 'sensitive_column_redaction_v1');
    await db.init({ dbName });
    const rows = await handle.select('SELECT id, guardians, first_name FROM students ORDER BY id');
    expect(rows).toEqual([
      { id: 'enc', guardians: null, first_name: 'A' },
      { id: 'plain', guardians: '[{"name":"H"}]', first_name: 'C' },
    ]);
  });
});

describe('runSchemaScript', () => {
  it('runs in two batches, in order, adding only the columns a table lacks', async () => {
    const handle = await loadDatabase(`sqlite:${bridge.freshName()}.db`);
    // A database made before `y` was in the table's definition.
    await handle.execute('CREATE TABLE old (x TEXT)');
    const calls = { execute: 0, batch: 0 };
    const counted: SqlHandle = {
      ...handle,
      execute: (query, values) => (calls.execute++, handle.execute(query, values)),
      batch: (statements) => (calls.batch++, handle.batch(statements)),
    };
    const script = `
      CREATE TABLE IF NOT EXISTS old (x TEXT, y TEXT);
      CREATE TABLE IF NOT EXISTS fresh (x TEXT, y TEXT);
      ALTER TABLE old ADD COLUMN y TEXT;
      ALTER TABLE fresh ADD COLUMN y TEXT;
      CREATE INDEX IF NOT EXISTS old_y ON old (y);
      INSERT INTO fresh (x, y) VALUES ('a', 'b');`;
    expect(await runSchemaScript(counted, script)).toBe(true);
    expect(calls).toEqual({ execute: 0, batch: 2 });
    expect(await handle.select("SELECT name FROM pragma_table_info('old')")).toEqual([{ name: 'x' }, { name: 'y' }]);
    expect(await handle.select('SELECT x, y FROM fresh')).toEqual([{ x: 'a', y: 'b' }]);
    expect(await handle.select("SELECT name FROM sqlite_master WHERE name = 'old_y'")).toHaveLength(1);
  });

  it('tolerates what a re-run meets, skips PRAGMAs, cuts long statements in its log and runs in order', async () => {
    const handle = await loadDatabase(`sqlite:${bridge.freshName()}.db`);
    const longName = `t_${'x'.repeat(150)}`;
    const script = `
      PRAGMA journal_mode = OFF;
      CREATE TABLE a (x TEXT);
      CREATE TABLE a (x TEXT);
      ALTER TABLE a ADD COLUMN x TEXT;
      CREATE INDEX IF NOT EXISTS i_missing ON missing (x);
      CREATE INDEX IF NOT EXISTS i_nocol ON a (nope);
      INSERT INTO ${longName} VALUES (1);
      CREATE TABLE b (y TEXT);
      INSERT INTO b VALUES ('after its table');
      UPDATE b SET y = y || ', then updated';`;
    const output = await consoleDuring(() => runSchemaScript(handle, script));
    expect(output).toEqual([
      [
        'warn',
        '[DB] init statement failed:',
        `no such table: ${longName} (code 1)`,
        `\n${`INSERT INTO ${longName} VALUES (1)`.slice(0, 120)}`,
      ],
    ]);
    expect(await handle.select("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")).toEqual([
      { name: 'a' },
      { name: 'b' },
    ]);
    // Sent all at once, the statements still ran one after another in the script's order.
    expect(await handle.select('SELECT y FROM b')).toEqual([{ y: 'after its table, then updated' }]);
    const [mode] = await handle.select('PRAGMA journal_mode');
    expect(Object.values(mode)[0]).not.toBe('off');
  });
});
