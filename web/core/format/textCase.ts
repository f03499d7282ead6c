/**
 * Title case for names and labels. With `acronym`, short codes (at most five
 * characters, such as "jss1") come out in capitals. Words are split at single
 * spaces, so doubled spaces survive.
 */
export function titleCase(text: string | null | undefined = 'Null', acronym = false): string {
  if (text == null) return 'Null';
  const value = String(text);
  if (acronym && value.length <= 5 && value !== 'Null') return value.trim().toUpperCase();
  return value
    .trim()
    .toLowerCase()
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');
}

/** Sentence case: each sentence (split at ". ") starts with a capital; blank text gives "Nill". */
export function sentenceCase(text: string | null | undefined = 'nill'): string {
  if (text == null || String(text).trim() === '') return 'Nill';
  return String(text)
    .trim()
    .toLowerCase()
    .split('. ')
    .map((piece) => piece.charAt(0).toUpperCase() + piece.slice(1))
    .join('. ');
}
