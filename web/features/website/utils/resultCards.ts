/**
 * The result checker cards as they leave the app: the printed sheet, the CSV file and the PIN's
 * printed form. Both files carry only the one batch's answer, which is the only time the PINs exist
 * outside the server's hashes.
 */
import { plainCsvBlob, quotedCsv } from '@/core/ui/csv/csv';
import { html, htmlDocument, type SafeHtml } from '@/core/ui/print';

/** The frame lays out for 200 ms before its print starts. */
export const CARDS_PRINT_AFTER_MS = 200;

export interface CardSheet {
  schoolName: string;
  /** The site's full address, or empty when it has none. */
  siteUrl: string;
  pins: ReadonlyArray<{ serial: string; pin: string }>;
}

/** A PIN as printed: a space after every group of four digits that another digit follows. */
export const groupedPin = (pin: string): string => pin.replace(/(\d{4})(?=\d)/g, '$1 ');

/** The card's address line: the site without its http or https scheme, then "/results"; empty without a site. */
export const cardAddress = (siteUrl: string): string =>
  siteUrl ? `${siteUrl.replace(/^https?:\/\//i, '').replace(/\/+$/, '')}/results` : '';

const csvAddress = (siteUrl: string): string => (siteUrl ? `${siteUrl.replace(/\/+$/, '')}/results` : '');

/**
 * The batch's CSV: School, Website, Serial, PIN, then a row per card with the PIN unspaced. Every
 * cell is quoted (inner quotes doubled) and guarded against being run as a formula; rows end with a
 * line feed.
 */
export function resultCardsCsv({ schoolName, siteUrl, pins }: CardSheet): string {
  const rows = [
    ['School', 'Website', 'Serial', 'PIN'],
    ...pins.map(({ serial, pin }) => [schoolName, csvAddress(siteUrl), serial, pin]),
  ];
  return quotedCsv(rows, '\n');
}

/** The file the CSV is saved as: the batch identifier and ".csv". */
export const resultCardsFile = (batch: string, sheet: CardSheet) => ({
  fileName: `${batch}.csv`,
  blob: plainCsvBlob(resultCardsCsv(sheet)),
});

const CARDS_CSS = `
  @page { margin: 12mm; }
  body { font-family: Arial, sans-serif; margin: 0; }
  .grid { display: grid; grid-template-columns: repeat(3, 1fr); gap: 4mm; }
  .card { border: 1px dashed #555; border-radius: 3mm; padding: 3mm; display: flex; flex-direction: column;
    gap: 1mm; font-size: 10pt; break-inside: avoid; page-break-inside: avoid; }
  .code { font-size: 11pt; font-weight: bold; }
  .address { font-size: 8pt; color: #444; }
`;

/** The stand-alone sheet of cards, three to a row; every value is escaped as it is placed. */
export function resultCardsPage({ schoolName, siteUrl, pins }: CardSheet): SafeHtml {
  const address = cardAddress(siteUrl);
  const cards = pins.map(
    ({ serial, pin }) =>
      html`<div class="card">
        <strong>${schoolName}</strong>
        <span>Result checker card</span>
        <span class="code">Serial: ${serial}</span>
        <span class="code">PIN: ${groupedPin(pin)}</span>
        ${address && html`<span class="address">${address}</span>`}
      </div>`,
  );
  return htmlDocument({ title: 'Result cards', css: CARDS_CSS, body: html`<div class="grid">${cards}</div>` });
}

/** The chosen day ("YYYY-MM-DD") at 23:59:59 local time, as an ISO-8601 UTC time; null without a day. */
export function expiryOf(day: string): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  const [, y, m, d] = match.map(Number);
  return new Date(y, m - 1, d, 23, 59, 59).toISOString();
}
