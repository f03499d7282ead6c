// The weekly reports' PDF rendered in Node and read back with poppler.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { pdfAttendance, renderWeeklyReportsPdf, weeklyReportsFileName } from './WeeklyReportPdf';

const folder = mkdtempSync(join(tmpdir(), 'weekly-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const school = { name: 'Mirevald College', address: { street: '1 Allen Ave', city: 'Ikeja', zip: '100001' } };
const NAMES = [
  ['ada', 'obi'],
  ['Bola', 'Ade'],
  ['Chidi', 'Eze'],
  ['Dayo', 'Femi'],
  ['Efe', 'Ola'],
];

function report(i: number, overrides: Record<string, unknown> = {}) {
  const [firstName, lastName] = NAMES[i];
  return {
    id: `r${i}`,
    weekStart: '2024-03-04',
    weekEnd: '2024-03-08',
    student: { firstName, lastName, studentId: `MV/0${i}` },
    attendancePercentage: 80,
    overallPerformance: 'NEEDS_IMPROVEMENT',
    behavioralNotes: { attendance: { daysPresent: 4, totalSchoolDays: 5 }, conduct: 'EXEMPLARY', behavioralPoints: 90 },
    academicProgress: [],
    ...overrides,
  };
}

async function pdfText(reports: Array<Record<string, unknown>>): Promise<string> {
  const file = join(folder, `${reports.length}-${Math.random()}.pdf`);
  writeFileSync(file, await renderWeeklyReportsPdf({ reports, school, classLabelOf: () => 'JSS 1 A' }));
  return execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
}

describe('WeeklyReportPdf', () => {
  it('puts five reports in one file, in list order, each with its figures', async () => {
    const reports = NAMES.map((_, i) => report(i));
    expect(weeklyReportsFileName(reports)).toBe('Weekly reports (5).pdf');
    const text = await pdfText(reports);
    const at = ['Ada Obi', 'Bola Ade', 'Chidi Eze', 'Dayo Femi', 'Efe Ola'].map((name) =>
      text.indexOf(`Weekly report for ${name}`),
    );
    expect(at.every((index) => index >= 0)).toBe(true);
    expect([...at].sort((a, b) => a - b)).toEqual(at);
    expect(text).toContain('4 of 5 days (80%)');
    expect(text).toContain('No subjects recorded this week.');
    expect(text).toContain('Needs improvement');
    expect(text).toContain('4 Mar 2024 – 8 Mar 2024');
  });

  it('writes subjects and comments as plain text', async () => {
    const text = await pdfText([
      report(0, {
        academicProgress: [
          { subjectName: 'ict', averageGrade: 81, performance: 'EXCELLENT', homework: { totalSubmitted: 2 } },
        ],
        teacherComments: '<p>Good</p><p>Works hard</p>',
      }),
    ]);
    expect(text).toMatch(/ICT\s+2\/0\s+81%\s+Excellent/);
    expect(text).toMatch(/Good\n\s*Works hard/);
    expect(text).not.toContain('No subjects recorded this week.');
  });

  it.each([
    [
      { attendancePercentage: 80, behavioralNotes: { attendance: { daysPresent: 4, totalSchoolDays: 5 } } },
      '4 of 5 days (80%)',
    ],
    [{ attendancePercentage: 60, behavioralNotes: {} }, '60%'],
    [{ behavioralNotes: {} }, '—'],
  ])('attendance %j → %s', (figures, text) => {
    expect(pdfAttendance(figures)).toBe(text);
  });

  it('names a single report after its student and week', () => {
    expect(weeklyReportsFileName([report(0)])).toBe('Weekly report - ada obi - 2024-03-04.pdf');
    expect(weeklyReportsFileName([report(0, { student: {} })])).toBe('Weekly report - student - 2024-03-04.pdf');
  });
});
