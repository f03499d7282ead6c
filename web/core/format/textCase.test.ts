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
    // Identifiers are shown as they were typed: e-mail addresses, admission numbers, class codes.
    ['Admin@Demo.school', false, 'Admin@Demo.school'],
    ['admin@demo.school', false, 'admin@demo.school'],
    ['DMC/2025/060', false, 'DMC/2025/060'],
    ['WALK/001', false, 'WALK/001'],
    ['walk/001', false, 'walk/001'],
    ['JSS 2 A', false, 'JSS 2 A'],
    ['JSS 2 A', true, 'JSS 2 A'],
    // Plain words beside a number are still words.
    ['12 broad street', false, '12 Broad Street'],
    ['primary 1', false, 'Primary 1'],
    ['PENDING', false, 'Pending'],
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
