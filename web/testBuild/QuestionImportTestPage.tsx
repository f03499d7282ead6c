import { useState } from 'react';
import { readStructuredHtml, type StructuredRead } from '@/features/exams/utils/import/structuredReader';

/**
 * The structured reader of question papers on its own for a browser test ("/question-import-test"):
 * a paper's HTML goes in, and the sections the browser's own HTML parser lets it find come out as
 * JSON, so the test can set them beside what the reader finds under jsdom.
 */
export function QuestionImportTestPage() {
  const [html, setHtml] = useState('');
  const [read, setRead] = useState<StructuredRead | null>(null);
  const [reads, setReads] = useState(0);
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
    </main>
  );
}
