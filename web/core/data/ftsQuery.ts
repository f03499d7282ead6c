/**
 * Turns what a user typed into a full-text query. Every word becomes a
 * quoted prefix term ("word"*), so apostrophes, at signs, full stops and the
 * words AND, OR and NOT are searched as text instead of being read as query
 * syntax; all words must match.
 */

// A word the tokenizer would split into nothing (only punctuation) is dropped:
// an empty phrase is not a valid term.
const HAS_TOKEN_CHARACTER = /[\p{L}\p{N}]/u;

/** The MATCH expression for `text`, or null when no word is left to search for. */
export function buildFtsQuery(text: string): string | null {
  const terms = text
    .split(/\s+/)
    .filter((word) => HAS_TOKEN_CHARACTER.test(word))
    .map((word) => `"${word.replace(/"/g, '""')}"*`);
  return terms.length > 0 ? terms.join(' ') : null;
}
