import { useState } from 'react';
import { readStructuredHtml, type StructuredRead } from '@/features/exams/utils/import/structuredReader';
import { parsePdf } from '@/features/exams/utils/import/textImport';
import { importQuestionsFromDocx } from '@/features/exams/utils/import/wordImport';

/**
 * Parses a chosen .pdf or .docx as the import panel does and reports how long it took, how many
 * questions it found and the longest task that held the main thread meanwhile (the benchmark's
 * measure of whether parsing stays off the interface).
 */
async function timeParse(file: File): Promise<string> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let longestTaskMs = 0;
  const note = (entries: PerformanceEntryList) => {
    for (const entry of entries) longestTaskMs = Math.max(longestTaskMs, entry.duration);
  };
  const observer = new PerformanceObserver((list) => note(list.getEntries()));
  observer.observe({ type: 'longtask', buffered: false });
  const start = performance.now();
  const result = /\.pdf$/i.test(file.name) ? await parsePdf(bytes) : await importQuestionsFromDocx(bytes);
  const ms = performance.now() - start;
  note(observer.takeRecords());
  observer.disconnect();
  return JSON.stringify({ ms, longestTaskMs, totalQuestions: result.totalQuestions });
}

/**
 * The structured reader of question papers on its own for a browser test ("/question-import-test"):
 * a paper's HTML goes in, and the sections the browser's own HTML parser lets it find come out as
 * JSON, so the test can set them beside what the reader finds under jsdom.
 */
export function QuestionImportTestPage() {
  const [html, setHtml] = useState('');
  const [read, setRead] = useState<StructuredRead | null>(null);
  const [reads, setReads] = useState(0);
  const [timing, setTiming] = useState('');
  return (
    <main data-question-import-test>
      <label>
        Document HTML
        <textarea value={html} onChange={(event) => setHtml(event.target.value)} rows={8} cols={80} />
      </label>
      <button
        type="button"
        onClick={() => {
          setRead(readStructuredHtml(html));
          setReads((n) => n + 1);
        }}
      >
        Read document
      </button>
      {/* The count of readings tells a test that this reading is shown, even when it reads as the last one did. */}
      <output aria-label="Sections read" data-reads={reads}>
        {read ? JSON.stringify(read) : ''}
      </output>
      <label>
        Question document
        <input
          type="file"
          accept=".pdf,.docx"
          onChange={(event) => {
            const file = event.target.files?.[0];
            setTiming('');
            if (file) void timeParse(file).then(setTiming, (error: Error) => setTiming(`failed: ${error.message}`));
          }}
        />
      </label>
      <output aria-label="Document parse">{timing}</output>
    </main>
  );
}
