/**
 * The key-encryption key, derived from the password: stretched by PBKDF2, then bound by HKDF to the
 * key version and the user, so one password gives each user and each version a key of its own.
 */

const subtle = globalThis.crypto.subtle;
const utf8 = new TextEncoder();

export const PBKDF2_ITERATIONS = 310_000;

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
