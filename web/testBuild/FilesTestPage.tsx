/**
 * A page for the end-to-end tests of saving and printing, reached at
 * "/files-test": a PDF saved through the download centre, a download the page
 * starts with a link of its own (as some libraries do), and a printed document.
 */
import { useEffect, useState } from 'react';
import { Provider } from 'react-redux';
import { store } from '@/core/app/store/store';
import { downloadBase64Pdf } from '@/core/ui/compact/kitHelpers';
import { Portals } from '@/core/ui/kit/Portals';
import { html, htmlDocument, printHtml } from '@/core/ui/print';
import { DownloadCenter } from '@/features/downloads';

export const TEST_PDF_NAME = 'qen-test-report.pdf';
export const LINK_SAVE_NAME = 'qen-link-save.txt';
export const LINK_SAVE_TEXT = 'Saved through a link the page made itself.\n';

/** A one-page PDF showing `text` in Helvetica, built by hand so the page needs no PDF library. */
function onePagePdf(text: string): string {
  const stream = `BT /F1 18 Tf 72 720 Td (${text.replace(/[()\\]/g, '\\$&')}) Tj ET`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  let pdf = '%PDF-1.4\n';
  const offsets = objects.map((body, i) => {
    const at = pdf.length;
    pdf += `${i + 1} 0 obj\n${body}\nendobj\n`;
    return at;
  });
  const xref = pdf.length;
  pdf += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  pdf += offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`).join('');
  pdf += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return btoa(pdf);
}

/** What a library's own "save" does: a download link on a blob, clicked and dropped. */
function saveThroughOwnLink(): void {
  const url = URL.createObjectURL(new Blob([LINK_SAVE_TEXT], { type: 'text/plain' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = LINK_SAVE_NAME;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

const TEST_DOCUMENT = htmlDocument({
  title: 'Printed test document',
  css: 'body { font: 14px sans-serif; } h1 { font-size: 20px; }',
  body: html`<h1>${'Printed test document'}</h1>
    <p>${'Only this document is printed, not the page around it.'}</p>
    <p>${'Escaped: <b>not bold</b> & "quoted"'}</p>`,
});

export function FilesTestPage() {
  const [printing, setPrinting] = useState<'idle' | 'printing' | 'printed' | string>('idle');

  useEffect(() => {
    document.title = 'QEN Admin';
  }, []);

  function print() {
    setPrinting('printing');
    printHtml(TEST_DOCUMENT).then(
      () => setPrinting('printed'),
      (error: unknown) => setPrinting(error instanceof Error ? error.message : String(error)),
    );
  }

  return (
    <Provider store={store}>
      <main style={{ padding: '1rem 2rem' }}>
        <h1>Saving and printing on this page</h1>
        <button type="button" onClick={() => downloadBase64Pdf(onePagePdf('QEN test report'), TEST_PDF_NAME)}>
          Save test PDF
        </button>{' '}
        <button type="button" onClick={saveThroughOwnLink}>
          Save through a link
        </button>{' '}
        <button type="button" onClick={print}>
          Print test document
        </button>
        <p data-testid="print-state">{printing}</p>
      </main>
      <DownloadCenter />
      <Portals />
    </Provider>
  );
}
