/**
 * Opening: the wrapped data key unwrapped under the key-encryption key (kept for the rows that share
 * it, never as bytes), the value decrypted against its binding, and re-wrapping a data key under a
 * new key-encryption key without touching what it sealed.
 */

import {
  byteList,
  DATA_KEY_BYTES,
  IV_BYTES,
  randomBytes,
  rowBytes,
  UnsealError,
  type EncryptedPayload,
  type WrappedKey,
} from './sealedBytes';

const subtle = globalThis.crypto.subtle;
const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder('utf-8', { fatal: true });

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
export function openingKey(kek: CryptoKey, keyIv: unknown, wrapped: unknown): Promise<CryptoKey> {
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
export async function openBytes(dataKey: CryptoKey, binding: string, iv: unknown, cipher: unknown): Promise<string> {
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
