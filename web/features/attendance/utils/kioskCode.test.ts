// @vitest-environment node
import { createHmac } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { CLASSROOM_CODE_VECTORS, classroomCodeCounter } from '@qen/contract';
import { kioskCheckInCode, secondsLeft } from './kioskCode';

/** The same code made with node's own HMAC, as the server makes it. */
function nodeCode(key: string, counter: number): string {
  const mac = createHmac('sha256', Buffer.from(key, 'utf8')).update(String(counter)).digest();
  return (mac.readUInt32BE(0) % 36 ** 6).toString(36).toUpperCase().padStart(6, '0');
}

describe('kioskCheckInCode', () => {
  it.each(CLASSROOM_CODE_VECTORS)('key $key at step $counter gives $code', async ({ key, counter, code }) => {
    expect(await kioskCheckInCode(key, counter)).toBe(code);
    expect(nodeCode(key, counter)).toBe(code);
  });

  it('pads a value below 36^5 with a leading zero to six characters', async () => {
    const mac = createHmac('sha256', 'k7Qm2XcR9vLp4TzA0bWn8sEy').update('59000008').digest();
    expect(mac.readUInt32BE(0) % 36 ** 6).toBeLessThan(36 ** 5);
    expect(await kioskCheckInCode('k7Qm2XcR9vLp4TzA0bWn8sEy', 59000008)).toBe('025R3O');
  });

  it.each([
    ['a long random key', 'Zx9-_QpL0mN3vB7cR2tY6uI1oP4aS8dF5gH0jK'],
    ['a one-letter key', 'a'],
  ])('matches node:crypto for %s at several steps', async (_, key) => {
    for (const counter of [0, 7, 59_000_123, 2 ** 31 + 5]) {
      expect(await kioskCheckInCode(key, counter)).toBe(nodeCode(key, counter));
    }
  });

  it('is the same for two screens with one key, and changes at the boundary', async () => {
    const at = Date.UTC(2026, 11, 15, 9, 0, 0);
    const [a, b] = await Promise.all([
      kioskCheckInCode('screen-key', classroomCodeCounter(at - 1)),
      kioskCheckInCode('screen-key', classroomCodeCounter(at - 1)),
    ]);
    expect(a).toBe(b);
    expect(await kioskCheckInCode('screen-key', classroomCodeCounter(at))).not.toBe(a);
  });
});

describe('secondsLeft', () => {
  const boundary = Date.UTC(2026, 11, 15, 9, 0, 30);
  it.each([
    ['exactly at a boundary', boundary, 30],
    ['half a second after it', boundary + 500, 30],
    ['one second after it', boundary + 1000, 29],
    ['in the last second before the next', boundary + 29_000, 1],
    ['a millisecond before the next', boundary + 29_999, 1],
  ])('%s', (_, ms, left) => {
    expect(secondsLeft(ms)).toBe(left);
  });

  it('counts steps of 30 seconds from 1970 UTC', () => {
    expect(classroomCodeCounter(boundary - 1)).toBe(classroomCodeCounter(boundary) - 1);
    expect(classroomCodeCounter(boundary + 29_999)).toBe(classroomCodeCounter(boundary));
    expect(classroomCodeCounter(30_000)).toBe(1);
  });
});
