import { describe, expect, it } from 'vitest';
import { countText, statusParts } from './editorText';

describe('countText', () => {
  it.each([
    ['onetwo', { char: 6, words: 1 }],
    ['  ', { char: 2, words: 0 }],
    ['', { char: 0, words: 0 }],
    [' a  b\tc ', { char: 8, words: 3 }],
    ['😀', { char: 2, words: 1 }],
  ])('%j', (text, counts) => {
    expect(countText(text)).toEqual(counts);
  });
});

describe('statusParts', () => {
  it.each([
    [{ char: 1, words: 1 }, undefined, '1 word', '1 char', false, null, false],
    [{ char: 6, words: 2 }, 0, '2 words', '6 chars', false, null, false],
    [{ char: 9, words: 1 }, 10, '1 word', '9 / 10 chars', false, '1 remaining', false],
    [{ char: 10, words: 1 }, 10, '1 word', '10 / 10 chars', true, '0 remaining', true],
    [{ char: 1, words: 1 }, 1, '1 word', '1 / 1 char', true, '0 remaining', true],
    [{ char: 0, words: 0 }, 10, '0 words', '0 / 10 chars', false, '10 remaining', false],
  ])('%j with max %s', (counts, max, words, chars, charsWarning, remaining, remainingWarning) => {
    expect(statusParts(counts, max)).toEqual({ words, chars, charsWarning, remaining, remainingWarning });
  });
});
