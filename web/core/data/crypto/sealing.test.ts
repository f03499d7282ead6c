import { describe, expect, it } from 'vitest';
import { BatchSealer, openBlob, openRecordText, rowBinding, sealBlob, sealRecord, UnsealError } from './sealing';

const subtle = globalThis.crypto.subtle;
const utf8 = new TextEncoder();

function wrappingKey(): Promise<CryptoKey> {
  return subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['wrapKey', 'unwrapKey']);
}

const random = (count: number) => globalThis.crypto.getRandomValues(new Uint8Array(count));

/**
 * The stored form as rows written before batches existed: every record under a data key of its
 * own, the byte lists written by JSON.stringify. Databases on users' machines hold these.
 */
async function sealedOneByOne(kek: CryptoKey, version: number, table: string, id: string, record: unknown) {
  const dataKey = await subtle.importKey('raw', random(32), 'AES-GCM', true, ['encrypt', 'decrypt']);
  const iv = random(12);
  const cipher = await subtle.encrypt(
    { name: 'AES-GCM', iv, additionalData: utf8.encode(`${table}:${id}:${version}`), tagLength: 128 },
    dataKey,
    utf8.encode(JSON.stringify(record)),
  );
  const wrapIv = random(12);
  const wrapped = await subtle.wrapKey('raw', dataKey, kek, { name: 'AES-GCM', iv: wrapIv });
  return {
    enc_payload: JSON.stringify({ v: version, iv: Array.from(iv), cipher: Array.from(new Uint8Array(cipher)) }),
    dek_iv: JSON.stringify(Array.from(wrapIv)),
    dek_cipher: JSON.stringify(Array.from(new Uint8Array(wrapped))),
  };
}

/** Opens a row as the code before batches did: parse every list, unwrap the row's key, decrypt. */
async function openedOneByOne(
  kek: CryptoKey,
  table: string,
  id: string,
  row: { enc_payload: string; dek_iv: string; dek_cipher: string },
) {
  const payload = JSON.parse(row.enc_payload) as { v: number; iv: number[]; cipher: number[] };
  const dataKey = await subtle.unwrapKey(
    'raw',
    new Uint8Array(JSON.parse(row.dek_cipher) as number[]),
    kek,
    { name: 'AES-GCM', iv: new Uint8Array(JSON.parse(row.dek_iv) as number[]) },
    'AES-GCM',
    false,
    ['decrypt'],
  );
  const plain = await subtle.decrypt(
    {
      name: 'AES-GCM',
      iv: new Uint8Array(payload.iv),
      additionalData: utf8.encode(`${table}:${id}:${payload.v}`),
      tagLength: 128,
    },
    dataKey,
    new Uint8Array(payload.cipher),
  );
  return JSON.parse(new TextDecoder().decode(plain)) as unknown;
}

/** Parsed and written again by JSON.stringify: equal text means the stored form is JSON's own. */
const rewritten = (text: string) => JSON.stringify(JSON.parse(text));

const record = (i: number) => ({ id: `s${i}`, firstName: `Ada ${i}`, address: { city: 'Lagos' }, notes: 'é ✓' });

describe('stored form across the batch sealer and rows written one by one', () => {
  it('a row sealed one by one opens with the batch-era reader, repeatedly (a cached key changes nothing)', async () => {
    const kek = await wrappingKey();
    const row = await sealedOneByOne(kek, 3, 'students', 's1', record(1));
    for (let i = 0; i < 2; i++) {
      const opened = await openRecordText(kek, 'students', 's1', row, 1);
      expect({ record: JSON.parse(opened.text), version: opened.version }).toEqual({ record: record(1), version: 3 });
    }
  });

  it('rows of one batch share the wrapped key, keep JSON-written text and open with the one-by-one reader', async () => {
    const kek = await wrappingKey();
    const sealer = await BatchSealer.create(kek, 2);
    const rows = await Promise.all([1, 2, 3].map((i) => sealer.sealRecord('students', `s${i}`, record(i))));
    expect(new Set(rows.map((r) => `${r.dek_iv}|${r.dek_cipher}`)).size).toBe(1);
    expect(new Set(rows.map((r) => JSON.parse(r.enc_payload).iv.join())).size).toBe(3);
    for (const row of rows) {
      for (const text of [row.enc_payload, row.dek_iv, row.dek_cipher]) expect(text).toBe(rewritten(text));
      expect(Object.keys(JSON.parse(row.enc_payload))).toEqual(['v', 'iv', 'cipher']);
    }
    for (const [i, row] of rows.entries()) {
      expect(await openedOneByOne(kek, 'students', `s${i + 1}`, row)).toEqual(record(i + 1));
      expect(JSON.parse((await openRecordText(kek, 'students', `s${i + 1}`, row, 2)).text)).toEqual(record(i + 1));
    }
    const single = await sealRecord(kek, 2, 'students', 's9', record(9));
    expect(single.dek_cipher).not.toBe(rows[0].dek_cipher);
    expect(await openedOneByOne(kek, 'students', 's9', single)).toEqual(record(9));
  });

  it('a blob keeps its stored form and opens, sealed alone or in a batch', async () => {
    const kek = await wrappingKey();
    const sealer = await BatchSealer.create(kek, 4);
    for (const text of [
      await sealBlob(kek, 4, 'sync_log:c1:payload', '{"a":1}'),
      await sealer.sealBlob('sync_log:c1:payload', '{"a":1}'),
    ]) {
      expect(text).toBe(rewritten(text));
      expect(Object.keys(JSON.parse(text).$sealed)).toEqual(['v', 'iv', 'cipher', 'dekIv', 'dek']);
      expect(await openBlob(kek, 'sync_log:c1:payload', text)).toBe('{"a":1}');
    }
  });
});

