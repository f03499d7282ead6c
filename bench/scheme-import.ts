/**
 * Times the scheme-of-work import's parser on a long PDF table and a long spreadsheet, as the import
 * screen reads them on the page's thread: a 30-page PDF of 30 weeks a page under a repeated header,
 * and a 5,000-row workbook. Runs the page's own parser in Node (pdf.js's legacy build in this
 * process, so the PDF figure includes the text extraction a browser does in pdf.js's worker).
 *
 *   npm run bench:scheme-import [-- --pages N --rows N]      (from the repository root)
 */
import { performance } from 'node:perf_hooks';
import type { PdfJs } from '../web/core/ui/documents/pdfViewer';
import { parseSchemeOfWorkDocument } from '../web/features/teaching/utils/schemeImport';
import { longDrawnScheme, makeTablePdf, makeWorkbook } from '../web/features/teaching/utils/schemeImportFixtures';
import { numberArg } from './args';

const PAGES = numberArg('--pages') ?? 30;
const ROWS = numberArg('--rows') ?? 5_000;

const legacy = async (): Promise<PdfJs> => {
  // @ts-expect-error: the worker module ships without type declarations; it is only run here.
  await import('pdfjs-dist/legacy/build/pdf.worker.mjs');
  return import('pdfjs-dist/legacy/build/pdf.mjs');
};

async function time(name: string, bytes: ArrayBuffer, fileName: string) {
  // One untimed run loads the libraries, as the screen's first document does.
  await parseSchemeOfWorkDocument(bytes.slice(0), fileName, null, { standard: legacy, legacy });
  const started = performance.now();
  const tables = await parseSchemeOfWorkDocument(bytes.slice(0), fileName, null, { standard: legacy, legacy });
  const ms = performance.now() - started;
  const weeks = tables.reduce((sum, t) => sum + t.length, 0);
  console.log(
    `${name.padEnd(28)} ${String(bytes.byteLength).padStart(9)} bytes  ${tables.length} table(s), ${weeks} weeks  parse ${ms.toFixed(0)} ms`,
  );
}

async function main() {
  const pdf = await makeTablePdf(longDrawnScheme(PAGES * 30, 30));
  await time(`PDF, ${PAGES} pages`, pdf.slice().buffer as ArrayBuffer, 'scheme.pdf');
  const rows = [['Week', 'Topic', 'Content', 'Activities']];
  for (let r = 0; r < ROWS; r += 1) {
    rows.push([String((r % 60) + 1), `Topic ${r}`, `Content of row ${r}`, r % 13 === 0 ? 'Mid-term break' : 'Drills']);
  }
  await time(`spreadsheet, ${ROWS} rows`, await makeWorkbook(rows), 'scheme.xlsx');
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
