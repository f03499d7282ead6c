/**
 * The ".mirevaldbackup" file, written out with node:crypto alone: what the
 * shell writes, Node can open, and what Node writes, the shell restores.
 *
 *   offset  size  field
 *   0       4     "MRVB"
 *   4       1     format version, 1
 *   5       1     key mode: 0 passphrase, 1 device key
 *   6       16    salt (PBKDF2-HMAC-SHA-256, 210,000 iterations, 32-byte key); zeros for device keys
 *   22      12    AES-256-GCM nonce
 *   34      n     ciphertext of the whole SQLite database file (no additional data)
 *   34+n    16    GCM tag
 */
import { createCipheriv, createDecipheriv, pbkdf2Sync, randomBytes } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { invoke } from '../../core/native';
import { startLoopbackHost, type LoopbackHost } from '../../testing/loopbackHost';

const DB_NAME = 'mirevald-admin-0123456789abcdef01234567';
const DB = `sqlite:${DB_NAME}.db`;
const OTHER_DB = 'sqlite:mirevald-teacher-abcdefabcdefabcdefabcdef.db';
const PASSPHRASE = 'correct horse battery';

function decrypt(file: Buffer, key: Buffer): Buffer {
  expect(file.subarray(0, 4).toString('latin1')).toBe('MRVB');
  expect(file[4]).toBe(1);
  const decipher = createDecipheriv('aes-256-gcm', key, file.subarray(22, 34));
  decipher.setAuthTag(file.subarray(file.length - 16));
  return Buffer.concat([decipher.update(file.subarray(34, file.length - 16)), decipher.final()]);
}

function encrypt(plain: Buffer, passphrase: string): Buffer {
  const salt = randomBytes(16);
  const nonce = randomBytes(12);
  const key = pbkdf2Sync(Buffer.from(passphrase, 'utf8'), salt, 210_000, 32, 'sha256');
  const cipher = createCipheriv('aes-256-gcm', key, nonce);
  const body = Buffer.concat([cipher.update(plain), cipher.final()]);
  return Buffer.concat([Buffer.from('MRVB', 'latin1'), Buffer.from([1, 0]), salt, nonce, body, cipher.getAuthTag()]);
}

let host: LoopbackHost;

/** Has the user choose `path` in the next dialog, as the page asks for one. */
async function choose(path: string, dialog: 'save' | 'open'): Promise<void> {
  const res = await fetch(`${host.origin}/__qen/test/dialog-answers`, {
    method: 'POST',
    headers: { 'X-QEN-Token': host.token, 'Content-Type': 'application/json' },
    body: JSON.stringify([path]),
  });
  expect(res.status).toBe(200);
  await expect(invoke(`plugin:dialog|${dialog}`, {})).resolves.toBe(path);
}

beforeAll(async () => {
  host = await startLoopbackHost();
  await invoke('plugin:sql|load', { db: DB });
  await invoke('plugin:sql|execute', {
    db: DB,
    query: 'CREATE TABLE notes (id TEXT PRIMARY KEY, body TEXT)',
    values: [],
  });
  await invoke('plugin:sql|execute', {
    db: DB,
    query: 'INSERT INTO notes VALUES (?, ?), (?, ?)',
    values: ['n1', 'café', 'n2', 'ünïcode'],
  });
});

afterAll(async () => {
  await host?.stop();
});

describe('the backup file', () => {
  it('made by the shell opens with node:crypto and holds the database', async () => {
    const dest = join(host.dataHome, 'export.mirevaldbackup');
    await choose(dest, 'save');
    await expect(
      invoke('export_backup', { passphrase: PASSPHRASE, destPath: dest, dbName: DB_NAME }),
    ).resolves.toBeNull();
    const file = readFileSync(dest);
    expect(file[5]).toBe(0);
    const key = pbkdf2Sync(Buffer.from(PASSPHRASE, 'utf8'), file.subarray(6, 22), 210_000, 32, 'sha256');
    const plain = decrypt(file, key);
    expect(file.length).toBe(plain.length + 50);
    expect(plain.subarray(0, 16).toString('latin1')).toBe('SQLite format 3\0');

    // The decrypted bytes are a database the shell's own SQLite reads.
    writeFileSync(join(host.appDataDir, OTHER_DB.slice('sqlite:'.length)), plain);
    await invoke('plugin:sql|load', { db: OTHER_DB });
    await expect(
      invoke('plugin:sql|select', { db: OTHER_DB, query: 'SELECT * FROM notes ORDER BY id', values: [] }),
    ).resolves.toEqual([
      { id: 'n1', body: 'café' },
      { id: 'n2', body: 'ünïcode' },
    ]);
    await invoke('plugin:sql|close', { db: OTHER_DB });
  });

  it('made by node:crypto is restored by the shell', async () => {
    const exported = join(host.dataHome, 'export.mirevaldbackup');
    const file = readFileSync(exported);
    const plain = decrypt(
      file,
      pbkdf2Sync(Buffer.from(PASSPHRASE, 'utf8'), file.subarray(6, 22), 210_000, 32, 'sha256'),
    );
    const fromNode = join(host.dataHome, 'from-node.mirevaldbackup');
    writeFileSync(fromNode, encrypt(plain, 'another passphrase'));
    await choose(fromNode, 'open');

    await invoke('plugin:sql|execute', { db: DB, query: 'DELETE FROM notes', values: [] });
    await invoke('plugin:sql|close', { db: DB });
    await expect(
      invoke('import_backup', { passphrase: 'another passphrase', srcPath: fromNode, dbName: DB_NAME }),
    ).resolves.toBeNull();
    await invoke('plugin:sql|load', { db: DB });
    await expect(
      invoke('plugin:sql|select', { db: DB, query: 'SELECT id FROM notes ORDER BY id', values: [] }),
    ).resolves.toEqual([{ id: 'n1' }, { id: 'n2' }]);
  });

  it('with one flipped ciphertext byte is refused by both sides', async () => {
    const fromNode = join(host.dataHome, 'from-node.mirevaldbackup');
    const file = readFileSync(fromNode);
    file[40] ^= 1;
    const damaged = join(host.dataHome, 'damaged.mirevaldbackup');
    writeFileSync(damaged, file);
    await choose(damaged, 'open');
    const key = pbkdf2Sync(Buffer.from('another passphrase', 'utf8'), file.subarray(6, 22), 210_000, 32, 'sha256');
    expect(() => decrypt(file, key)).toThrow();
    await invoke('plugin:sql|close', { db: DB });
    await expect(
      invoke('import_backup', { passphrase: 'another passphrase', srcPath: damaged, dbName: DB_NAME }),
    ).rejects.toBe('Wrong passphrase, or the backup file is corrupted.');
  });
});
