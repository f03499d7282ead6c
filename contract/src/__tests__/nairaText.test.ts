import { describe, expect, it } from 'vitest';
import { nairaText, type NairaStyle } from '../nairaText.js';

describe('nairaText', () => {
  it.each<[string, number, NairaStyle, string]>([
    ['kobo kept, grouped', 12500.5, { locale: 'en-NG' }, '₦12,500.5'],
    ['at most two fraction digits', 1234.567, { locale: 'en-NG' }, '₦1,234.57'],
    ['a whole amount has no fraction', 12500, { locale: 'en-NG' }, '₦12,500'],
    ['rounded to the whole naira', 1249.5, { whole: true, locale: 'en-NG' }, '₦1,250'],
    ['a negative amount, the minus after the sign', -1250, { whole: true, locale: 'en-NG' }, '₦-1,250'],
    ['a negative half rounds up, as the whole figure always has', -1249.5, { whole: true, locale: 'en-NG' }, '₦-1,249'],
    ['an amount that rounds to nothing has no minus', -0.4, { whole: true, locale: 'en-NG' }, '₦0'],
    ['less than a kobo below zero', -0.001, { locale: 'en-NG' }, '₦0'],
    ['zero', 0, { whole: true, locale: 'en-NG' }, '₦0'],
    ['large amounts', 1_000_000_000_000, { whole: true, locale: 'en-GB' }, '₦1,000,000,000,000'],
    // A locale that writes its currency after the figure still reads "₦" first, with its own marks.
    ['a locale with the sign after the figure', -1234.5, { locale: 'de-DE' }, '₦-1.234,5'],
    ['a locale grouping in lakhs', 1234567, { whole: true, locale: 'hi-IN' }, '₦12,34,567'],
  ])('%s', (_name, amount, style, text) => {
    expect(nairaText(amount, style)).toBe(text);
  });

  it('follows the interface locale when given none', () => {
    const grouped = (1234.5).toLocaleString(undefined, { maximumFractionDigits: 2 });
    expect(nairaText(1234.5)).toBe(`₦${grouped}`);
  });
});
