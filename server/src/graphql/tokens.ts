import { SignJWT, jwtVerify, errors as joseErrors } from 'jose';
import { randomBytes } from 'node:crypto';
import { isCurrentSession, sessionState } from '../shared/sessionVersions.js';
import type { Storage } from '../storage/db.js';
import type { Identity, Role } from '../shared/identity.js';

const ISSUER = 'qen-stand-in-server';

/** Why a token proves nothing: past its time, ended by a session-ending event, or not ours. */
export type TokenProblem = 'expired' | 'revoked' | 'invalid';

/** What a valid token proves: who, and until when (ms since the epoch). */
export interface VerifiedToken {
  identity: Identity;
  expiresAtMs: number;
}

/**
 * Signs and checks the bearer tokens: HS256 JWTs carrying `sub`, `role`, `school`, `sv` (the
 * account's session version), `sid` (the sign-in, kept by refreshes), `iat` and `exp`.
 */
export class TokenService {
  private readonly key: Uint8Array;

  /** The signing key lives in the data folder's meta table, so tokens survive a restart. */
  constructor(
    private readonly storage: Storage,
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
    const sv = sessionState(this.storage, identity.userId)?.version ?? 0;
    const sid = identity.sessionId ?? randomBytes(12).toString('hex');
    const token = await new SignJWT({ role: identity.role, school: identity.schoolId, sv, sid })
      .setProtectedHeader({ alg: 'HS256' })
      .setSubject(identity.userId)
      .setIssuer(ISSUER)
      .setIssuedAt(now)
      .setExpirationTime(now + lifetime)
      .sign(this.key);
    return { token, expiresIn: String(lifetime) };
  }

  /** The identity a token proves, or why it proves none. Never throws. */
  async verify(token: string): Promise<Identity | TokenProblem> {
    const result = await this.check(token);
    return typeof result === 'string' ? result : result.identity;
  }

  /**
   * The identity a token proves and when it expires, or why it proves none: a token is revoked
   * when its session version is no longer the account's, or the account is gone or not ACTIVE
   * (a deleted school, a disapproved staff member). Never throws.
   */
  async check(token: string): Promise<VerifiedToken | TokenProblem> {
    try {
      const { payload } = await jwtVerify(token, this.key, { issuer: ISSUER, algorithms: ['HS256'] });
      const role = payload.role as Role;
      if (typeof payload.sub !== 'string' || typeof payload.school !== 'string' || typeof payload.exp !== 'number')
        return 'invalid';
      if (role !== 'admin' && role !== 'teacher' && role !== 'non-teaching-staff') return 'invalid';
      const state = sessionState(this.storage, payload.sub);
      if (!state || !state.active || !isCurrentSession(state, payload.sv, payload.sid)) return 'revoked';
      const sessionId = typeof payload.sid === 'string' ? payload.sid : undefined;
      return {
        identity: { userId: payload.sub, role, schoolId: payload.school, sessionId },
        expiresAtMs: payload.exp * 1000,
      };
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
