/** Small factories for session tests: storages, tokens and login answers. */
import { randomBytes } from 'node:crypto';

export { memoryStorage } from '@/testing/memoryStorage';

export function serverId(): string {
  return randomBytes(12).toString('hex');
}

function base64url(text: string): string {
  return Buffer.from(text, 'utf8').toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/** A token shaped like the server's: three dot-separated parts, the claims readable in the second. */
export function tokenWith(claims: Record<string, unknown>): string {
  return `${base64url('{"alg":"HS256"}')}.${base64url(JSON.stringify(claims))}.c2lnbmF0dXJl`;
}

/** A token issued `ageMs` ago that lives `lifetimeMs` from its issue. */
export function tokenIssued(now: number, lifetimeMs = 3_600_000, ageMs = 0): string {
  const iat = Math.floor((now - ageMs) / 1000);
  return tokenWith({ sub: 'user', iat, exp: iat + Math.floor(lifetimeMs / 1000) });
}

export function teacherLoginData(teacher: Record<string, unknown>, token: string, expiresIn = '3600') {
  return { teacherLogin: { token, expiresIn, teacher } };
}

export function adminLoginData(admin: Record<string, unknown>, token: string, expiresIn = '3600') {
  return { login: { token, expiresIn, admin } };
}

export function staffLoginData(staff: Record<string, unknown>, token: string, expiresIn = '3600') {
  return { staffLogin: { token, expiresIn, role: 'BURSAR', staff } };
}
