import { randomBytes } from 'node:crypto';

const SERVER_ID = /^[0-9a-f]{24}$/;

/** A new server id: 24 lower-case hexadecimal digits. */
export function newId(): string {
  return randomBytes(12).toString('hex');
}

/** True for ids the server made; anything else is a page's temporary id. */
export function isServerId(id: unknown): id is string {
  return typeof id === 'string' && SERVER_ID.test(id);
}
