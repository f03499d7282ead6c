import { describe, expect, it } from 'vitest';
import { DEFAULT_CASS_SCORE_POLICY } from '@qen/contract';
import type { CassComponent, CassRow } from './cassGrid';
import {
  buildCassScoreSheet,
  cassSheetCsv,
  cassSheetFileName,
  cassSheetHtml,
  cassSheetSubtitle,
  cassSheetTitle,
  type CassSheetSource,
} from './cassScoreSheet';

const COMPONENTS: CassComponent[] = [
  { id: 'ca1', name: 'CA1', percentage: 20 },
  { id: 'ca2', name: 'CA2', percentage: 20 },
  { id: 'exam', name: 'Exam', percentage: 60 },
];

const row = (firstName: string, over: Partial<CassRow> = {}): CassRow => ({
  student: { id: firstName, firstName, lastName: 'Obi', studentId: `MV/${firstName}` },
  comment: '',
  scores: {},
  status: {},
  fromTest: {},
  ...over,
});

const source = (over: Partial<CassSheetSource> = {}): CassSheetSource => ({
  rows: [
    row('ada', {
      scores: { ca1: 62.5, exam: 50 },
      status: { ca2: 'ABSENT' },
      comment: 'Tom & Jerry <b>said</b> "hi", ok',
    }),
    row('bayo', { status: { ca1: 'EXCUSED' }, scores: { ca2: 100 }, comment: '=1+1' }),
    row('chi'),
  ],
  components: COMPONENTS,
  policy: DEFAULT_CASS_SCORE_POLICY,
  school: 'Mirevald "Demo" College',
  subject: 'mathematics',
  className: 'JSS 1',
  term: 'first term',
  sessionYear: 2025,
  teacher: { title: 'Mrs', firstName: 'grace', lastName: 'adebayo', staffType: 'Teacher' },
  ...over,
});

describe('the sheet model', () => {
  const sheet = buildCassScoreSheet(source());

  it('labels the columns with their weights', () => {
    expect(sheet.columns.map((c) => c.label)).toEqual([
      'SN',
      'Student',
      'Student ID',
      'CA1 (/20)',
      'CA2 (/20)',
      'Exam (/60)',
      'Total (/100)',
      'Comment',
    ]);
    expect(sheet.totalWeight).toBe(100);
  });

  it('prints marks, ABS and EX, and leaves an empty row’s total empty rather than 0', () => {
    expect(sheet.rows.map(({ sn, name, ca1, ca2, exam, total }) => [sn, name, ca1, ca2, exam, total])).toEqual([
      [1, 'Ada Obi', '13', 'ABS', '30', '43'],
      [2, 'Bayo Obi', 'EX', '20', '', '25'],
      [3, 'Chi Obi', '', '', '', ''],
    ]);
  });

  it('names the file, with path and reserved characters turned into "-"', () => {
    expect(cassSheetFileName(sheet.info)).toBe('Scores Mathematics JSS 1 First Term 2025-2026');
    const odd = buildCassScoreSheet(
      source({ subject: 'a\\b/c:d*e?f"g<h>i|j  k', className: '', term: null, sessionYear: null }),
    );
    // A word with a slash reads as an identifier, so its case is kept.
    expect(cassSheetFileName(odd.info)).toBe('Scores a-b-c-d-e-f-g-h-i-j K');
  });

  it('titles the sheet, with stand-ins for what is missing', () => {
    expect(cassSheetTitle(sheet.info)).toBe('Mathematics - JSS 1');
    expect(cassSheetSubtitle(sheet.info)).toBe('First Term  |  2025/2026 session  |  Teacher: Mrs Grace Adebayo');
    const bare = buildCassScoreSheet(
      source({ subject: '', className: '', term: '', sessionYear: null, teacher: null }),
    );
    expect(cassSheetTitle(bare.info)).toBe('Subject - Class');
    expect(cassSheetSubtitle(bare.info)).toBe('');
  });

  it('writes the spreadsheet: four heading lines, the header row, guarded and quoted cells', () => {
    const lines = cassSheetCsv(sheet).split('\r\n');
    expect(lines.slice(0, 5)).toEqual([
      '"Mirevald ""Demo"" College"',
      '"Mathematics - JSS 1"',
      '"First Term  |  2025/2026 session  |  Teacher: Mrs Grace Adebayo"',
      '""',
      'SN,Student,Student ID,CA1 (/20),CA2 (/20),Exam (/60),Total (/100),Comment',
    ]);
    expect(lines[5]).toBe('1,Ada Obi,MV/ada,13,ABS,30,43,"Tom & Jerry <b>said</b> ""hi"", ok"');
    expect(lines[6]).toBe("2,Bayo Obi,MV/bayo,EX,20,,25,'=1+1");
  });

  it('escapes every value of the printed page', () => {
    const page = cassSheetHtml(sheet).toString();
    expect(page).toContain('<title>Scores Mathematics JSS 1 First Term 2025-2026</title>');
    expect(page).toContain('Tom &amp; Jerry &lt;b&gt;said&lt;/b&gt; &quot;hi&quot;, ok');
    expect(page).toContain('Mirevald &quot;Demo&quot; College');
    expect(page).toContain('>ABS</td>');
    expect(page).toContain('>EX</td>');
    expect(page).not.toContain('<b>said');
  });
});