describe('a batch-sealed row still opens only where it was sealed', () => {
  it.each([
    ['another id of the same batch', 'students', 's2', 2, 'UNSEAL_FAILED'],
    ['another table', 'teachers', 's1', 2, 'UNSEAL_FAILED'],
  ])('%s', async (_case, table, id, version, code) => {
    const kek = await wrappingKey();
    const sealer = await BatchSealer.create(kek, version);
    const [row] = await Promise.all([
      sealer.sealRecord('students', 's1', record(1)),
      sealer.sealRecord('students', 's2', record(2)),
    ]);
    await expect(openRecordText(kek, table, id, row, version)).rejects.toMatchObject({ name: 'UnsealError', code });
  });

  it('under another key-encryption key, even right after the right one opened it', async () => {
    const kek = await wrappingKey();
    const row = await (await BatchSealer.create(kek, 1)).sealRecord('students', 's1', record(1));
    await openRecordText(kek, 'students', 's1', row, 1);
    const error = await openRecordText(await wrappingKey(), 'students', 's1', row, 1).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(UnsealError);
    expect(error).toMatchObject({ code: 'KEY_MISMATCH' });
  });

  it('a malformed wrapped key fails the row, and the same text fixed opens', async () => {
    const kek = await wrappingKey();
    const row = await (await BatchSealer.create(kek, 1)).sealRecord('students', 's1', record(1));
    await expect(openRecordText(kek, 'students', 's1', { ...row, dek_iv: '[1,2]' }, 1)).rejects.toThrow(
      'wrong byte length',
    );
    expect(rowBinding('students', 's1', 1)).toBe('students:s1:1');
    expect(JSON.parse((await openRecordText(kek, 'students', 's1', row, 1)).text)).toEqual(record(1));
  });
});

describe('reading the stored payload text', () => {
  /** The payload of `row` rewritten by `change`, a function of its parsed form or of its text. */
  type Change = (payload: { v: number; iv: number[]; cipher: number[] }, text: string) => string;
  const asJson =
    (edit: (p: { v: number; iv: number[]; cipher: number[] }) => unknown): Change =>
    (p) =>
      JSON.stringify(edit(p));

  it.each<[string, Change]>([
    ['as written', (_, text) => text],
    [
      'with spaces and the fields in another order',
      (p) => JSON.stringify({ cipher: p.cipher, v: p.v, iv: p.iv }, null, 1),
    ],
  ])('opens a payload %s', async (_case, change) => {
    const kek = await wrappingKey();
    const row = await (await BatchSealer.create(kek, 1)).sealRecord('students', 's1', record(1));
    const payload = change(JSON.parse(row.enc_payload), row.enc_payload);
    expect(JSON.parse((await openRecordText(kek, 'students', 's1', { ...row, enc_payload: payload }, 1)).text)).toEqual(
      record(1),
    );
  });

  it.each<[string, Change, string]>([
    ['a byte above 255', asJson((p) => ({ ...p, cipher: [256, ...p.cipher.slice(1)] })), 'malformed byte list'],
    ['a byte with a leading zero', (_, text) => text.replace('"cipher":[', '"cipher":[0'), 'not an encrypted payload'],
    ['an empty item', (_, text) => text.replace('"cipher":[', '"cipher":[,'), 'not an encrypted payload'],
    ['a short IV', asJson((p) => ({ ...p, iv: p.iv.slice(1) })), 'wrong byte length'],
    [
      'one byte of the ciphertext changed',
      asJson((p) => ({ ...p, cipher: [p.cipher[0] ^ 1, ...p.cipher.slice(1)] })),
      'does not open',
    ],
    ['a version with a leading zero', (_, text) => text.replace('"v":1', '"v":01'), 'not an encrypted payload'],
  ])('refuses a payload with %s', async (_case, change, message) => {
    const kek = await wrappingKey();
    const row = await (await BatchSealer.create(kek, 1)).sealRecord('students', 's1', record(1));
    const payload = change(JSON.parse(row.enc_payload), row.enc_payload);
    await expect(openRecordText(kek, 'students', 's1', { ...row, enc_payload: payload }, 1)).rejects.toThrow(message);
  });
});
