import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { LocalDatabase } from './DB';
import { DB_LOCKED_MESSAGE } from './crypto/keyRing';
import { loadDatabase, type SqlHandle } from './sqlBridge';
import { randomServerId, useBridgeDatabase } from './testing/bridgeDatabase';
import { openUnlocked, reopen, student, type UnlockedDatabase } from './testing/unlockedDatabase';

const bridge = useBridgeDatabase();
let opened: UnlockedDatabase;
let db: LocalDatabase;
let raw: SqlHandle;

beforeAll(async () => {
  opened = await openUnlocked(bridge);
  db = opened.db;
  raw = db._getDb()!;
});

afterEach(() => {
  vi.restoreAllMocks();
});

function quiet() {
  for (const level of ['info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
}

type Payload = { v: number; iv: number[]; cipher: number[] };

async function rawRow(table: string, id: string) {
  const [row] = await raw.select<Record<string, unknown>>(`SELECT * FROM ${table} WHERE id = ?`, [id]);
  return row;
}

describe('sealed rows', () => {
  it('write and read back through the bridge, with sensitive columns blank in the row', async () => {
    const record = student();
    await db.put('students', record, false);
    const row = await rawRow('students', record.id);
    expect(row).toMatchObject({ first_name: 'Ada', address: null, health_info: null, is_dirty: 0 });
    expect(JSON.parse(row.enc_payload as string)).toMatchObject({ v: 1 });
    expect(JSON.parse(row.dek_cipher as string)).toHaveLength(48);
    expect(String(row.enc_payload)).not.toContain('Analytical');
    expect(await db.get('students', record.id)).toEqual({ ...record, updatedAt: row.updated_at, isDirty: false });
  });

  it('store the same texts whether written alone or in a batch, whose bytes cross as base64', async () => {
    const alone = student();
    const batched = [student(), student()];
    await db.put('students', alone, false);
    await db.bulkPutAtomic('students', batched, false);
    const byteList = (length: string) => `\\[\\d{1,3}(,\\d{1,3})${length}\\]`;
    const payloadForm = new RegExp(`^\\{"v":1,"iv":${byteList('{11}')},"cipher":${byteList('+')}\\}$`);
    for (const record of [alone, ...batched]) {
      const row = await rawRow('students', record.id);
      expect(row.enc_payload).toMatch(payloadForm);
      expect(row.dek_iv).toMatch(new RegExp(`^${byteList('{11}')}$`));
      expect(row.dek_cipher).toMatch(new RegExp(`^${byteList('{47}')}$`));
      expect(await db.get('students', record.id)).toEqual({ ...record, updatedAt: row.updated_at, isDirty: false });
    }
  });

  it.each([
    [
      'another id',
      async (id: string) => {
        const other = student();
        await db.put('students', other, false);
        const from = await rawRow('students', id);
        await raw.execute('UPDATE students SET enc_payload = ?, dek_iv = ?, dek_cipher = ? WHERE id = ?', [
          from.enc_payload as string,
          from.dek_iv as string,
          from.dek_cipher as string,
          other.id,
        ]);
        return { store: 'students', id: other.id };
      },
    ],
    [
      'another table',
      async (id: string) => {
        const from = await rawRow('students', id);
        await raw.execute(
          `INSERT INTO teachers (id, first_name, last_name, email, role, enc_payload, dek_iv, dek_cipher, is_dirty)
           VALUES (?, 'T', 'T', ?, 'teacher', ?, ?, ?, 0)`,
          [id, `${id}@t.test`, from.enc_payload as string, from.dek_iv as string, from.dek_cipher as string],
        );
        return { store: 'teachers', id };
      },
    ],
    [
      'another version',
      async (id: string) => {
        const from = await rawRow('students', id);
        const payload = JSON.parse(from.enc_payload as string);
        await raw.execute('UPDATE students SET enc_payload = ? WHERE id = ?', [
          JSON.stringify({ ...payload, v: 2 }),
          id,
        ]);
        return { store: 'students', id };
      },
    ],
  ])('a payload moved to %s does not open: marker, row dirty, left out of lists', async (_name, move) => {
    quiet();
    const record = student();
    await db.put('students', record, false);
    const target = await move(record.id);
    expect(await db.get(target.store, target.id)).toMatchObject({ id: target.id, _decryptionFailed: true });
    expect((await rawRow(target.store, target.id)).is_dirty).toBe(1);
    const listed = await db.getMany(target.store, [target.id]);
    expect(listed).toEqual([]);
  });

  // Reads that only open rows take a sealed row's byte lists as base64; a stored text in any other
  // form crosses as it is and opens, or fails, exactly as it did.
  it.each([
    ['in another key order', (p: Payload) => JSON.stringify({ iv: p.iv, cipher: p.cipher, v: p.v }), true],
    ['with spaces', (p: Payload) => JSON.stringify(p, null, 1), true],
    ['with a byte past 255', (p: Payload) => JSON.stringify({ ...p, cipher: [...p.cipher.slice(1), 300] }), false],
    ['with a leading zero', (p: Payload) => JSON.stringify(p).replace('"iv":[', '"iv":[0'), false],
  ])('a stored payload %s reads as before', async (_name, rewrite, opens) => {
    quiet();
    const record = student();
    await db.put('students', record, false);
    const stored = await rawRow('students', record.id);
    await raw.execute('UPDATE students SET enc_payload = ? WHERE id = ?', [
      rewrite(JSON.parse(stored.enc_payload as string) as Payload),
      record.id,
    ]);
    if (opens) {
      expect(await db.getMany('students', [record.id])).toEqual([
        { ...record, updatedAt: stored.updated_at, isDirty: false },
      ]);
    } else {
      expect(await db.get('students', record.id)).toMatchObject({ id: record.id, _decryptionFailed: true });
      expect((await rawRow('students', record.id)).is_dirty).toBe(1);
    }
  });

  it('reads a plain record kept in a sealed table whole, through every kind of read', async () => {
    const id = randomServerId();
    const lastName = `Plain${id.slice(0, 6)}`;
    await raw.execute(
      `INSERT INTO students (id, student_id, first_name, last_name, email, is_dirty, updated_at)
       VALUES (?, ?, 'Grace', ?, 'grace@school.test', 0, '2026-01-01T00:00:00.000Z')`,
      [id, `N-${id.slice(0, 8)}`, lastName],
    );
    const plain = { id, firstName: 'Grace', lastName, email: 'grace@school.test' };
    const sealed = student();
    await db.put('students', sealed, false);
    expect(await db.get('students', id)).toMatchObject(plain);
    expect(await db.getMany('students', [sealed.id, id])).toMatchObject([{ firstName: 'Ada' }, plain]);
    expect((await db.getAll('students')).find((r) => r.id === id)).toMatchObject(plain);
    const page = await db.getPage('students', 5, 0, { clause: 'id IN (?, ?)', params: [id, sealed.id] });
    expect(page.items).toEqual(expect.arrayContaining([expect.objectContaining(plain)]));
    expect(await db.searchPage('students', lastName, ['last_name'])).toMatchObject({ total: 1, items: [plain] });
  });

  it.each([
    ['put', (records: ReturnType<typeof student>[]) => db.put('students', records[0], false)],
    ['bulkPutAtomic', (records: ReturnType<typeof student>[]) => db.bulkPutAtomic('students', records, false)],
  ])('%s keeps a pulled field without a local column in the sealed payload only', async (_name, write) => {
    const record = { ...student(), fieldFromANewerServer: 'kept' };
    await write([record]);
    const row = await rawRow('students', record.id);
    expect(row).not.toHaveProperty('field_from_a_newer_server');
    expect(await db.get('students', record.id)).toMatchObject({ id: record.id, fieldFromANewerServer: 'kept' });
  });

  it('reads a wrong-password database without writing anything, and refuses its token', async () => {
    quiet();
    const record = student();
    await db.put('students', record, false);
    await db.setToken('a.eyJleHAiOjR9.c');
    const wrong = await reopen(bridge, opened, 'wrong password', false);
    expect(await wrong.get('students', record.id)).toMatchObject({ _decryptionFailed: true });
    expect((await rawRow('students', record.id)).is_dirty).toBe(0);
    await expect(wrong.getCurrentToken()).rejects.toThrow('Invalid password');
    expect(await db.getCurrentToken()).toBe('a.eyJleHAiOjR9.c');
  });

  it('lays decrypted fields over view rows while unlocked, and leaves them empty while locked', async () => {
    const record = student();
    await db.put('students', record, false);
    expect(await db.get('students_with_class', record.id)).toMatchObject({ address: record.address, firstName: 'Ada' });
    const locked = await reopen(bridge, opened, opened.password);
    locked.clearDerivedKey();
    expect(await locked.get('students_with_class', record.id)).toMatchObject({ address: null, firstName: 'Ada' });
  });

  it("shows a sealed terminal report's figures in the report lists' view", async () => {
    const id = randomServerId();
    const stats = { classAverage: 61.5, passRate: 80 };
    const attendance = { attendance: 85, daysPresent: 50, totalDays: 59 };
    await db.put(
      'terminal_reports',
      { id, studentId: randomServerId(), status: 'SUBMITTED', stats, attendance },
      false,
    );
    expect(await rawRow('terminal_reports', id)).toMatchObject({ stats: null, attendance_summary: null });
    expect(await db.get('terminal_reports_with_details', id)).toMatchObject({ stats, attendanceSummary: attendance });
  });
});

describe('incomplete and old-form rows', () => {
  it('reads them as absent, and the legacy migration clears old payloads and marks the rows dirty', async () => {
    quiet();
    const oldForm = student();
    const noPayload = student();
    await db.bulkPutAtomic('students', [oldForm, noPayload], false);
    await raw.execute('UPDATE students SET dek_iv = NULL, dek_cipher = NULL WHERE id = ?', [oldForm.id]);
    await raw.execute('UPDATE students SET enc_payload = NULL WHERE id = ?', [noPayload.id]);
    expect(await db.get('students', oldForm.id)).toBeNull();
    expect(await db.get('students', noPayload.id)).toBeNull();
    expect(await db.migrateLegacyEncryption('students')).toEqual({ migrated: 1 });
    expect(await rawRow('students', oldForm.id)).toMatchObject({ enc_payload: null, is_dirty: 1 });
  });
});

describe('view overlay for staff', () => {
  it("takes a staff member's own sensitive fields from the second source table", async () => {
    const staff = await openUnlocked(bridge, { role: 'non-teaching-staff' });
    const member = {
      id: randomServerId(),
      firstName: 'Sam',
      lastName: 'Porter',
      email: `sam-${randomServerId()}@school.test`,
      role: 'Bursar',
      roleCategory: 'ADMIN',
      address: { street: '2 Ledger Lane' },
    };
    await staff.db.put('non_teaching_staff', member, false);
    const [row] = await staff.db
      ._getDb()!
      .select<{ address: unknown }>('SELECT address FROM non_teaching_staff WHERE id = ?', [member.id]);
    expect(row.address).toBeNull();
    expect(await staff.db.get('staff', member.id)).toMatchObject({ firstName: 'Sam', address: member.address });
  });
});

describe('locked', () => {
  it('fails encrypted reads and writes with DB_LOCKED, writing nothing; plain stores still work', async () => {
    const locked = await reopen(bridge, opened, opened.password);
    locked.clearDerivedKey();
    const [{ n: before }] = await raw.select<{ n: number }>('SELECT COUNT(*) AS n FROM sync_log');
    for (const read of [
      () => locked.getAll('students'),
      () => locked.getPage('students'),
      () => locked.searchPage('students', 'ada'),
    ]) {
      await expect(read()).rejects.toMatchObject({ code: 'DB_LOCKED', message: DB_LOCKED_MESSAGE });
    }
    const record = student();
    await expect(locked.put('students', record, true)).rejects.toMatchObject({ code: 'DB_LOCKED' });
    expect(await rawRow('students', record.id)).toBeUndefined();
    const [{ n: after }] = await raw.select<{ n: number }>('SELECT COUNT(*) AS n FROM sync_log');
    expect(after).toBe(before);
    await locked.put('subjects', { id: randomServerId(), name: `Chemistry ${randomServerId()}` }, false);
    expect((await locked.getAll('subjects')).length).toBeGreaterThan(0);
  });
});

describe('keys and token', () => {
  it('seals a token given before the key, keeping only exp and iat readable', async () => {
    const exp = Math.floor(Date.now() / 1000) + 3600;
    const token = `h.${Buffer.from(JSON.stringify({ exp, iat: exp - 3600, sub: 'secret-subject' })).toString('base64url')}.sig`;
    const fresh = bridge.newDatabase();
    const dbName = bridge.freshName();
    await fresh.init({ dbName, encryptedStores: ['students'] });
    fresh.setPassword('pw');
    await fresh.setToken(token);
    await fresh.deriveKey(randomServerId());
    const handle = fresh._getDb()!;
    const meta = Object.fromEntries(
      (await handle.select<{ key: string; value: string }>('SELECT key, value FROM _meta')).map((r) => [
        r.key,
        r.value,
      ]),
    );
    expect(meta.currentToken).not.toContain(token.split('.')[1]);
    expect(meta.currentToken.startsWith('{"$sealed"')).toBe(true);
    expect(JSON.parse(meta.currentTokenClaims)).toEqual({ exp, iat: exp - 3600 });
    expect(Date.now() - Date.parse(meta.lastOnlineCheck)).toBeLessThan(60_000);
    expect(JSON.parse(meta.salt)).toHaveLength(16);
    expect(await fresh.getCurrentToken()).toBe(token);
    expect(await fresh.isTokenExpired()).toBe(false);
    expect(await fresh.hasExpiredToken()).toBe(false);
  });

  it.each([
    ['no second part', 'onlyonepart', true],
    [
      'an expiry one second past',
      () => `h.${Buffer.from(JSON.stringify({ exp: Math.floor(Date.now() / 1000) - 1 })).toString('base64url')}.s`,
      true,
    ],
    ['an undecodable payload', 'h.%%%.s', true],
  ])('a token with %s has expired', async (_name, token, expired) => {
    await db.setToken(typeof token === 'function' ? token() : token);
    expect(await db.isTokenExpired()).toBe(expired);
    expect(await db.hasExpiredToken()).toBe(expired);
  });

  it.each([
    ['an empty password', (d: LocalDatabase) => d.setPassword(''), 'Password required'],
    ['an empty token', (d: LocalDatabase) => d.setToken(''), 'Token required'],
    ['no user id', (d: LocalDatabase) => d.deriveKey(''), 'UserId required'],
    ['a rotation without password', (d: LocalDatabase) => d.rotateKeys('', 'u'), 'New password required'],
  ])('refuses %s', async (_name, call, message) => {
    const fresh = bridge.newDatabase();
    await fresh.init({ dbName: bridge.freshName() });
    fresh.setPassword('pw');
    await expect(Promise.resolve().then(() => call(fresh))).rejects.toThrow(message);
    const [{ n }] = await fresh
      ._getDb()!
      .select<{ n: number }>("SELECT COUNT(*) AS n FROM _meta WHERE key IN ('currentToken', 'salt')");
    expect(n).toBe(0);
  });

  it('rejects a failed derivation and clears its marker', async () => {
    const fresh = bridge.newDatabase({
      load: async (connection) => {
        const handle = await loadDatabase(connection);
        return {
          ...handle,
          select: (query, values) =>
            query.includes("key = 'salt'") ? Promise.reject(new Error('disk I/O error')) : handle.select(query, values),
        };
      },
    });
    await fresh.init({ dbName: bridge.freshName(), encryptedStores: ['students'] });
    fresh.setPassword('pw');
    const deriving = fresh.deriveKey('user');
    expect(fresh.isKeyPending()).toBe(true);
    await expect(deriving).rejects.toThrow('disk I/O error');
    expect(fresh.isKeyPending()).toBe(false);
    expect(fresh.isLocked()).toBe(true);
  });

  it('zeroes the password bytes once the key is derived and at clearSession', async () => {
    const fresh = bridge.newDatabase();
    await fresh.init({ dbName: bridge.freshName() });
    const bytes = new Uint8Array([112, 119, 49]);
    fresh.setPassword(bytes);
    const kept = (
      fresh as unknown as { state: { keys: { _passwordBytes(): Uint8Array } } }
    ).state.keys._passwordBytes();
    fresh.clearSession();
    expect(Array.from(kept)).toEqual([0, 0, 0]);
    expect(fresh.isLocked()).toBe(true);

    fresh.setPassword('pw');
    const second = (
      fresh as unknown as { state: { keys: { _passwordBytes(): Uint8Array } } }
    ).state.keys._passwordBytes();
    await fresh.deriveKey('user');
    expect(Array.from(second)).toEqual([0, 0]);
    expect(fresh.isLocked()).toBe(false);
    await expect(fresh.deriveKey('user')).rejects.toThrow('Password not set');
  });
});
