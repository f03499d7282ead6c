/**
 * Question papers drawn as PDFs in the tests, line by line, so every fixture shows what it holds.
 */
import { PDFDocument, StandardFonts } from 'pdf-lib';

/** One text line; `raised` is drawn after it, smaller and 30 % of the line's size higher. */
export interface PdfLine {
  text: string;
  raised?: string;
}

const SIZE = 12;
const LEADING = 20;
const LINES_PER_PAGE = 35;

/** A PDF of the lines, a new page every LINES_PER_PAGE lines. */
export async function makeTextPdf(lines: readonly PdfLine[]): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  let page = pdf.addPage([595, 842]);
  lines.forEach((line, i) => {
    if (i > 0 && i % LINES_PER_PAGE === 0) page = pdf.addPage([595, 842]);
    const y = 800 - (i % LINES_PER_PAGE) * LEADING;
    page.drawText(line.text, { x: 50, y, size: SIZE, font });
    if (line.raised) {
      const x = 50 + font.widthOfTextAtSize(line.text, SIZE);
      page.drawText(line.raised, { x, y: y + 0.3 * SIZE, size: SIZE * 0.6, font });
    }
  });
  return pdf.save();
}

/** The two-question paper the import tests and the journey read. */
export const SAMPLE_PAPER_LINES: readonly PdfLine[] = [
  { text: '1. What is 2+2?' },
  { text: 'a) 3' },
  { text: 'b) 4' },
  { text: 'c) 5' },
  { text: 'd) 6' },
  { text: 'Answer: b' },
  { text: '2. Expand x', raised: '2' },
  { text: 'Answer: x times x' },
];

/** A long numbered paper: `questions` multiple-choice questions of six lines each. */
export function longPaperLines(questions: number): PdfLine[] {
  const lines: PdfLine[] = [];
  for (let q = 1; q <= questions; q += 1) {
    lines.push({ text: `${q}. What is ${q} + ${q}?` });
    for (let o = 0; o < 4; o += 1) lines.push({ text: `${'abcd'[o]}) ${2 * q + o - 1}` });
    lines.push({ text: 'Answer: b' });
  }
  return lines;
}
