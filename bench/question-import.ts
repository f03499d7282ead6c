/**
 * Times the question readers on long and hostile texts, to show that no pattern backtracks out
 * of bounds: each shape is read at several sizes and the time per 1,000 lines should stay about
 * the same as the size doubles. Shapes: a well-formed tagged paper, one huge question line full
 * of near-markers, lines that almost match the option and glued-letter patterns, and the same
 * papers as HTML through the structured reader (under jsdom).
 *
 *   npm run bench:question-import [-- --lines N]      (from the repository root; N defaults to 10000)
 */
import { performance } from 'node:perf_hooks';
import { JSDOM } from 'jsdom';
import { numberArg } from './args';
import { splitInlineOptions } from '../web/features/exams/utils/import/optionText';
import { readStructuredHtml } from '../web/features/exams/utils/import/structuredReader';
import { parseTaggedQuestionText } from '../web/features/exams/utils/import/taggedQuestionText';

const LINES = numberArg('--lines') ?? 10_000;

const dom = new JSDOM('');
(globalThis as unknown as { DOMParser: unknown }).DOMParser = dom.window.DOMParser;

/** A tagged paper of about `lines` lines: five lines a question. */
const taggedPaper = (lines: number) =>
  Array.from({ length: Math.ceil(lines / 5) }, (_, i) =>
    [`[Q${i}]`, `Question ${i} (a) one (b) two`, '[OPTIONS]', 'A) 1', '[ANSWER: A]'].join('\r\n'),
  ).join('\r\n');

/** Lines that nearly match: markers without blanks, glued letters that never close, brackets. */
const nearMisses = (lines: number) =>
  [
    '[Q]',
    ...Array.from(
      { length: lines },
      (_, i) => ['(a)(b)(c)'.repeat(8), `a${'d'.repeat(60)}d`, `[${'['.repeat(40)}`][i % 3],
    ),
  ].join('\n');

/** One question line of `lines` × 10 characters, full of markers a letter apart. */
const hugeLine = (lines: number) => `Pick ${'(a) 1x(b)2d '.repeat(lines)}`;

const structuredPaper = (lines: number) =>
  '<h1>Long</h1>' +
  Array.from({ length: Math.ceil(lines / 2) }, (_, i) => `<p>Question ${i}?</p><p>(a) 1 (b) 2 (c) 3d) 4</p>`).join('');

const SHAPES: { name: string; make: (lines: number) => string; read: (text: string) => unknown }[] = [
  { name: 'tagged paper', make: taggedPaper, read: parseTaggedQuestionText },
  { name: 'tagged near misses', make: nearMisses, read: parseTaggedQuestionText },
  { name: 'one huge inline line', make: hugeLine, read: splitInlineOptions },
  { name: 'structured paper (HTML)', make: structuredPaper, read: readStructuredHtml },
];

function timeOf(read: (text: string) => unknown, text: string): number {
  const start = performance.now();
  read(text);
  return performance.now() - start;
}

for (const shape of SHAPES) {
  // A first read warms the code up, so the sizes compare the reading, not the compiler.
  shape.read(shape.make(1_000));
  const rows = [LINES / 2, LINES, LINES * 2].map((lines) => {
    const ms = timeOf(shape.read, shape.make(lines));
    return `${lines} lines ${ms.toFixed(1)} ms (${((ms * 1000) / lines).toFixed(2)} ms per 1,000)`;
  });
  console.log(`${shape.name}: ${rows.join('; ')}`);
}
