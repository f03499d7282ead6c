/**
 * The library check's document rows: pdfmake makes a PDF that pdf.js draws and reads back,
 * @react-pdf/renderer writes one, SheetJS writes and rereads a workbook (a formula kept as text), and
 * JSZip makes a Word file that mammoth converts without turning text into markup.
 */
import { useRef, useState } from 'react';
import { makePdf } from '@/core/ui/documents/pdfMaker';
import { openPdf, pdfPageText, renderPdfPage } from '@/core/ui/documents/pdfViewer';
import { PDF_FONT_FAMILY, renderReactPdf } from '@/core/ui/documents/reactPdf';
import { readSheetRows, workbookBytes } from '@/core/ui/documents/spreadsheet';
import { docxToHtml } from '@/core/ui/documents/wordDocument';
import { RichTextView } from '@/core/ui/richText/RichTextView';
import { expectThat, inked, useChainedChecks, useCheck, waitFor, type Report } from './libraryCheckHarness';

const PDF_PHRASE = 'Library check 42';
/** A .docx made from scratch: the three parts Word needs, one bold run and text that looks like markup. */
async function makeDocx(): Promise<ArrayBuffer> {
  const { default: JSZip } = await import('jszip');
  const zip = new JSZip();
  zip.file(
    '[Content_Types].xml',
    '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
  );
  zip.file(
    '_rels/.rels',
    '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
  );
  zip.file(
    'word/document.xml',
    '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>' +
      '<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Term report</w:t></w:r></w:p>' +
      '<w:p><w:r><w:t xml:space="preserve">&lt;img src=x onerror=alert(1)&gt; stays text</w:t></w:r></w:p>' +
      '</w:body></w:document>',
  );
  const bytes = await zip.generateAsync({ type: 'arraybuffer' });
  const reread = await JSZip.loadAsync(bytes);
  expectThat(reread.file('word/document.xml') !== null, 'the archive lost its document part');
  return bytes;
}

/** pdfmake makes a PDF; pdf.js draws its first page and reads its text back. */
export function PdfChecks({ report }: { report: Report }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useChainedChecks(
    report,
    [
      'pdfmake',
      async () => {
        const bytes = await makePdf({ content: [{ text: PDF_PHRASE, fontSize: 24 }, 'Roboto, embedded.'] });
        expectThat(new TextDecoder().decode(bytes.slice(0, 5)) === '%PDF-', 'the output is not a PDF');
        return [bytes, `${bytes.length} bytes`];
      },
    ],
    [
      'pdf.js',
      async (bytes) => {
        const pdf = await openPdf(bytes);
        const target = await waitFor('the canvas', () => canvas.current);
        await renderPdfPage(pdf, 1, target, 300);
        const text = await pdfPageText(pdf, 1);
        expectThat(text.includes(PDF_PHRASE), `page text was "${text}"`);
        expectThat(inked(target), 'the page drew nothing');
        return `${pdf.numPages} page drawn, text "${PDF_PHRASE}" found`;
      },
    ],
  );
  return <canvas ref={canvas} aria-label="PDF page" />;
}

export function ReactPdfCheck({ report }: { report: Report }) {
  useCheck('@react-pdf/renderer', report, async () => {
    const bytes = await renderReactPdf(({ Document, Page, Text }) => (
      <Document title="Report card">
        <Page size="A5" style={{ fontFamily: PDF_FONT_FAMILY, padding: 24 }}>
          <Text>Report card: Adaeze Okafor</Text>
        </Page>
      </Document>
    ));
    const pdf = await openPdf(bytes);
    const text = await pdfPageText(pdf, 1);
    expectThat(text.includes('Report card: Adaeze Okafor'), `page text was "${text}"`);
    return `${bytes.length} bytes, text read back`;
  });
  return null;
}

export function SheetCheck({ report }: { report: Report }) {
  useCheck('SheetJS', report, async () => {
    const bytes = await workbookBytes({
      Fees: [
        ['Item', 'Amount'],
        ['Tuition', 1200],
        ['=1+1', 5],
      ],
    });
    const rows = await readSheetRows(bytes);
    expectThat(
      JSON.stringify(rows) ===
        JSON.stringify([
          ['Item', 'Amount'],
          ['Tuition', 1200],
          ['=1+1', 5],
        ]),
      `read ${JSON.stringify(rows)}`,
    );
    return `${bytes.length} bytes, 3 rows read back, "=1+1" kept as text`;
  });
  return null;
}

export function WordCheck({ report }: { report: Report }) {
  const [html, setHtml] = useState('');
  useChainedChecks(
    report,
    [
      'JSZip',
      async () => {
        const bytes = await makeDocx();
        return [bytes, `.docx of ${bytes.byteLength} bytes made and read back`];
      },
    ],
    [
      'mammoth',
      async (bytes) => {
        const result = await docxToHtml(bytes);
        setHtml(result.html);
        expectThat(result.html.includes('<strong>Term report</strong>'), `converted to ${result.html}`);
        expectThat(!result.html.includes('<img'), `markup became HTML: ${result.html}`);
        return 'converted: bold kept, markup in the text stays text';
      },
    ],
  );
  return <RichTextView html={html} />;
}
