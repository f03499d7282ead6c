import type { Node as ProseMirrorNode } from '@tiptap/pm/model';

/** What the status bar and the limit count. */
export interface TextCounts {
  char: number;
  words: number;
}

/**
 * The document's text: its text nodes joined with nothing between them, so the last word of one
 * paragraph runs into the first of the next; formulas, pictures and line breaks add nothing.
 */
export function documentText(doc: ProseMirrorNode): string {
  return doc.textBetween(0, doc.content.size, '', () => '');
}

/** Characters (UTF-16 code units) and whitespace-separated words of a text. */
export function countText(text: string): TextCounts {
  const trimmed = text.trim();
  return { char: text.length, words: trimmed ? trimmed.split(/\s+/).length : 0 };
}

export function countDocument(doc: ProseMirrorNode): TextCounts {
  return countText(documentText(doc));
}

/** The text between two positions, blocks joined by one space, trimmed: what a formula or the assistant starts from. */
export function textBetween(doc: ProseMirrorNode, from: number, to: number): string {
  return doc.textBetween(from, to, ' ').trim();
}

/** "1 word · 6 / 10 chars": the parts of the status bar. */
export function statusParts({ char, words }: TextCounts, max: number | undefined) {
  const limited = !!max && max > 0;
  // The unit follows the number just before it: "1 char", "1 / 10 chars", "1 / 1 char".
  const unit = (n: number) => (n === 1 ? 'char' : 'chars');
  const chars = limited ? `${char} / ${max} ${unit(max!)}` : `${char} ${unit(char)}`;
  return {
    words: `${words} ${words === 1 ? 'word' : 'words'}`,
    chars,
    charsWarning: limited && char > 0.9 * max!,
    remaining: limited ? `${max! - char} remaining` : null,
    remainingWarning: limited && char >= max!,
  };
}
