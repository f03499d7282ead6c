/**
 * The cryptography of the local records, on the web view's Web Crypto:
 * a key-encryption key derived from the password, a fresh data key for every
 * sealed value or batch of values, and the stored text forms of both.
 *
 * Every sealed value is bound (AES-GCM additional data) to where it lives —
 * table, id and key version for a row — so a payload copied to another row,
 * table or version does not open.
 */

import { base64ToBytes, bytesToBase64 } from '@/core/native/services';

const subtle = globalThis.crypto.subtle;
const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder('utf-8', { fatal: true });

export const PBKDF2_ITERATIONS = 310_000;
const IV_BYTES = 12;
const DATA_KEY_BYTES = 32;
/** IVs one draw of the batch sealer's random source yields. */
const IVS_PER_DRAW = 256;

/** `enc_payload` text: key version at encryption, IV, ciphertext followed by the tag. */
export interface EncryptedPayload {
  v: number;
  iv: number[];
  cipher: number[];
}

/** A sealed row's columns with their byte lists as base64, for the database to write out as byte lists. */
export interface SealedColumnParts {
  v: number;
  iv: string;
  cipher: string;
  dekIv: string;
  dekCipher: string;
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

/** The JSON text of a byte list, as `JSON.stringify` writes the numbers, without the list in between. */
function byteListText(bytes: ArrayBuffer | Uint8Array): string {
  return `[${(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)).join(',')}]`;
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

/**
 * Bytes as a read of sealed rows hands them over: the stored byte list (text or parsed), or the
 * base64 that reads which only open the rows ask the database for. A stored list always starts
 * with "[", which base64 never does.
 */
function rowBytes(value: unknown, expectedLength?: number): Uint8Array<ArrayBuffer> {
  if (typeof value !== 'string' || value === '' || value.startsWith('[')) return bytesOf(value, expectedLength);
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    bytes = base64ToBytes(value) as Uint8Array<ArrayBuffer>;
  } catch {
    throw new UnsealError('malformed byte list');
  }
  if (expectedLength !== undefined && bytes.length !== expectedLength) throw new UnsealError('wrong byte length');
  return bytes;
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

/** A sealed value's own parts: key version, IV and ciphertext followed by the tag. */
interface SealedBytes {
  v: number;
  iv: Uint8Array;
  cipher: ArrayBuffer;
}

/**
 * Seals many values under one fresh data key, made and wrapped once: a page of records then costs
 * one encryption each instead of three Web Crypto calls. Every value still has its own IV and
 * binding and is stored beside the wrapped key, so each one opens on its own, exactly as a value
 * sealed alone. A sealer serves one batch (thousands of values, far below what random IVs under
 * one AES-GCM key allow) and is dropped with it.
 */
export class BatchSealer {
  /** The wrapped data key as its two stored texts (`dek_iv`, `dek_cipher`). */
  readonly keyIvText: string;
  readonly wrappedText: string;
  private readonly keyIvBase64: string;
  private readonly wrappedBase64: string;

  private constructor(
    readonly version: number,
    private readonly dataKey: CryptoKey,
    readonly key: WrappedKey,
  ) {
    this.keyIvText = JSON.stringify(key.iv);
    this.wrappedText = JSON.stringify(key.wrapped);
    this.keyIvBase64 = bytesToBase64(new Uint8Array(key.iv));
    this.wrappedBase64 = bytesToBase64(new Uint8Array(key.wrapped));
  }

  /** A sealer with a fresh data key wrapped under `kek`; `version` is the key version it writes. */
  static async create(kek: CryptoKey, version: number): Promise<BatchSealer> {
    const dataKey = await freshDataKey();
    const wrapIv = randomBytes(IV_BYTES);
    const wrapped = await subtle.wrapKey('raw', dataKey, kek, { name: 'AES-GCM', iv: wrapIv });
    return new BatchSealer(version, dataKey, { iv: byteList(wrapIv), wrapped: byteList(wrapped) });
  }

  /** IVs drawn ahead, many in one call to the random source: a page seals hundreds of values. */
  private ivPool = new Uint8Array(0);
  private ivAt = 0;

  /** A fresh random IV: a slice of one draw, never handed out twice. */
  private nextIv(): Uint8Array<ArrayBuffer> {
    if (this.ivAt + IV_BYTES > this.ivPool.length) {
      this.ivPool = randomBytes(IV_BYTES * IVS_PER_DRAW);
      this.ivAt = 0;
    }
    const iv = this.ivPool.slice(this.ivAt, this.ivAt + IV_BYTES);
    this.ivAt += IV_BYTES;
    return iv;
  }

  /** Encrypts text bound to `binding` under the batch's data key. */
  async sealBytes(binding: string, plaintext: string): Promise<SealedBytes> {
    const iv = this.nextIv();
    const cipher = await subtle.encrypt(
      { name: 'AES-GCM', iv, additionalData: utf8.encode(binding), tagLength: 128 },
      this.dataKey,
      utf8.encode(plaintext),
    );
    return { v: this.version, iv, cipher };
  }

  /** The columns of an encrypted row for a record. */
  async sealRecord(table: string, id: string, record: unknown): Promise<SealedColumns> {
    const sealed = await this.sealBytes(rowBinding(table, id, this.version), JSON.stringify(record));
    // The same text JSON.stringify({ v, iv, cipher }) writes for the byte lists.
    return {
      enc_payload: `{"v":${sealed.v},"iv":${byteListText(sealed.iv)},"cipher":${byteListText(sealed.cipher)}}`,
      dek_iv: this.keyIvText,
      dek_cipher: this.wrappedText,
    };
  }

  /** What `sealRecord` seals, with the byte lists left as base64: a third of their text's size. */
  async sealRecordParts(table: string, id: string, record: unknown): Promise<SealedColumnParts> {
    const sealed = await this.sealBytes(rowBinding(table, id, this.version), JSON.stringify(record));
    return {
      v: sealed.v,
      iv: bytesToBase64(sealed.iv),
      cipher: bytesToBase64(new Uint8Array(sealed.cipher)),
      dekIv: this.keyIvBase64,
      dekCipher: this.wrappedBase64,
    };
  }

  /** A sealed blob's text (see `SealedBlob`). */
  async sealBlob(binding: string, plaintext: string): Promise<string> {
    const sealed = await this.sealBytes(`${binding}:${this.version}`, plaintext);
    return (
      `{"$sealed":{"v":${sealed.v},"iv":${byteListText(sealed.iv)},"cipher":${byteListText(sealed.cipher)},` +
      `"dekIv":${this.keyIvText},"dek":${this.wrappedText}}}`
    );
  }
}

/** Encrypts text under a fresh data key bound to `binding`, and wraps that key under `kek`. */
export async function sealText(
  kek: CryptoKey,
  version: number,
  binding: string,
  plaintext: string,
): Promise<{ payload: EncryptedPayload; key: WrappedKey }> {
  const sealer = await BatchSealer.create(kek, version);
  const sealed = await sealer.sealBytes(binding, plaintext);
  return { payload: { v: sealed.v, iv: byteList(sealed.iv), cipher: byteList(sealed.cipher) }, key: sealer.key };
}

/** The data key wrapped in `key`, unwrapped under `kek`; malformed or wrong-length bytes throw `UnsealError`. */
function unwrapDataKey(
  kek: CryptoKey,
  key: { iv: unknown; wrapped: unknown },
  extractable: boolean,
  usages: KeyUsage[],
): Promise<CryptoKey> {
  return subtle.unwrapKey(
    'raw',
    rowBytes(key.wrapped, DATA_KEY_BYTES + 16),
    kek,
    { name: 'AES-GCM', iv: rowBytes(key.iv, IV_BYTES) },
    'AES-GCM',
    extractable,
    usages,
  );
}

/** Unwrapped data keys kept at most per key-encryption key; past this the set starts over. */
const OPENING_KEYS_LIMIT = 1024;

/**
 * Data keys unwrapped for opening, by key-encryption key and then by the wrapped key's stored
 * texts: the rows of one sealed batch share a data key, so a page of them unwraps it once. Only
 * non-extractable decrypt-only keys are kept, never key bytes, and only as long as their
 * key-encryption key is reachable: once the session drops it (lock, sign-out, rotation) its
 * keys go with it.
 */
const openingKeysByKek = new WeakMap<CryptoKey, Map<string, Promise<CryptoKey>>>();

/** The data key of a wrapped key (as given or as its stored texts) for decrypting; failures as `openText`'s. */
function openingKey(kek: CryptoKey, keyIv: unknown, wrapped: unknown): Promise<CryptoKey> {
  const unwrap = async () => {
    try {
      return await unwrapDataKey(kek, { iv: keyIv, wrapped }, false, ['decrypt']);
    } catch (error) {
      throw error instanceof UnsealError
        ? error
        : new UnsealError('the data key does not unwrap under this key', 'KEY_MISMATCH');
    }
  };
  if (typeof keyIv !== 'string' || typeof wrapped !== 'string') return unwrap();
  let keys = openingKeysByKek.get(kek);
  if (!keys) openingKeysByKek.set(kek, (keys = new Map()));
  const cacheKey = `${keyIv}|${wrapped}`;
  const known = keys.get(cacheKey);
  if (known) return known;
  if (keys.size >= OPENING_KEYS_LIMIT) keys.clear();
  const unwrapping = unwrap();
  keys.set(cacheKey, unwrapping);
  // A key that does not unwrap is not remembered: the error is the row's, not the key's.
  unwrapping.catch(() => {
    if (keys.get(cacheKey) === unwrapping) keys.delete(cacheKey);
  });
  return unwrapping;
}

/** Decrypts `cipher` bound to `binding` under an opened data key; any mismatch throws `UnsealError`. */
async function openBytes(dataKey: CryptoKey, binding: string, iv: unknown, cipher: unknown): Promise<string> {
  try {
    const plain = await subtle.decrypt(
      { name: 'AES-GCM', iv: rowBytes(iv, IV_BYTES), additionalData: utf8.encode(binding), tagLength: 128 },
      dataKey,
      rowBytes(cipher),
    );
    return fromUtf8.decode(plain);
  } catch (error) {
    throw error instanceof UnsealError
      ? error
      : new UnsealError('the payload does not open (wrong row, table or version)');
  }
}

/** Opens what `sealText` made; any mismatch throws `UnsealError`. */
export async function openText(
  kek: CryptoKey,
  binding: string,
  payload: EncryptedPayload,
  key: WrappedKey,
): Promise<string> {
  const text = (value: unknown) => (typeof value === 'string' ? value : JSON.stringify(value));
  const dataKey = await openingKey(kek, text(key.iv), text(key.wrapped));
  return openBytes(dataKey, binding, payload.iv, payload.cipher);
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

/** The columns of an encrypted row for a record, under a data key of its own. */
export async function sealRecord(
  kek: CryptoKey,
  version: number,
  table: string,
  id: string,
  record: unknown,
): Promise<SealedColumns> {
  return (await BatchSealer.create(kek, version)).sealRecord(table, id, record);
}

/** The payload of `enc_payload` text, or null when it does not parse as one. */
export function parsePayload(text: unknown): EncryptedPayload | null {
  if (typeof text !== 'string') return null;
  const parsed = safeParse(text) as Partial<EncryptedPayload> | undefined;
  if (!parsed || typeof parsed !== 'object' || !Array.isArray(parsed.iv) || !Array.isArray(parsed.cipher)) return null;
  return parsed as EncryptedPayload;
}

/** A payload as a read of sealed rows hands it over: stored, or with its byte lists as base64. */
function parseReadPayload(text: unknown): { v?: unknown; iv: unknown; cipher: unknown } | null {
  if (typeof text !== 'string') return null;
  const parsed = safeParse(text) as { v?: unknown; iv?: unknown; cipher?: unknown } | undefined;
  const bytesLike = (value: unknown) => Array.isArray(value) || (typeof value === 'string' && value !== '');
  if (!parsed || typeof parsed !== 'object' || !bytesLike(parsed.iv) || !bytesLike(parsed.cipher)) return null;
  return parsed as { v?: unknown; iv: unknown; cipher: unknown };
}

/** The key version a stored payload was written with; `fallback` when it carries none. */
export function payloadVersion(text: unknown, fallback: number): number {
  const payload = typeof text === 'string' ? (safeParse(text) as { v?: unknown } | undefined) : undefined;
  return versionOr(payload && typeof payload === 'object' ? payload.v : undefined, fallback);
}

function versionOr(v: unknown, fallback: number): number {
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
  const payload = parseReadPayload(columns.enc_payload);
  if (!payload) throw new UnsealError('the payload is not an encrypted payload');
  const version = versionOr(payload.v, currentVersion);
  const dataKey = await openingKey(kek, columns.dek_iv, columns.dek_cipher);
  const text = await openBytes(dataKey, rowBinding(table, id, version), payload.iv, payload.cipher);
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
  return (await BatchSealer.create(kek, version)).sealBlob(binding, plaintext);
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
