import { describe, expect, it } from 'vitest';
import { tokenWith } from '../testing/sessionFixtures';
import { parseExpiresIn, remainingLifetime } from './tokenLifetime';
import { refreshDelayOf } from './tokenRefresh';

describe('parseExpiresIn', () => {
  it.each([
    ['3600', 3_600_000],
    [' 90 ', 90_000],
    ['1.5', 1_500],
    ['2h', 7_200_000],
    ['15 m', 900_000],
    ['90D', 7_776_000_000],
    ['250ms', 250],
    ['30 S', 30_000],
    ['0', 0],
    ['soon', 3_600_000],
    ['1.2.3', 3_600_000],
    ['-5s', 3_600_000],
    ['5 weeks', 3_600_000],
    ['', 3_600_000],
    [null, 3_600_000],
    [undefined, 3_600_000],
  ])('reads %j as %d ms', (text, ms) => {
    expect(parseExpiresIn(text)).toBe(ms);
  });
});

describe('refresh delay', () => {
  it.each([
    ['3600', 2_880_000],
    ['5s', 10_000],
    ['0', 10_000],
    [undefined, 2_880_000],
  ])('for a lifetime of %j waits %d ms', (text, ms) => {
    expect(refreshDelayOf(text)).toBe(ms);
  });
});

describe('remaining lifetime of a stored token', () => {
  const now = Date.UTC(2025, 0, 10, 12, 0, 0);
  const exp = now / 1000 + 600;

  it.each([
    ['a token with 10 minutes left', tokenWith({ exp, iat: exp - 3600 }), '600s'],
    ['an expired token', tokenWith({ exp: now / 1000 - 5 }), '0s'],
    ['a token without exp', tokenWith({ iat: now / 1000 }), '0s'],
    ['a token with a text exp', tokenWith({ exp: String(exp) }), '0s'],
    ['text without dots', 'not-a-token', '0s'],
    ['a payload that is not base64', 'head.!!!%%%.sig', '0s'],
    ['a payload that is not JSON', `head.${Buffer.from('not json').toString('base64url')}.sig`, '0s'],
    ['a payload that is JSON but not an object', `head.${Buffer.from('42').toString('base64url')}.sig`, '0s'],
    ['an empty payload', 'head..sig', '0s'],
  ])('%s gives %s', (_name, token, expected) => {
    expect(remainingLifetime(token, now)).toBe(expected);
  });

  it('reads base64url payloads whose standard form needs "+" and "/"', () => {
    // Claims chosen so the payload's base64 contains both "-" and "_" in url form.
    const claims = { exp, note: '>>>???~~~' };
    const token = tokenWith(claims);
    expect(token.split('.')[1]).toMatch(/[-_]/);
    expect(remainingLifetime(token, now)).toBe('600s');
  });
});
