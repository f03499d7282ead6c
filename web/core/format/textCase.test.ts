import { describe, expect, it } from 'vitest';
import { sentenceCase, titleCase } from './textCase';

describe('titleCase', () => {
  it.each<[string | undefined | null, boolean, string]>([
    ['ada  lovelace', false, 'Ada  Lovelace'],
    ['jss1', true, 'JSS1'],
    ['primary', true, 'Primary'],
    ['  mr ADE  ', false, 'Mr Ade'],
    [undefined, false, 'Null'],
    [null, false, 'Null'],
    ['Null', true, 'Null'],
  ])('%j (acronym %s) → %j', (text, acronym, expected) => {
    expect(titleCase(text, acronym)).toBe(expected);
  });
});

describe('sentenceCase', () => {
  it.each<[string | undefined | null, string]>([
    ['GOOD WORK. KEEP IT UP', 'Good work. Keep it up'],
    ['   ', 'Nill'],
    [undefined, 'Nill'],
    [null, 'Nill'],
  ])('%j → %j', (text, expected) => {
    expect(sentenceCase(text)).toBe(expected);
  });
});
