import { describe, expect, it } from 'vitest';
import { buildFtsQuery } from './ftsQuery';

describe('buildFtsQuery', () => {
  it.each([
    ['ada lov', '"ada"* "lov"*'],
    ["O'Brien", `"O'Brien"*`],
    ['john@x.com', '"john@x.com"*'],
    ['AND', '"AND"*'],
    ['say "hi"', '"say"* """hi"""*'],
    ['  (x-ray)  ', '"(x-ray)"*'],
  ])('%s', (text, query) => {
    expect(buildFtsQuery(text)).toBe(query);
  });

  it.each(['', '   ', '*** ---', '" ^ :'])('leaves nothing to search for in %j', (text) => {
    expect(buildFtsQuery(text)).toBeNull();
  });
});
