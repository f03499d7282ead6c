import { createCipheriv, createDecipheriv, randomBytes } from 'node:crypto';
import type { Storage } from '../../storage/db.js';

/** The server setting that holds the key secrets are sealed under; made at random on first use. */
const KEY_SETTING = 'messaging_seal_key';

function sealKey(storage: Storage): Buffer {
  let hex = storage.getMeta(KEY_SETTING);
  if (!hex) {
    hex = randomBytes(32).toString('hex');
    storage.setMeta(KEY_SETTING, hex);
  }
  return Buffer.from(hex, 'hex');
}

/** A secret as kept at rest: AES-256-GCM under the server's key, "iv.tag.ciphertext" in Base64. */
export function seal(storage: Storage, secret: string): string {
  const iv = randomBytes(12);
  const cipher = createCipheriv('aes-256-gcm', sealKey(storage), iv);
  const body = Buffer.concat([cipher.update(secret, 'utf8'), cipher.final()]);
  return [iv, cipher.getAuthTag(), body].map((part) => part.toString('base64')).join('.');
}

/** The secret back, or null when the sealed text was not made under this server's key. */
export function unseal(storage: Storage, sealed: string): string | null {
  const [iv, tag, body] = sealed.split('.').map((part) => Buffer.from(part, 'base64'));
  if (!iv || !tag || !body) return null;
  try {
    const decipher = createDecipheriv('aes-256-gcm', sealKey(storage), iv);
    decipher.setAuthTag(tag);
    return Buffer.concat([decipher.update(body), decipher.final()]).toString('utf8');
  } catch {
    return null;
  }
}
