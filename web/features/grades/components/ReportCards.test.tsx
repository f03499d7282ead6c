// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { DEFAULT_CASS_SCORE_POLICY } from '@qen/contract';
import {
  buildSubjectRows,
  cardTotals,
  cassColumnHeads,
  cassNote,
  type TerminalReportData,
} from '../utils/terminalReport';
import { cardPreferences } from '../utils/reportCardLayout';
import { ClassicReportCard } from './ClassicReportCard';
import { CompactReportCard } from './CompactReportCard';
import { ModernReportCard } from './ModernReportCard';
import type { CardModel } from './ReportCardParts';

afterEach(cleanup);

const EXAM = { id: 'exam', name: 'Exam', percentage: 100 };
const REPORT: TerminalReportData = {
  position: 2,
  student: { id: 's', firstName: 'ada', lastName: 'OKAFOR', studentId: 'DMC/1' },
  class: { id: 'c', section: 'A', class: { id: 'k', name: 'JSS 1' } },
  term: { id: 't', name: 'third term', cass: [EXAM], session: { id: 'x', year: 2025 } },
  school: { name: 'mirevald demo college', educationSystem: { cassPercentages: [100] } },
  grades: [{ subject: { id: 'm', name: 'mathematics' }, cass: EXAM, percentage: 64 }],
  remarks: { academicSummary: 'GOOD TERM. KEEP IT UP', behavioralNote: '  ' },
  attendance: { daysPresent: 45, daysAbsent: 5 },
};

function modelOf(report: TerminalReportData, preferences: unknown): CardModel {
  const prefs = cardPreferences(preferences);
  const rows = buildSubjectRows(report, 1, prefs.gradeSystem, DEFAULT_CASS_SCORE_POLICY);
  return {
    report,
    prefs,
    rows,
    heads: cassColumnHeads(1, report.term),
    totals: cardTotals(rows),
    note: cassNote(rows),
    classLabel: 'Jss 1 A',
    studentName: 'Ada Okafor',
    attendance: { classic: '45/50 days (90%)', plain: '45/50 days (90%)' },
    student: {},
    classSize: 20,
    nextTermBegins: '',
    classTeacherName: 'Mrs Grace Adebayo',
    schoolName: 'Mirevald Demo College',
    termName: 'third term',
    showBehaviouralNote: true,
  };
}

const SHOWN = {
  remarksSettings: { showGrade: true, showRemark: true, showAcademicSummary: true },
  administrativeDetailsSettings: { showPosition: true },
  attendanceSettings: { showAttendance: true },
};

describe('the Classic card', () => {
  it('draws the subject row, the summary rows and the remarks in sentence case', () => {
    render(<ClassicReportCard model={modelOf(REPORT, SHOWN)} />);
    const row = screen.getByRole('row', { name: /Mathematics/ });
    expect(
      within(row)
        .getAllByRole('cell')
        .map((c) => c.textContent),
    ).toEqual(['64', '64', 'B', 'Very Good']);
    expect(screen.getByRole('row', { name: /Total Marks Scored/ }).textContent).toContain('64');
    expect(screen.getByRole('row', { name: /Total Marks Obtainable/ }).textContent).toContain('100');
    expect(screen.getByText('Good term. Keep it up')).toBeTruthy();
    expect(screen.getByText('Nill')).toBeTruthy();
    expect(screen.getByText('Third Term Report 2025/2026 Academic Session')).toBeTruthy();
  });

  it.each([
    ['WELL DONE. keep practising', 'Well done. Keep practising'],
    ['  ', 'Nill'],
  ])('prints the subject teacher comment %j in sentence case as %j', (comment, shown) => {
    const report = { ...REPORT, grades: [{ ...REPORT.grades![0], comment }] };
    render(<ClassicReportCard model={modelOf(report, { remarksSettings: { showSubjectTeacherComment: true } })} />);
    const cells = within(screen.getByRole('row', { name: /Mathematics/ })).getAllByRole('cell');
    expect(cells.at(-1)!.textContent).toBe(shown);
  });

  it('shows an empty table, zero totals and no percentage for a report with no grades', () => {
    render(<ClassicReportCard model={modelOf({ ...REPORT, grades: [] }, SHOWN)} />);
    expect(screen.queryByRole('row', { name: /Mathematics/ })).toBeNull();
    expect(screen.getByRole('row', { name: /Total Marks Scored/ }).textContent).toBe('Total Marks Scored0');
    expect(screen.getByRole('row', { name: /Total Marks Obtainable/ }).textContent).toBe('Total Marks Obtainable0');
    expect(screen.getByRole('row', { name: /^Percentage/ }).textContent).toBe('Percentage');
  });

  it('leaves out what a school without preference groups has not switched on', () => {
    render(<ClassicReportCard model={modelOf(REPORT, {})} />);
    expect(screen.queryByText('Position:')).toBeNull();
    expect(screen.queryByRole('columnheader', { name: 'Grade' })).toBeNull();
    expect(screen.getByText('Behavioural Note')).toBeTruthy();
  });
});

describe('the Modern and Compact cards', () => {
  it('Modern shows the overall percentage, the position and the attendance as cards', () => {
    render(<ModernReportCard model={modelOf(REPORT, SHOWN)} />);
    expect(screen.getByText('Terminal Report')).toBeTruthy();
    expect(screen.getByText('Ada Okafor · Jss 1 A · third term')).toBeTruthy();
    expect(screen.getAllByText('64%')).toHaveLength(2);
    expect(screen.getByText('45/50 days (90%)')).toBeTruthy();
    expect(screen.getByText('Grade B · Very Good')).toBeTruthy();
  });

  it('Compact puts the student on one line and totals the table', () => {
    render(<CompactReportCard model={modelOf(REPORT, SHOWN)} />);
    expect(screen.getByText('Mirevald Demo College — third term')).toBeTruthy();
    expect(
      screen.getByText('Ada Okafor (DMC/1) · Jss 1 A · 64% overall · Position 2 · Attendance 45/50 days (90%)'),
    ).toBeTruthy();
    expect(screen.getByRole('row', { name: /^Total/ }).textContent).toContain('64 / 100');
  });
});
