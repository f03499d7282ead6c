/**
 * Stored rich text (the editor's HTML) as the pieces a PDF prints: text runs with their weight,
 * style, underline and size, line breaks, list rows with their markers, and pictures. Only a few
 * tags mean anything here; every other tag is dropped and what it held prints as plain text, so a
 * script or an event attribute in an answer can never do more than show up as words.
 */

export interface PdfTextRun {
  type: 'text';
  text: string;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  size: 8 | 12;
  /** Raised for superscript, lowered for subscript. */
  align?: 'top' | 'bottom';
}

export interface PdfListRow {
  type: 'item';
  /** 15 points per open list. */
  indent: number;
  /** "•" in a bulleted list, "<n>." in a numbered one. */
  marker: string;
  gap: 5;
}

export interface PdfImage {
  type: 'image';
  src: string;
  width: number;
  height: number;
  margin: 4;
}

export type PdfRichElement = PdfTextRun | PdfListRow | PdfImage | { type: 'break' };

/** The largest picture a page takes (an A4 page's width inside its margins, most of its height). */
const MAX_IMAGE = { width: 545, height: 700 };

const FLAG_TAG = /^<(\/?)(b|i|u|sup|sub)(\s[^>]*)?>$/i;
const FLAG_OF = { b: 'bold', i: 'italic', u: 'underline', sup: 'sup', sub: 'sub' } as const;

function attribute(tag: string, name: string): string | null {
  const match = new RegExp(`\\s${name}\\s*=\\s*(?:"([^"]*)"|'([^']*)')`, 'i').exec(tag);
  return match ? (match[1] ?? match[2]) : null;
}

function size(tag: string, name: string, fallback: number, max: number): number {
  const value = Number(attribute(tag, name));
  if (!Number.isFinite(value) || value <= 0) return fallback;
  return Math.min(value, max);
}

/** The pieces of `text` in order, or null for empty text. */
export function richTextToPdf(text: string | null | undefined): PdfRichElement[] | null {
  if (!text) return null;
  const pieces = text
    .replace(/[\r\n]+/g, '')
    .split(/(<[^>]*>)/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
  const flags = { bold: false, italic: false, underline: false, sup: false, sub: false };
  const lists: Array<{ ordered: boolean; counter: number }> = [];
  const out: PdfRichElement[] = [];
  for (const piece of pieces) {
    if (!piece.startsWith('<')) {
      const small = flags.sup || flags.sub;
      out.push({
        type: 'text',
        text: piece,
        bold: flags.bold,
        italic: flags.italic,
        underline: flags.underline,
        size: small ? 8 : 12,
        ...(flags.sup ? { align: 'top' as const } : flags.sub ? { align: 'bottom' as const } : {}),
      });
      continue;
    }
    const flag = FLAG_TAG.exec(piece);
    if (flag) {
      flags[FLAG_OF[flag[2].toLowerCase() as keyof typeof FLAG_OF]] = flag[1] !== '/';
      continue;
    }
    const name = /^<\s*(\/?)\s*([a-z0-9]+)/i.exec(piece);
    const tag = name ? `${name[1]}${name[2].toLowerCase()}` : '';
    if (tag === 'br') out.push({ type: 'break' });
    else if (tag === 'img') {
      const src = attribute(piece, 'src');
      if (src)
        out.push({
          type: 'image',
          src,
          width: size(piece, 'width', 100, MAX_IMAGE.width),
          height: size(piece, 'height', 80, MAX_IMAGE.height),
          margin: 4,
        });
    } else if (tag === 'ul' || tag === 'ol') lists.push({ ordered: tag === 'ol', counter: 0 });
    else if (tag === '/ul' || tag === '/ol') lists.pop();
    else if (tag === 'li' && lists.length > 0) {
      const list = lists[lists.length - 1];
      list.counter += 1;
      out.push({ type: 'item', indent: 15 * lists.length, marker: list.ordered ? `${list.counter}.` : '•', gap: 5 });
    } else if (tag === '/li') out.push({ type: 'break' });
  }
  return out;
}
