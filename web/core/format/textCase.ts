/**
 * A word that names something rather than says it: it carries a digit, "@" or "/" (an e-mail
 * address, an admission number such as DMC/2025/060, a class code).
 */
const IDENTIFIER_WORD = /[\d@/]/;

const isCapitals = (word: string) => word !== word.toLowerCase() && word === word.toUpperCase();

/**
 * Title case for names and labels. With `acronym`, short codes (at most five
 * characters, such as "jss1") come out in capitals. Words are split at single
 * spaces, so doubled spaces survive. Identifiers keep the case they were typed in:
 * a word with a digit, "@" or "/" is left as it is, and in a text that holds one
 * (a class label such as "JSS 2 A") so is a word written in capitals.
 */
export function titleCase(text: string | null | undefined = 'Null', acronym = false): string {
  if (text == null) return 'Null';
  const value = String(text);
  if (acronym && value.length <= 5 && value !== 'Null') return value.trim().toUpperCase();
  const words = value.trim().split(' ');
  const coded = words.some((word) => IDENTIFIER_WORD.test(word));
  return words
    .map((word) => {
      if (IDENTIFIER_WORD.test(word) || (coded && isCapitals(word))) return word;
      const lower = word.toLowerCase();
      return lower.charAt(0).toUpperCase() + lower.slice(1);
    })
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
