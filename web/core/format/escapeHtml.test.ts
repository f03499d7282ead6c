import { describe, expect, it } from 'vitest';
import { escapeHtml } from './escapeHtml';

describe('escapeHtml', () => {
  it.each([
    ['plain text', 'Adaeze Okafor', 'Adaeze Okafor'],
    ['markup', '<b>Ann</b>', '&lt;b&gt;Ann&lt;/b&gt;'],
    ['an ampersand first, so entities are not doubled', 'A & B &amp;', 'A &amp; B &amp;amp;'],
    ['both quotes (attribute values in either quote stay closed)', `"x" 'y'`, '&quot;x&quot; &#39;y&#39;'],
    ['a script', '<script>alert(1)</script>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['null', null, ''],
    ['undefined', undefined, ''],
    ['a number', 42.5, '42.5'],
    ['zero', 0, '0'],
  ])('%s', (_, value, expected) => {
    expect(escapeHtml(value)).toBe(expected);
  });
});
