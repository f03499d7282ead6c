import { afterEach, describe, expect, it, vi } from 'vitest';
import { loadDatabase, type SqlHandle } from './sqlBridge';
import { useBridgeDatabase } from './testing/bridgeDatabase';
import { openUnlocked, reopen, student } from './testing/unlockedDatabase';

const bridge = useBridgeDatabase();

afterEach(() => {
  vi.restoreAllMocks();
});

async function metaValue(handle: SqlHandle, key: string) {
  const [row] = await handle.select<{ value: string }>('SELECT value FROM _meta WHERE key = ?', [key]);
  return row?.value ?? null;
}

describe('rotateKeys', () => {
  it('re-wraps rows, queued payloads and the token: all open under the new password only', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const opened = await openUnlocked(bridge);
    const { db } = opened;
    const records = [student(), student({ firstName: 'Grace' })];
    await db.put('students', records[0], false);
    await db.put('students', records[1], true);
    await db.setToken('h.eyJleHAiOjF9.s');
    await db.rotateKeys('new password', opened.userId);
    const handle = db._getDb()!;
    expect(await metaValue(handle, 'kek_version')).toBe('2');

    const renewed = await reopen(bridge, opened, 'new password');
    expect(renewed.keyVersion).toBe(2);
    expect(await renewed.get('students', records[0].id)).toMatchObject({ firstName: 'Ada', isDirty: false });
    expect(warn).toHaveBeenCalledWith(
      `[DB] students/${records[0].id} at kek_version=1 (current=2) — will re-encrypt on next write`,
    );
    const [change] = await renewed.getPendingChanges('students');
    expect(change.payload).toMatchObject({ firstName: 'Grace' });
    expect(await renewed.getCurrentToken()).toBe('h.eyJleHAiOjF9.s');

    await renewed.put('students', { id: records[0].id, lastName: 'King' }, false);
    const [row] = await handle.select<{ enc_payload: string }>('SELECT enc_payload FROM students WHERE id = ?', [
      records[0].id,
    ]);
    expect(JSON.parse(row.enc_payload).v).toBe(2);
    expect(await renewed.get('students', records[0].id)).toMatchObject({ firstName: 'Ada', lastName: 'King' });

    const old = await reopen(bridge, opened, opened.password, false);
    expect(await old.get('students', records[0].id)).toMatchObject({ _decryptionFailed: true });
  });

  it('rolls back wholly when it fails part-way: every row opens under the old password', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    let rewraps = 0;
    const opened = await openUnlocked(bridge, {
      dependencies: {
        load: async (connection) => {
          const handle = await loadDatabase(connection);
          return {
            ...handle,
            execute: (query, values) => {
              if (query.startsWith('UPDATE "students" SET dek_iv') && ++rewraps === 3) {
                return Promise.reject(new Error('disk I/O error (code 10)'));
              }
              return handle.execute(query, values);
            },
          };
        },
      },
    });
    const records = Array.from({ length: 5 }, () => student());
    await opened.db.bulkPutAtomic('students', records, false);
    await expect(opened.db.rotateKeys('new password', opened.userId)).rejects.toThrow('disk I/O error');
    expect(opened.db.keyVersion).toBe(1);
    expect(await metaValue(opened.db._getDb()!, 'kek_version')).toBeNull();

    const old = await reopen(bridge, opened, opened.password);
    expect(
      (
        await old.getMany(
          'students',
          records.map((r) => r.id),
        )
      ).map((r) => r.id),
    ).toEqual(records.map((r) => r.id));
    // The session keeps working under its old key.
    expect(await opened.db.get('students', records[4].id)).toMatchObject({ firstName: 'Ada' });
  });

  it('makes every other call wait until the rotation has committed', async () => {
    const statements: string[] = [];
    const opened = await openUnlocked(bridge, {
      dependencies: {
        load: async (connection) => {
          const handle = await loadDatabase(connection);
          const log = <T>(query: string, run: () => Promise<T>) => {
            statements.push(query);
            return run();
          };
          return {
            ...handle,
            select: (query, values) => log(query, () => handle.select(query, values)),
            execute: (query, values) => log(query, () => handle.execute(query, values)),
          };
        },
      },
    });
    const record = student();
    await opened.db.put('students', record, false);
    statements.length = 0;
    const rotation = opened.db.rotateKeys('new password', opened.userId);
    const read = opened.db.get('students', record.id);
    await rotation;
    expect(await read).toMatchObject({ firstName: 'Ada' });
    const commit = statements.indexOf('COMMIT');
    const readAt = statements.findIndex((q) => q.startsWith('SELECT ') && q.endsWith(' FROM "students" WHERE id = ?'));
    expect(statements.indexOf('BEGIN IMMEDIATE')).toBeGreaterThanOrEqual(0);
    expect(readAt).toBeGreaterThan(commit);
  });

  it('clears rows whose data key does not re-wrap and forgets their pull mark', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const opened = await openUnlocked(bridge);
    const { db } = opened;
    const good = student();
    const broken = student();
    await db.bulkPutAtomic('students', [good, broken], false);
    const handle = db._getDb()!;
    await handle.execute('UPDATE students SET dek_cipher = ? WHERE id = ?', [
      JSON.stringify(Array(48).fill(7)),
      broken.id,
    ]);
    await db.setMeta('lastSync_students', '2026-01-01T00:00:00.000Z');
    await db.setMeta('lastSync_subjects', '2026-01-01T00:00:00.000Z');
    expect(await db.rotateKeys('new password', opened.userId)).toEqual({ rewrapped: 1, cleared: 1 });
    expect(await handle.select('SELECT id FROM students WHERE id = ?', [broken.id])).toEqual([]);
    expect(await db.getMeta('lastSync_students')).toBeNull();
    expect(await db.getMeta('lastSync_subjects')).not.toBeNull();
    expect(await db.get('students', good.id)).toMatchObject({ firstName: 'Ada' });
  });

  it('needs an unlocked session', async () => {
    const opened = await openUnlocked(bridge);
    opened.db.clearDerivedKey();
    await expect(opened.db.rotateKeys('new password', opened.userId)).rejects.toMatchObject({ code: 'DB_LOCKED' });
  });
});
