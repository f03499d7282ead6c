import { describe, expect, it } from 'vitest';
import { isInputInvalid, parseTyped } from './inputRules';

describe('input validity', () => {
  it.each<[Parameters<typeof isInputInvalid>[0], unknown, number | undefined, boolean]>([
    ['password', 'abcdefg', 8, true],
    ['password', 'abcdefgh', 8, false],
    ['password', 'abc', undefined, true],
    ['password', 'abcd', undefined, false],
    ['email', 'a@b.co', undefined, false],
    ['email', ' a@b.co ', undefined, false],
    ['email', 'a@b', undefined, true],
    ['email', 'a b@c.de', undefined, true],
    ['number', 0, 0, false],
    ['number', 0, undefined, true],
    ['number', Number.NaN, 0, true],
    ['number', '', 0, true],
    ['number', '5', 1, false],
    ['telephone', '080123456', undefined, true],
    ['telephone', '0801234567', undefined, false],
    ['date', '', undefined, true],
    ['text', 'ab', undefined, true],
    [undefined, 'abc', undefined, false],
    ['text', 'abcd', 5, true],
  ])('%s %j (min %s) invalid: %s', (kind, value, min, expected) => {
    expect(isInputInvalid(kind, value, min)).toBe(expected);
  });

  it.each<[Parameters<typeof parseTyped>[0], string, boolean, string | number]>([
    ['number', '', false, ''],
    ['number', '12', false, 12],
    ['text', '  Ada ', false, 'Ada'],
    ['text', '  Ada ', true, '  Ada '],
  ])('%s typed %j (as typed %s) → %j', (kind, raw, keep, expected) => {
    expect(parseTyped(kind, raw, keep)).toBe(expected);
  });
});
