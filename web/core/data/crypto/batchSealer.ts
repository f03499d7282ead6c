/**
 * Sealing: a fresh data key wrapped under the key-encryption key, and values encrypted under it, each
 * with its own IV and bound (AES-GCM additional data) to where it lives. `BatchSealer` keeps one
 * data key for a batch of values; a value sealed alone is a batch of one.
 */

import { bytesToBase64 } from '@/core/native/services';
import {
  byteList,
  byteListText,
  DATA_KEY_BYTES,
  IV_BYTES,
  randomBytes,
  rowBinding,
  type EncryptedPayload,
  type SealedColumnParts,
  type SealedColumns,
  type WrappedKey,
} from './sealedBytes';

const subtle = globalThis.crypto.subtle;
const utf8 = new TextEncoder();

/** IVs one draw of the batch sealer's random source yields. */
const IVS_PER_DRAW = 256;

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
