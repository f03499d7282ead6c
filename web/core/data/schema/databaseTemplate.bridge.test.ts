import { describe, expect, it } from 'vitest';
import { loadDatabase } from '../sqlBridge';
import { randomServerId, useBridgeDatabase } from '../testing/bridgeDatabase';
import { rawConnection } from '../testing/rawConnection';
import type { LocalDatabase } from '../DB';
import { prepareDatabaseTemplate } from './databaseTemplate';
import { catalogue, metaKeys } from '../testing/schemaCatalogue';

const bridge = useBridgeDatabase();

/** A database service whose opens count the batches they send: the schema script goes as batches. */
function countingDatabase(): { db: LocalDatabase; batches: () => number } {
  let batches = 0;
  const db = bridge.newDatabase({
    load: async (connection, options) => {
      const handle = await loadDatabase(connection, options);
      return {
        ...handle,
        batch: (statements) => {
          batches++;
          return handle.batch(statements);
        },
      };
    },
  });
  return { db, batches: () => batches };
}

describe('the database template', () => {
  it('gives a new database all that building it would, without running the script', async () => {
    const built = countingDatabase();
    await built.db.init({ dbName: bridge.freshName() });
    expect(built.batches()).toBeGreaterThan(0);
    const expected = {
      catalogue: await catalogue(rawConnection(built.db)),
      meta: await metaKeys(rawConnection(built.db)),
    };
    await built.db.close();

    await prepareDatabaseTemplate();
    const copied = countingDatabase();
    await copied.db.init({ dbName: bridge.freshName('teacher') });
    expect(copied.batches()).toBe(0);
    expect(await catalogue(rawConnection(copied.db))).toEqual(expected.catalogue);
    expect(await metaKeys(rawConnection(copied.db))).toEqual(expected.meta);
    // A copy is a database of its own that keeps records as any other.
    copied.db.setPassword('correct horse');
    await copied.db.deriveKey(randomServerId());
    copied.db.confirmUnlocked();
    await copied.db.put(
      'students',
      { id: 'student-1', studentId: 'N0001', firstName: 'Ada', lastName: 'Lovelace' },
      false,
    );
    expect(await copied.db.get('students', 'student-1')).toMatchObject({ firstName: 'Ada' });
    await copied.db.close();
  });

  it('leaves a database made from an older template to bring itself up to date', async () => {
    await prepareDatabaseTemplate(
      'CREATE TABLE IF NOT EXISTS _meta (key TEXT PRIMARY KEY, value TEXT);\nCREATE TABLE IF NOT EXISTS leftover (x);',
    );
    const current = countingDatabase();
    await current.db.init({ dbName: bridge.freshName() });
    const tables = await rawConnection(current.db).select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('leftover', 'students', 'sync_log') ORDER BY name",
    );
    expect(tables.map((t) => t.name)).toEqual(['leftover', 'students', 'sync_log']);
    expect(current.batches()).toBeGreaterThan(0);
    await current.db.close();
  });
});
