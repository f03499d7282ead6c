/**
 * The cryptography of the local records, on the web view's Web Crypto:
 * a key-encryption key derived from the password, a fresh data key for every
 * sealed value, and the stored text forms of both.
 *
 * Every sealed value is bound (AES-GCM additional data) to where it lives —
 * table, id and key version for a row — so a payload copied to another row,
 * table or version does not open.
 */

const subtle = globalThis.crypto.subtle;
const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder('utf-8', { fatal: true });

export const PBKDF2_ITERATIONS = 310_000;
const IV_BYTES = 12;
const DATA_KEY_BYTES = 32;

/** `enc_payload` text: key version at encryption, IV, ciphertext followed by the tag. */
export interface EncryptedPayload {
  v: number;
  iv: number[];
  cipher: number[];
}

/** The data key wrapped under the key-encryption key (`dek_iv`, `dek_cipher`). */
export interface WrappedKey {
  iv: number[];
  wrapped: number[];
}

/** What sealing yields: the three texts of an encrypted row's bookkeeping columns. */
export interface SealedColumns {
  enc_payload: string;
  dek_iv: string;
  dek_cipher: string;
}

/** Thrown when a sealed value does not open: wrong key, wrong binding, tampering or a malformed form. */
export class UnsealError extends Error {
  /** KEY_MISMATCH: the data key does not unwrap under the key at hand, which another password's key may fix. */
  readonly code: 'KEY_MISMATCH' | 'UNSEAL_FAILED';

  constructor(message: string, code: 'KEY_MISMATCH' | 'UNSEAL_FAILED' = 'UNSEAL_FAILED') {
    super(message);
    this.name = 'UnsealError';
    this.code = code;
  }
}

export function isKeyMismatch(error: unknown): boolean {
  return error instanceof UnsealError && error.code === 'KEY_MISMATCH';
}

export function randomBytes(count: number): Uint8Array<ArrayBuffer> {
  return globalThis.crypto.getRandomValues(new Uint8Array(count));
}

/** "mirevald-kek:v<version>:<user id>" */
function kekInfo(version: number, userId: string): Uint8Array<ArrayBuffer> {
  return utf8.encode(`mirevald-kek:v${version}:${userId}`);
}

/**
 * PBKDF2-HMAC-SHA-512 (310,000 rounds) over the password, then HKDF-SHA-256
 * bound to the key version and user, to a non-extractable AES-GCM key usable
 * only to wrap and unwrap data keys.
 */
export async function deriveKeyEncryptionKey(
  password: Uint8Array<ArrayBuffer>,
  salt: Uint8Array<ArrayBuffer>,
  version: number,
  userId: string,
): Promise<CryptoKey> {
  const passwordKey = await subtle.importKey('raw', password, 'PBKDF2', false, ['deriveBits']);
  const stretched = new Uint8Array(
    await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-512', salt, iterations: PBKDF2_ITERATIONS }, passwordKey, 256),
  );
  try {
    const hkdfKey = await subtle.importKey('raw', stretched, 'HKDF', false, ['deriveKey']);
    return await subtle.deriveKey(
      { name: 'HKDF', hash: 'SHA-256', salt, info: kekInfo(version, userId) },
      hkdfKey,
      { name: 'AES-GCM', length: 256 },
      false,
      ['wrapKey', 'unwrapKey'],
    );
  } finally {
    stretched.fill(0);
  }
}

