/**
 * The bearer token kept in the local database for offline unlock. The token
 * itself is sealed under the record key; only its `exp` and `iat` claims and
 * the time of the last server contact stay readable, which is all the
 * offline-unlock check needs before a key exists.
 */
import { nowIso, type DataContext } from './context';
import { isSealedBlob, openBlob, sealBlob } from './crypto/sealing';

const TOKEN_KEY = 'currentToken';
const CLAIMS_KEY = 'currentTokenClaims';
const LAST_CONTACT_KEY = 'lastOnlineCheck';
const TOKEN_BINDING = '_meta:currentToken';

export interface TokenClaims {
  exp?: number;
  iat?: number;
}

/** A stored token that does not open under the derived key: the password was wrong. */
export class InvalidPasswordError extends Error {
  readonly code = 'INVALID_PASSWORD';

  constructor() {
    super('Invalid password');
    this.name = 'InvalidPasswordError';
  }
}

/** The claims of a token's payload segment, or null when it cannot be decoded. */
export function decodeTokenClaims(token: string): TokenClaims | null {
  try {
    const segment = token.split('.')[1];
    if (!segment) return null;
    const base64 = segment.replace(/-/g, '+').replace(/_/g, '/');
    const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4);
    const json = new TextDecoder().decode(Uint8Array.from(atob(padded), (c) => c.charCodeAt(0)));
    const parsed: unknown = JSON.parse(json);
    return typeof parsed === 'object' && parsed !== null ? (parsed as TokenClaims) : null;
  } catch {
    return null;
  }
}

function readableClaims(claims: TokenClaims | null): TokenClaims {
  const out: TokenClaims = {};
  if (typeof claims?.exp === 'number') out.exp = claims.exp;
  if (typeof claims?.iat === 'number') out.iat = claims.iat;
  return out;
}

async function readMeta(ctx: DataContext, key: string): Promise<string | null> {
  const rows = await ctx.handle().select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [key]);
  return rows.length > 0 ? rows[0].value : null;
}

async function writeMeta(ctx: DataContext, key: string, value: string): Promise<void> {
  await ctx.handle().execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, value]);
}

/**
 * Keeps a token given while no key is in memory (sign-in sets the token
 * before the key is derived) until the key exists.
 */
export class TokenKeeper {
  private pending: string | null = null;

  async setToken(ctx: DataContext, token: string): Promise<void> {
    if (typeof token !== 'string' || token.length === 0) throw new Error('Token required');
    await writeMeta(ctx, CLAIMS_KEY, JSON.stringify(readableClaims(decodeTokenClaims(token))));
    await writeMeta(ctx, LAST_CONTACT_KEY, nowIso());
    const key = ctx.keys.key;
    if (!key) {
      this.pending = token;
      return;
    }
    this.pending = null;
    await writeMeta(ctx, TOKEN_KEY, await sealBlob(key, ctx.keyVersion, TOKEN_BINDING, token));
  }

  /** Seals a token kept while locked, or one stored in clear by an older version, once a key exists. */
  async sealPending(ctx: DataContext): Promise<void> {
    const key = ctx.keys.key;
    if (!key) return;
    let token = this.pending;
    if (token === null) {
      const stored = await readMeta(ctx, TOKEN_KEY);
      if (stored === null || isSealedBlob(stored)) return;
      token = stored;
      await writeMeta(ctx, CLAIMS_KEY, JSON.stringify(readableClaims(decodeTokenClaims(token))));
    }
    await writeMeta(ctx, TOKEN_KEY, await sealBlob(key, ctx.keyVersion, TOKEN_BINDING, token));
    if (this.pending === token) this.pending = null;
  }

  /**
   * The stored token, or null when none is stored. Needs the key: locked it
   * fails with the lock error; a token that does not open means the key came
   * from a wrong password.
   */
  async getCurrentToken(ctx: DataContext): Promise<string | null> {
    if (this.pending !== null) return this.pending;
    const stored = await readMeta(ctx, TOKEN_KEY);
    if (stored === null) return null;
    if (!isSealedBlob(stored)) return stored;
    const key = await ctx.keys.requireKey();
    try {
      return await openBlob(key, TOKEN_BINDING, stored);
    } catch {
      throw new InvalidPasswordError();
    }
  }

  /** The readable claims of the stored token, or null when no token is stored. */
  async getTokenClaims(ctx: DataContext): Promise<TokenClaims | null> {
    if (this.pending !== null) return readableClaims(decodeTokenClaims(this.pending));
    const stored = await readMeta(ctx, TOKEN_KEY);
    if (stored === null) return null;
    if (!isSealedBlob(stored)) return readableClaims(decodeTokenClaims(stored));
    const claims = await readMeta(ctx, CLAIMS_KEY);
    try {
      return readableClaims(claims ? (JSON.parse(claims) as TokenClaims) : null);
    } catch {
      return {};
    }
  }

  /** True when no token is stored, its claims cannot be read, or its expiry is past. */
  async isTokenExpired(ctx: DataContext): Promise<boolean> {
    try {
      const claims = await this.getTokenClaims(ctx);
      if (!claims || typeof claims.exp !== 'number') return true;
      return claims.exp * 1000 < Date.now();
    } catch {
      return true;
    }
  }

  /** True when a token is stored and has expired; false when reading fails. */
  async hasExpiredToken(ctx: DataContext): Promise<boolean> {
    try {
      const claims = await this.getTokenClaims(ctx);
      if (claims === null) return false;
      return typeof claims.exp !== 'number' || claims.exp * 1000 < Date.now();
    } catch {
      return false;
    }
  }

  forget(): void {
    this.pending = null;
  }
}
