import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import {
  encodeToken,
  formulaToken,
  plainTextToHtml,
  scriptText,
  scriptToken,
  tokenizeScripts,
  tokensToHtml,
  tokensToText,
  type ScriptKind,
} from './inlineMathToken';

/** Any text: every code point, and halves of surrogate pairs standing alone. */
const anyText = fc
  .array(
    fc.oneof(
      fc.string({ unit: 'binary' }),
      fc.integer({ min: 0xd800, max: 0xdfff }).map((c) => String.fromCharCode(c)),
    ),
  )
  .map((parts) => parts.join(''));
/** A text with no carrier start in it, so it cannot forge or end a token. */
const plainText = anyText.map((s) => s.replace(/\uE000/g, ''));

describe('the token carrier', () => {
  it('gives back every fragment it carried, surrogate pairs and lone halves included', () => {
    fc.assert(
      fc.property(plainText, fc.record({ h: anyText, t: anyText }), plainText, (before, fragment, after) => {
        const text = before + encodeToken(fragment) + after;
        expect(tokensToHtml(text)).toBe(before + fragment.h + after);
        expect(tokensToText(text)).toBe(before + fragment.t + after);
      }),
    );
  });

  it('writes only private-use characters, which trimming and whitespace patterns pass over', () => {
    const token = encodeToken({ h: '<sup>2</sup>', t: '²' });
    expect(token).toMatch(/^\uE000[\uE010-\uE01F]+\uE001$/);
    expect(` ${token} `.trim()).toBe(token);
    expect(token.replace(/[\s\w]+/g, '')).toBe(token);
  });

  const damaged = (token: string) => token.slice(0, 5) + '\uE01F\uE01F\uE01F\uE01F' + token.slice(5);
  it.each([
    ['a payload that is no JSON', damaged(encodeToken({ h: '<b>x</b>', t: 'x' }))],
    ['an empty payload', '\uE000\uE001'],
    ['JSON that is no object', tokenOfJson('42')],
    ['an object whose fields are no text', tokenOfJson('{"h":1,"t":null}')],
    ['an incomplete last group only', '\uE000\uE017\uE01B\uE001'],
  ])('reads %s as an empty fragment', (_, token) => {
    expect(tokensToHtml(`a${token}b`)).toBe('ab');
    expect(tokensToText(`a${token}b`)).toBe('ab');
  });

  it('ignores an incomplete last group of an otherwise sound payload', () => {
    const token = encodeToken({ h: 'H', t: 'T' });
    const extended = token.slice(0, -1) + '\uE011\uE012\uE001';
    expect(tokensToHtml(extended)).toBe('H');
  });

  it.each([
    ['no carrier at all', 'x\uE005y\uF8FF'],
    ['a start with no end', 'x\uE000\uE010y'],
    ['an end with no start', 'x\uE001y'],
  ])('leaves %s as written', (_, text) => {
    expect(tokensToHtml(text)).toBe(text);
    expect(tokensToText(text)).toBe(text);
  });

  it('gives "x" and the raised 2 as x<sup>2</sup> in HTML and x² in text', () => {
    const text = `x${scriptToken('sup', '2')}`;
    expect(tokensToHtml(text)).toBe('x<sup>2</sup>');
    expect(tokensToText(text)).toBe('x²');
  });

  it('escapes the plain parts for rich text but keeps each token as its HTML', () => {
    expect(plainTextToHtml(`if a<b & b>c then a${scriptToken('sub', '1')}`)).toBe(
      'if a&lt;b &amp; b&gt;c then a<sub>1</sub>',
    );
  });
});

/** A token whose payload is the given JSON text. */
function tokenOfJson(json: string): string {
  let written = '';
  for (const unit of Array.from(json, (c) => c.charCodeAt(0)))
    for (let shift = 12; shift >= 0; shift -= 4) written += String.fromCharCode(0xe010 + ((unit >> shift) & 15));
  return `\uE000${written}\uE001`;
}

describe('scriptText', () => {
  it.each<[ScriptKind, string, string]>([
    ['sup', '2', '²'],
    ['sup', '-1', '⁻¹'],
    ['sup', 'n+1', 'ⁿ⁺¹'],
    ['sub', '(10)', '₍₁₀₎'],
    ['sup', 'ab', '^(ab)'],
    ['sub', 'x', '_x'],
    ['sub', 'n', '_n'], // n has a raised form only
    ['sup', 'é', '^é'],
    ['sup', '', '^()'],
    ['sup', '2x', '^(2x)'],
  ])('%s of %j is %j', (kind, text, expected) => {
    expect(scriptText(kind, text)).toBe(expected);
  });
});

describe('scriptToken and formulaToken', () => {
  it('escapes the raised text in its HTML', () => {
    expect(tokensToHtml(scriptToken('sup', 'a<b&c'))).toBe('<sup>a&lt;b&amp;c</sup>');
    expect(tokensToText(scriptToken('sup', 'a<b&c'))).toBe('^(a<b&c)');
  });

  it('carries a formula as inline-math markup with its LaTeX escaped in the attribute', () => {
    const token = formulaToken('\\frac{a}{b} < "c" & d', 'a/b < c');
    expect(tokensToHtml(token)).toBe(
      '<span data-type="inline-math" data-latex="\\frac{a}{b} &lt; &quot;c&quot; &amp; d"></span>',
    );
    expect(tokensToText(token)).toBe('a/b < c');
  });
});

describe('tokenizeScripts', () => {
  const both = (html: string) => {
    const tokenized = tokenizeScripts(html);
    return { html: tokensToHtml(tokenized), text: tokensToText(tokenized) };
  };
  it.each([
    ['a plain superscript', 'x<sup>2</sup>', 'x<sup>2</sup>', 'x²'],
    ['a subscript with markup inside', 'H<sub><b>2</b></sub>O', 'H<sub><b>2</b></sub>O', 'H₂O'],
    [
      'references decoded for the text',
      'e<sup>&#x2212;i&#8706;&lt;</sup>',
      'e<sup>&#x2212;i&#8706;&lt;</sup>',
      'e^(−i∂<)',
    ],
    ['a no-break space as a blank', 'x<sup>&nbsp;2&nbsp;</sup>', 'x<sup>&nbsp;2&nbsp;</sup>', 'x²'],
    ['the shortest element', 'a<sup>1</sup>b<sup>2</sup>', 'a<sup>1</sup>b<sup>2</sup>', 'a¹b²'],
    ['an empty element dropped', 'x<sup> <i></i> </sup>y', 'xy', 'xy'],
    [
      'an element with attributes untouched',
      'x<sup class="a">2</sup>',
      'x<sup class="a">2</sup>',
      'x<sup class="a">2</sup>',
    ],
    ['an upper-case tag untouched', 'x<SUP>2</SUP>', 'x<SUP>2</SUP>', 'x<SUP>2</SUP>'],
    ['an unknown name left as written', 'x<sup>&foo;</sup>', 'x<sup>&foo;</sup>', 'x^(&foo;)'],
    ['an unclosed element untouched', 'x<sup>2', 'x<sup>2', 'x<sup>2'],
  ])('turns %s into a token', (_, html, expectedHtml, expectedText) => {
    expect(both(html)).toEqual({ html: expectedHtml, text: expectedText });
  });
});
