/**
 * The cryptography of the local records, on the web view's Web Crypto:
 * a key-encryption key derived from the password, a fresh data key for every
 * sealed value or batch of values, and the stored text forms of both. This
 * file holds the stored forms (a record row's columns, a sealed blob) and is
 * the door the rest of the data layer uses; the key derivation, the sealer,
 * the opening and the shared byte forms sit in the files beside it.
 *
 * Every sealed value is bound (AES-GCM additional data) to where it lives —
 * table, id and key version for a row — so a payload copied to another row,
 * table or version does not open.
 */

import { BatchSealer } from './batchSealer';
import { openBytes, openingKey, openText, rewrapKey } from './dataKeyOpening';
import { rowBinding, safeParse, UnsealError, type EncryptedPayload, type SealedColumns } from './sealedBytes';

export { BatchSealer, sealText } from './batchSealer';
export { openText, rewrapKey } from './dataKeyOpening';
export { deriveKeyEncryptionKey, PBKDF2_ITERATIONS } from './keyDerivation';
export {
  bytesOf,
  isKeyMismatch,
  randomBytes,
  rowBinding,
  UnsealError,
  type EncryptedPayload,
  type SealedColumnParts,
  type SealedColumns,
  type WrappedKey,
} from './sealedBytes';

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