function byteList(bytes: ArrayBuffer | Uint8Array): number[] {
  return Array.from(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
}

/** Bytes from a JSON array of numbers 0-255 (text or parsed); throws `UnsealError` on anything else. */
export function bytesOf(value: unknown, expectedLength?: number): Uint8Array<ArrayBuffer> {
  const list = typeof value === 'string' ? safeParse(value) : value;
  if (!Array.isArray(list) || list.some((n) => !Number.isInteger(n) || n < 0 || n > 255)) {
    throw new UnsealError('malformed byte list');
  }
  if (expectedLength !== undefined && list.length !== expectedLength) throw new UnsealError('wrong byte length');
  return new Uint8Array(list as number[]);
}

function safeParse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The additional data that binds a row's payload: "<table>:<id>:<version>". */
export function rowBinding(table: string, id: string, version: number): string {
  return `${table}:${id}:${version}`;
}

async function freshDataKey(): Promise<CryptoKey> {
  const raw = randomBytes(DATA_KEY_BYTES);
  try {
    return await subtle.importKey('raw', raw, 'AES-GCM', true, ['encrypt', 'decrypt']);
  } finally {
    raw.fill(0);
  }
}

/** Encrypts text under a fresh data key bound to `binding`, and wraps that key under `kek`. */
export async function sealText(
  kek: CryptoKey,
  version: number,
  binding: string,
  plaintext: string,
): Promise<{ payload: EncryptedPayload; key: WrappedKey }> {
  const dataKey = await freshDataKey();
  const iv = randomBytes(IV_BYTES);
  const cipher = await subtle.encrypt(
    { name: 'AES-GCM', iv, additionalData: utf8.encode(binding), tagLength: 128 },
    dataKey,
    utf8.encode(plaintext),
  );
  const wrapIv = randomBytes(IV_BYTES);
  const wrapped = await subtle.wrapKey('raw', dataKey, kek, { name: 'AES-GCM', iv: wrapIv });
  return {
    payload: { v: version, iv: byteList(iv), cipher: byteList(cipher) },
    key: { iv: byteList(wrapIv), wrapped: byteList(wrapped) },
  };
}

/** The data key wrapped in `key`, unwrapped under `kek`; malformed or wrong-length bytes throw `UnsealError`. */
function unwrapDataKey(kek: CryptoKey, key: WrappedKey, extractable: boolean, usages: KeyUsage[]): Promise<CryptoKey> {
  return subtle.unwrapKey(
    'raw',
    bytesOf(key.wrapped, DATA_KEY_BYTES + 16),
    kek,
    { name: 'AES-GCM', iv: bytesOf(key.iv, IV_BYTES) },
    'AES-GCM',
    extractable,
    usages,
  );
}

/** Opens what `sealText` made; any mismatch throws `UnsealError`. */
export async function openText(
  kek: CryptoKey,
  binding: string,
  payload: EncryptedPayload,
  key: WrappedKey,
): Promise<string> {
  let dataKey: CryptoKey;
  try {
    dataKey = await unwrapDataKey(kek, key, false, ['decrypt']);
  } catch (error) {
    throw error instanceof UnsealError
      ? error
      : new UnsealError('the data key does not unwrap under this key', 'KEY_MISMATCH');
  }
  try {
    const plain = await subtle.decrypt(
      { name: 'AES-GCM', iv: bytesOf(payload.iv, IV_BYTES), additionalData: utf8.encode(binding), tagLength: 128 },
      dataKey,
      bytesOf(payload.cipher),
    );
    return fromUtf8.decode(plain);
  } catch (error) {
    throw error instanceof UnsealError
      ? error
      : new UnsealError('the payload does not open (wrong row, table or version)');
  }
}

/**
 * Re-wraps a data key from `oldKek` to `newKek` without touching the payload.
 * The raw key bytes exist only for the moment of the re-wrap.
 */
export async function rewrapKey(oldKek: CryptoKey, newKek: CryptoKey, key: WrappedKey): Promise<WrappedKey> {
  let raw: Uint8Array<ArrayBuffer> | null = null;
  try {
    const dataKey = await unwrapDataKey(oldKek, key, true, ['encrypt', 'decrypt']);
    raw = new Uint8Array(await subtle.exportKey('raw', dataKey));
    const extractable = await subtle.importKey('raw', raw, 'AES-GCM', true, ['encrypt', 'decrypt']);
    const iv = randomBytes(IV_BYTES);
    const wrapped = await subtle.wrapKey('raw', extractable, newKek, { name: 'AES-GCM', iv });
    return { iv: byteList(iv), wrapped: byteList(wrapped) };
  } finally {
    raw?.fill(0);
  }
}

// ---- Stored forms -------------------------------------------------------

/** The columns of an encrypted row for a record. */
export async function sealRecord(
  kek: CryptoKey,
  version: number,
  table: string,
  id: string,
  record: unknown,
): Promise<SealedColumns> {
  const { payload, key } = await sealText(kek, version, rowBinding(table, id, version), JSON.stringify(record));
  return {
    enc_payload: JSON.stringify({ v: payload.v, iv: payload.iv, cipher: payload.cipher }),
    dek_iv: JSON.stringify(key.iv),
    dek_cipher: JSON.stringify(key.wrapped),
  };
}

/** The payload of `enc_payload` text, or null when it does not parse as one. */
export function parsePayload(text: unknown): EncryptedPayload | null {
  if (typeof text !== 'string') return null;
  const parsed = safeParse(text) as Partial<EncryptedPayload> | undefined;
  if (!parsed || typeof parsed !== 'object' || !Array.isArray(parsed.iv) || !Array.isArray(parsed.cipher)) return null;
  return parsed as EncryptedPayload;
}

/** The key version a stored payload was written with; `fallback` when it carries none. */
export function payloadVersion(text: unknown, fallback: number): number {
  const payload = typeof text === 'string' ? (safeParse(text) as { v?: unknown } | undefined) : undefined;
  const v = payload && typeof payload === 'object' ? payload.v : undefined;
  return typeof v === 'number' && Number.isInteger(v) && v > 0 ? v : fallback;
}

/** Opens an encrypted row's record text; `binding` decides table and id, the payload its version. */
export async function openRecordText(
  kek: CryptoKey,
  table: string,
  id: string,
  columns: { enc_payload: unknown; dek_iv: unknown; dek_cipher: unknown },
  currentVersion: number,
): Promise<{ text: string; version: number }> {
  const version = payloadVersion(columns.enc_payload, currentVersion);
  const payload = parsePayload(columns.enc_payload);
  if (!payload) throw new UnsealError('the payload is not an encrypted payload');
  const key: WrappedKey = { iv: Array.from(bytesOf(columns.dek_iv)), wrapped: Array.from(bytesOf(columns.dek_cipher)) };
  const text = await openText(kek, rowBinding(table, id, version), payload, key);
  return { text, version };
}

/**
 * A sealed value kept in a text column outside the record rows (a queued
 * change's payload, the stored token): one JSON object under "$sealed".
 */
export interface SealedBlob {
  $sealed: { v: number; iv: number[]; cipher: number[]; dekIv: number[]; dek: number[] };
}

export async function sealBlob(kek: CryptoKey, version: number, binding: string, plaintext: string): Promise<string> {
  const { payload, key } = await sealText(kek, version, `${binding}:${version}`, plaintext);
  const blob: SealedBlob = {
    $sealed: { v: payload.v, iv: payload.iv, cipher: payload.cipher, dekIv: key.iv, dek: key.wrapped },
  };
  return JSON.stringify(blob);
}

/** The blob inside a stored text, or null when the text is not a sealed blob. */
export function parseBlob(text: unknown): SealedBlob['$sealed'] | null {
  if (typeof text !== 'string' || !text.startsWith('{"$sealed"')) return null;
  const parsed = safeParse(text) as SealedBlob | undefined;
  const inner = parsed?.$sealed;
  if (!inner || typeof inner !== 'object' || typeof inner.v !== 'number') return null;
  return inner;
}

export function isSealedBlob(text: unknown): boolean {
  return parseBlob(text) !== null;
}

export async function openBlob(kek: CryptoKey, binding: string, text: string): Promise<string> {
  const inner = parseBlob(text);
  if (!inner) throw new UnsealError('not a sealed value');
  return openText(
    kek,
    `${binding}:${inner.v}`,
    { v: inner.v, iv: inner.iv, cipher: inner.cipher },
    {
      iv: inner.dekIv,
      wrapped: inner.dek,
    },
  );
}

/** Re-wraps the data key of a sealed blob; the payload and its version stay. */
export async function rewrapBlob(oldKek: CryptoKey, newKek: CryptoKey, text: string): Promise<string> {
  const inner = parseBlob(text);
  if (!inner) throw new UnsealError('not a sealed value');
  const key = await rewrapKey(oldKek, newKek, { iv: inner.dekIv, wrapped: inner.dek });
  const blob: SealedBlob = { $sealed: { ...inner, dekIv: key.iv, dek: key.wrapped } };
  return JSON.stringify(blob);
}
