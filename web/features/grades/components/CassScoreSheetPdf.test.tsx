// The score sheet's PDF rendered in Node and read back with poppler. The documents are kept in
// web/test-results/cass-sheet/ for a person to look at.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { DEFAULT_CASS_SCORE_POLICY } from '@qen/contract';
import { cassSheetPdfBytes } from '../utils/cassExports';
import { buildCassScoreSheet } from '../utils/cassScoreSheet';
import type { CassRow } from '../utils/cassGrid';

const KEPT = fileURLToPath(new URL('../../../test-results/cass-sheet/', import.meta.url));

const row = (firstName: string, over: Partial<CassRow> = {}): CassRow => ({
  student: { id: firstName, firstName, lastName: 'Obi', studentId: `MV/${firstName}` },
  comment: '',
  scores: {},
  status: {},
  fromTest: {},
  ...over,
});

const sheetOf = (rows: CassRow[]) =>
  buildCassScoreSheet({
    rows,
    components: [
      { id: 'ca1', name: 'CA1', percentage: 20 },
      { id: 'ca2', name: 'CA2', percentage: 20 },
      { id: 'exam', name: 'Exam', percentage: 60 },
    ],
    policy: DEFAULT_CASS_SCORE_POLICY,
    school: 'Mirevald Demo College',
    subject: 'Mathematics',
    className: 'JSS 1',
    term: 'First Term',
    sessionYear: 2025,
  });

async function rendered(name: string, rows: CassRow[]) {
  mkdirSync(KEPT, { recursive: true });
  const file = join(KEPT, `${name}.pdf`);
  writeFileSync(file, await cassSheetPdfBytes(sheetOf(rows), new Date(2025, 9, 1, 9, 30)));
  return {
    info: execFileSync('pdfinfo', [file], { encoding: 'utf8' }),
    // A label wider than its column wraps: its words are compared with the white space squashed.
    text: execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' '),
    layout: execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }),
  };
}

describe('CassScoreSheetPdf', () => {
  it('lays the sheet on an A4 landscape page with its head row, statuses, totals and footer', async () => {
    const { info, text, layout } = await rendered('sheet', [
      row('ada', { scores: { ca1: 62.5, exam: 50 }, status: { ca2: 'ABSENT' }, comment: 'Tom & Jerry <b>' }),
      row('bayo', { status: { ca1: 'EXCUSED' }, scores: { ca2: 100 } }),
    ]);
    expect(info).toMatch(/Page size:\s+841\.89 x 595\.28 pts/);
    expect(info).toMatch(/Title:\s+Scores Mathematics JSS 1 First Term 2025-2026/);
    for (const word of ['CA1 (/20)', 'Total (/100)', 'Made on', 'Page 1 of 1', 'ABS', 'EX', 'Tom & Jerry <b>']) {
      expect(text).toContain(word);
    }
    expect(layout).toMatch(/Ada Obi\s+MV\/ada\s+13\s+ABS\s+30\s+43/);
  });

  it('prints "No students." for an empty sheet', async () => {
    const { text } = await rendered('empty', []);
    expect(text).toContain('No students.');
    expect(text).toContain('Page 1 of 1');
  });
});
