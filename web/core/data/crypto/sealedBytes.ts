/**
 * What sealing and opening share: the stored shapes of a sealed value and its wrapped data key, the
 * error a value that does not open throws, the random source, the byte-list texts the rows store (and
 * the base64 some reads hand over instead), and the binding that ties a row's payload to its place.
 */

import { base64ToBytes } from '@/core/native/services';

export const IV_BYTES = 12;
export const DATA_KEY_BYTES = 32;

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

export function byteList(bytes: ArrayBuffer | Uint8Array): number[] {
  return Array.from(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
}

/** The JSON text of a byte list, as `JSON.stringify` writes the numbers, without the list in between. */
export function byteListText(bytes: ArrayBuffer | Uint8Array): string {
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
export function rowBytes(value: unknown, expectedLength?: number): Uint8Array<ArrayBuffer> {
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

export function safeParse(text: string): unknown {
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
