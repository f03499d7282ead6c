/** Reading token lifetimes: the server's `expiresIn` text and the claims of a stored token. */
import { decodeTokenClaims } from '@/core/data/tokenStore';

export const DEFAULT_TOKEN_LIFETIME_MS = 3_600_000;

const UNIT_MS: Readonly<Record<string, number>> = { ms: 1, s: 1_000, m: 60_000, h: 3_600_000, d: 86_400_000 };
const PLAIN_NUMBER = /^[\d.]+$/;
const NUMBER_WITH_UNIT = /^(\d+(?:\.\d+)?|\.\d+)\s*(ms|s|m|h|d)$/i;

/**
 * A token lifetime in milliseconds: plain numbers are seconds, a number with
 * "ms", "s", "m", "h" or "d" is read in that unit; anything else, missing or
 * empty gives one hour.
 */
export function parseExpiresIn(expiresIn: unknown): number {
  if (expiresIn === null || expiresIn === undefined) return DEFAULT_TOKEN_LIFETIME_MS;
  const text = String(expiresIn).trim();
  if (text === '') return DEFAULT_TOKEN_LIFETIME_MS;
  if (PLAIN_NUMBER.test(text)) {
    const seconds = Number(text);
    if (Number.isFinite(seconds)) return seconds * 1_000;
  }
  const match = NUMBER_WITH_UNIT.exec(text);
  if (match) return Number(match[1]) * UNIT_MS[match[2].toLowerCase()];
  return DEFAULT_TOKEN_LIFETIME_MS;
}

/**
 * What is left of a token's life as an `expiresIn` text: the whole seconds
 * until its `exp` (never below 0) and "s"; "0s" when its claims cannot be read.
 */
export function remainingLifetime(token: string, now = Date.now()): string {
  const exp = decodeTokenClaims(token)?.exp;
  if (typeof exp !== 'number' || !Number.isFinite(exp)) return '0s';
  return `${Math.max(0, Math.floor((exp * 1_000 - now) / 1_000))}s`;
}
