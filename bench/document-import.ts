/**
 * Times document import in Chromium through the loopback host, on the test build's page
 * "/question-import-test": a 60-page text PDF and a 300-question Word file are parsed as the import
 * panel parses them. Prints each parse time and the longest task that held the main thread
 * meanwhile; the PDF's text is pulled in pdf.js's worker, so its longest task should stay short.
 *
 *   unshare -n bash -c 'ip link set lo up && npm run bench:document-import'   (from the repository root)
 */
import { launchChromium, openHostPage } from '../e2e/support/browser';
import { NO_SCHOOL_SERVER, startHost } from '../e2e/support/host';
import { longPaperParagraphs, makeDocx } from '../web/features/exams/utils/import/docxFixtures';
import { longPaperLines, makeTextPdf } from '../web/features/exams/utils/import/pdfFixtures';

const PDF_QUESTIONS = 350; // six lines a question, 35 lines a page: 60 pages
const DOCX_QUESTIONS = 300;

async function main() {
  const pdf = await makeTextPdf(longPaperLines(PDF_QUESTIONS));
  const word = longPaperParagraphs(DOCX_QUESTIONS);
  const docx = await makeDocx(word.paragraphs, word.numbering);
  const host = await startHost(NO_SCHOOL_SERVER);
  const browser = await launchChromium();
  try {
    const page = await openHostPage(browser, host);
    await page.goto(host.launchUrl('/question-import-test'));
    const input = page.getByLabel('Question document');
    await input.waitFor({ state: 'attached' });
    const output = page.getByLabel('Document parse');
    for (const [name, mimeType, buffer] of [
      ['paper.pdf', 'application/pdf', pdf],
      ['paper.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', docx],
    ] as const) {
      await input.setInputFiles({ name, mimeType, buffer: Buffer.from(buffer) });
      await output.filter({ hasText: /\S/ }).waitFor({ timeout: 120_000 });
      const text = (await output.textContent()) ?? '';
      if (text.startsWith('failed')) throw new Error(`${name}: ${text}`);
      const { ms, longestTaskMs, totalQuestions } = JSON.parse(text) as Record<string, number>;
      console.log(
        `${name.padEnd(11)} ${String(buffer.length).padStart(8)} bytes  ${totalQuestions} questions  parse ${ms.toFixed(0)} ms  longest main-thread task ${longestTaskMs.toFixed(0)} ms`,
      );
    }
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
