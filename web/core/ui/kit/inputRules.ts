/** The kinds of value the kit's `Input` checks. */
export type InputKind = 'password' | 'email' | 'number' | 'telephone' | 'date' | 'text';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/**
 * Whether a touched field's value breaks its kind's rule. A number field that
 * holds no number at all (empty, NaN) is invalid too.
 */
export function isInputInvalid(kind: InputKind | undefined, value: unknown, min?: number): boolean {
  const text = value == null ? '' : String(value);
  switch (kind) {
    case 'password':
      return text.length < (min ?? 4);
    case 'email':
      return !EMAIL.test(text.trim());
    case 'number': {
      const number = typeof value === 'number' ? value : text.trim() === '' ? Number.NaN : Number(text);
      if (Number.isNaN(number)) return true;
      return number < (finite(min) ? min : 1);
    }
    case 'telephone':
      return text.length < (min ?? 10);
    case 'date':
      return text === '';
    default:
      return text.length < (min ?? 3);
  }
}

/** The browser's input type for a kind. */
export const browserInputType = (kind: InputKind | undefined): string =>
  kind === 'telephone'
    ? 'tel'
    : kind === 'password' || kind === 'email' || kind === 'number' || kind === 'date'
      ? kind
      : 'text';

/** What `setValue` receives for a typed text: a number field passes "" or a number. */
export function parseTyped(kind: InputKind | undefined, raw: string, keepAsTyped: boolean): string | number {
  if (kind === 'number') return raw === '' ? '' : Number(raw);
  return keepAsTyped ? raw : raw.trim();
}

export const tooLongMessage = (len: number) => `Text can't be longer than ${len} characters`;
