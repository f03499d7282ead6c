import { describe, expect, it } from 'vitest';
import { loadDatabase } from '../sqlBridge';
import { randomServerId, useBridgeDatabase } from '../testing/bridgeDatabase';
import { rawConnection } from '../testing/rawConnection';
import type { LocalDatabase } from '../DB';
import { catalogue, metaKeys } from '../testing/schemaCatalogue';
import { SCHEMA_SCRIPT_KEY } from './runSchemaScript';

const bridge = useBridgeDatabase();

/** A database service whose opens record the statements they send: the schema script goes as batches. */
function recordingDatabase(): { db: LocalDatabase; sent: () => string[] } {
  const sent: string[] = [];
  const db = bridge.newDatabase({
    load: async (connection, options) => {
      const handle = await loadDatabase(connection, options);
      return {
        ...handle,
        batch: (statements) => {
          sent.push(...statements.map((s) => s.query));
          return handle.batch(statements);
        },
      };
    },
  });
  return { db, sent: () => sent };
}

describe('the database template', () => {
  it('gives a new database the schema building it would, without the page running the script', async () => {
    const built = recordingDatabase();
    const name = bridge.freshName();
    await built.db.init({ dbName: name });
    const expected = {
      catalogue: await catalogue(rawConnection(built.db)),
      meta: await metaKeys(rawConnection(built.db)),
    };
    await built.db.close();

    // The shell built its template from the same script when the first database was made.
    const copied = recordingDatabase();
    await copied.db.init({ dbName: bridge.freshName('teacher') });
    // The schema script's tables all say IF NOT EXISTS; none of them was sent.
    expect(copied.sent().filter((q) => /^\s*CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS/i.test(q))).toEqual([]);
    expect(await catalogue(rawConnection(copied.db))).toEqual(expected.catalogue);
    expect(await metaKeys(rawConnection(copied.db))).toEqual(expected.meta);
    const [{ value } = { value: null }] = await rawConnection(copied.db).select<{ value: string }>(
      'SELECT value FROM _meta WHERE key = ?',
      [SCHEMA_SCRIPT_KEY],
    );
    expect(value).toEqual(expect.any(String));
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

  it("is the shell's: the page can neither open it nor reach it through its own database", async () => {
    await expect(loadDatabase('sqlite:mirevald-template.db')).rejects.toThrow(/is not allowed/);
    const own = recordingDatabase();
    await own.db.init({ dbName: bridge.freshName() });
    await expect(rawConnection(own.db).execute("ATTACH DATABASE 'mirevald-template.db' AS t")).rejects.toThrow();
    await own.db.close();
  });
});
