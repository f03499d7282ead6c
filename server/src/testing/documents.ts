import { strToU8, zipSync } from 'fflate';
import { PDFDocument, StandardFonts } from 'pdf-lib';

const escape = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** A Word file with one paragraph per line, as small as Word itself would open. */
export function wordFile(lines: string[]): Uint8Array {
  const body = lines.map((line) => `<w:p><w:r><w:t xml:space="preserve">${escape(line)}</w:t></w:r></w:p>`).join('');
  return zipSync({
    '[Content_Types].xml': strToU8(
      '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
        '<Default Extension="xml" ContentType="application/xml"/>' +
        '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>' +
        '</Types>',
    ),
    '_rels/.rels': strToU8(
      '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>' +
        '</Relationships>',
    ),
    'word/document.xml': strToU8(
      '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">' +
        `<w:body>${body}</w:body></w:document>`,
    ),
  });
}

/** A PDF with the lines printed on one page; no lines gives a page with no text, like a scan. */
export async function pdfFile(lines: string[]): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const page = doc.addPage([595, 842]);
  lines.forEach((line, i) => page.drawText(line, { x: 50, y: 790 - i * 16, size: 11, font }));
  return doc.save();
}

/** Three weeks of lesson notes with a topic, an objective and questions each, as teachers write them. */
export const THREE_WEEK_NOTES = [
  'Mathematics lesson notes',
  'Week 1',
  'Topic: fractions and decimals',
  'Objective: Students can change a fraction to a decimal.',
  'A fraction is a part of a whole.',
  '1. What is 1/2 as a decimal?',
  'a) 0.2',
  'b) 0.5',
  'c) 1.2',
  'd) 2.0',
  '2. Write 3/4 as a decimal.',
  'Week 2',
  'Topic: Percentages',
  'Objective: Students can change a decimal to a percentage.',
  'A percentage is a fraction of one hundred.',
  '1. What is 0.25 as a percentage?',
  'Week 3',
  'Topic: Ratio',
  'Ratios compare two quantities.',
];
