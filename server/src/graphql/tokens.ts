import { SignJWT, jwtVerify, errors as joseErrors } from 'jose';
import { randomBytes } from 'node:crypto';
import type { Storage } from '../storage/db.js';
import type { Identity, Role } from './context.js';

const ISSUER = 'qen-stand-in-server';

/** Signs and checks the bearer tokens: HS256 JWTs carrying `sub`, `role`, `school`, `iat` and `exp`. */
export class TokenService {
  private readonly key: Uint8Array;

  /** The signing key lives in the data folder's meta table, so tokens survive a restart. */
  constructor(
    storage: Storage,
    private readonly lifetimeSeconds: () => number,
  ) {
    let secret = storage.getMeta('token_secret');
    if (!secret) {
      secret = randomBytes(32).toString('hex');
      storage.setMeta('token_secret', secret);
    }
    this.key = Buffer.from(secret, 'hex');
  }

  /**
   * A fresh token for the identity and its lifetime text for `expiresIn` (seconds, e.g. "3600").
   * `lifetime` overrides the configured one (tests use it to make already-expired tokens).
   */
  async issue(identity: Identity, lifetime = this.lifetimeSeconds()): Promise<{ token: string; expiresIn: string }> {
    const now = Math.floor(Date.now() / 1000);
    const token = await new SignJWT({ role: identity.role, school: identity.schoolId })
      .setProtectedHeader({ alg: 'HS256' })
      .setSubject(identity.userId)
      .setIssuer(ISSUER)
      .setIssuedAt(now)
      .setExpirationTime(now + lifetime)
      .sign(this.key);
    return { token, expiresIn: String(lifetime) };
  }

  /**
   * The identity a token proves, or a reason it proves none ("expired" or "invalid").
   * Never throws.
   */
  async verify(token: string): Promise<Identity | 'expired' | 'invalid'> {
    try {
      const { payload } = await jwtVerify(token, this.key, { issuer: ISSUER, algorithms: ['HS256'] });
      const role = payload.role as Role;
      if (typeof payload.sub !== 'string' || typeof payload.school !== 'string') return 'invalid';
      if (role !== 'admin' && role !== 'teacher' && role !== 'non-teaching-staff') return 'invalid';
      return { userId: payload.sub, role, schoolId: payload.school };
    } catch (err) {
      return err instanceof joseErrors.JWTExpired ? 'expired' : 'invalid';
    }
  }
}

/** The token of an `authorization` value "Bearer <token>", or null when there is none. */
export function bearerToken(header: unknown): string | null {
  if (typeof header !== 'string') return null;
  const match = /^Bearer\s+(\S+)$/i.exec(header.trim());
  return match ? match[1] : null;
}
