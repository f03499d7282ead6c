/**
 * The carrier that moves one rich fragment (a superscript, a subscript, a formula) unharmed
 * through the plain-text stages of a question import. A fragment {h: its HTML, t: its plain-text
 * form} is written as private-use characters only: U+E000, then every UTF-16 unit of its JSON as
 * four characters U+E010 + (4-bit group), then U+E001. Those characters are neither letters, digits
 * nor whitespace, so the parsers' patterns, trimming and whitespace collapsing pass over a token
 * without touching it.
 */
import { mathMarkup } from '@/core/ui/richText/mathMarkup';

/** One rich fragment: its HTML and its plain-text form. */
export interface InlineMathToken {
  h: string;
  t: string;
}

const OPEN = '\uE000';
const CLOSE = '\uE001';
const NIBBLE_BASE = 0xe010;
const TOKEN = /\uE000([\uE010-\uE01F]*)\uE001/g;
const EMPTY: InlineMathToken = { h: '', t: '' };

/** The token carrying `fragment`. */
export function encodeToken(fragment: InlineMathToken): string {
  const payload = JSON.stringify({ h: fragment.h, t: fragment.t });
  let written = '';
  for (let i = 0; i < payload.length; i++) {
    const unit = payload.charCodeAt(i);
    for (let shift = 12; shift >= 0; shift -= 4) written += String.fromCharCode(NIBBLE_BASE + ((unit >> shift) & 15));
  }
  return OPEN + written + CLOSE;
}

/** The fragment a token's written payload holds; a damaged payload is an empty fragment. */
function decodePayload(written: string): InlineMathToken {
  let payload = '';
  // An incomplete last group is ignored.
  for (let i = 0; i + 4 <= written.length; i += 4) {
    let unit = 0;
    for (let k = 0; k < 4; k++) unit = (unit << 4) | (written.charCodeAt(i + k) - NIBBLE_BASE);
    payload += String.fromCharCode(unit);
  }
  try {
    const parsed: unknown = JSON.parse(payload);
    if (!parsed || typeof parsed !== 'object') return EMPTY;
    const { h, t } = parsed as Record<string, unknown>;
    return { h: typeof h === 'string' ? h : '', t: typeof t === 'string' ? t : '' };
  } catch {
    return EMPTY;
  }
}

/** Whether the text carries at least one token (or the start of one). */
export const hasTokens = (text: string) => text.includes(OPEN);

function replaceTokens(text: string, pick: (fragment: InlineMathToken) => string): string {
  if (!hasTokens(text)) return text;
  return text.replace(TOKEN, (_, written: string) => pick(decodePayload(written)));
}

/** The text with every token replaced by its fragment's HTML. */
export const tokensToHtml = (text: string) => replaceTokens(text, (f) => f.h);

/** The text with every token replaced by its fragment's plain-text form. */
export const tokensToText = (text: string) => replaceTokens(text, (f) => f.t);

const TEXT_ENTITIES: Readonly<Record<string, string>> = { '&': '&amp;', '<': '&lt;', '>': '&gt;' };

/**
 * Plain text that may carry tokens, as rich text: the plain parts escaped, each token replaced by
 * its HTML. Parsers hand over plain text; written unescaped, "if a<b" would store a tag "<b" and
 * lose the rest of the question.
 */
export function plainTextToHtml(text: string): string {
  const escaped = text.replace(/[&<>]/g, (c) => TEXT_ENTITIES[c]);
  return tokensToHtml(escaped);
}

const RAISED: Readonly<Record<string, string>> = {
  '0': '⁰',
  '1': '¹',
  '2': '²',
  '3': '³',
  '4': '⁴',
  '5': '⁵',
  '6': '⁶',
  '7': '⁷',
  '8': '⁸',
  '9': '⁹',
  '+': '⁺',
  '-': '⁻',
  '=': '⁼',
  '(': '⁽',
  ')': '⁾',
  n: 'ⁿ',
  i: 'ⁱ',
};

const LOWERED: Readonly<Record<string, string>> = {
  '0': '₀',
  '1': '₁',
  '2': '₂',
  '3': '₃',
  '4': '₄',
  '5': '₅',
  '6': '₆',
  '7': '₇',
  '8': '₈',
  '9': '₉',
  '+': '₊',
  '-': '₋',
  '=': '₌',
  '(': '₍',
  ')': '₎',
};

export type ScriptKind = 'sup' | 'sub';

/**
 * A raised or lowered text as plain text: in the Unicode forms when every character has one
 * ("-1" raised is "⁻¹"), else "^x" / "_x" for one letter or digit and "^(ab)" / "_(ab)" otherwise.
 */
export function scriptText(kind: ScriptKind, text: string): string {
  const forms = kind === 'sup' ? RAISED : LOWERED;
  const chars = Array.from(text);
  if (chars.length > 0 && chars.every((c) => Object.prototype.hasOwnProperty.call(forms, c)))
    return chars.map((c) => forms[c]).join('');
  const mark = kind === 'sup' ? '^' : '_';
  return /^[\p{L}\p{N}]$/u.test(text) ? mark + text : `${mark}(${text})`;
}

/** The token of a raised or lowered text. */
export function scriptToken(kind: ScriptKind, text: string): string {
  const inner = text.replace(/[&<>]/g, (c) => TEXT_ENTITIES[c]);
  return encodeToken({ h: `<${kind}>${inner}</${kind}>`, t: scriptText(kind, text) });
}

/** The token of a formula: its inline-math markup, and the text given for plain-text places. */
export function formulaToken(latex: string, text: string): string {
  return encodeToken({ h: mathMarkup(latex, 'inline'), t: text });
}

const NAMED_REFERENCES: Readonly<Record<string, string>> = {
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
  nbsp: ' ',
};

/** Numeric and the few named character references decoded; anything else stays as written. */
function decodeReferences(text: string): string {
  return text.replace(/&(?:#[xX]([0-9a-fA-F]{1,6})|#(\d{1,7})|([a-z]+));/g, (whole, hex, dec, name) => {
    if (name !== undefined) return NAMED_REFERENCES[name] ?? whole;
    const code = hex !== undefined ? parseInt(hex, 16) : parseInt(dec, 10);
    return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
  });
}

const SCRIPT_ELEMENT = /<(sup|sub)>([\s\S]*?)<\/\1>/g;

/**
 * HTML with every plain `<sup>`/`<sub>` element (lower case, no attributes) replaced by a token
 * that keeps its HTML and carries its text in raised or lowered form; an element with no text is
 * dropped.
 */
export function tokenizeScripts(html: string): string {
  return html.replace(SCRIPT_ELEMENT, (_, kind: ScriptKind, inner: string) => {
    const text = decodeReferences(inner.replace(/<[^>]*>/g, '')).trim();
    if (text === '') return '';
    return encodeToken({ h: `<${kind}>${inner}</${kind}>`, t: scriptText(kind, text) });
  });
}
