/**
 * How an amount of the school's money reads wherever it is shown, on the page and in the texts the
 * stand-in writes: "₦" first, then the figure with its sign ("₦12,500", "₦-1,250", "₦12,500.5").
 * Amounts stay numbers until this turns them into text; nothing reads an amount back out of it.
 */

export interface NairaStyle {
  /** Rounded to the whole naira, halves up; otherwise kept to the kobo (at most two fraction digits). */
  whole?: boolean;
  /** The locale whose digit grouping and decimal mark are used; the interface's own when left out. */
  locale?: string;
}

const formats = new Map<string, Intl.NumberFormat>();

function nairaFormat(whole: boolean, locale: string | undefined): Intl.NumberFormat {
  const key = `${whole}|${locale ?? ''}`;
  let format = formats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(locale, {
      style: 'currency',
      currency: 'NGN',
      currencyDisplay: 'narrowSymbol',
      minimumFractionDigits: 0,
      maximumFractionDigits: whole ? 0 : 2,
    });
    formats.set(key, format);
  }
  return format;
}

/**
 * The amount as shown: the currency's sign, then the figure as the locale writes it, minus sign
 * included, whichever side the locale itself puts the sign on. An amount that shows as zero shows
 * without a minus.
 */
export function nairaText(amount: number, { whole = false, locale }: NairaStyle = {}): string {
  const rounded = whole ? Math.round(amount) : amount;
  const shown = Math.abs(rounded) < 0.005 ? 0 : rounded;
  let sign = '';
  let figure = '';
  for (const part of nairaFormat(whole, locale).formatToParts(shown)) {
    if (part.type === 'currency') sign = part.value;
    // The blank some locales put between the figure and the currency's sign goes with the sign.
    else if (!(part.type === 'literal' && /^\s+$/.test(part.value))) figure += part.value;
  }
  return `${sign}${figure}`;
}
