// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import type { MidTermReport } from '../utils/midTermReport';
import type { WeeklyReport } from '../utils/weeklyReport';

const student = { id: 's1', firstName: 'Ada', lastName: 'Obi', studentId: 'ST-1' };
const report = {
  id: 'r1',
  studentId: 's1',
  student: { id: 's1' },
  status: 'SUBMITTED',
  weekStart: '2026-03-02',
  weekEnd: '2026-03-06',
} as unknown as WeeklyReport;
const school = { id: 'school-1', name: 'Greenwood Academy' };
// The class's student records as the class context gives them; a test may swap in others.
const roll = vi.hoisted(() => ({ students: [] as Array<Record<string, unknown>> }));

vi.mock('@/features/structure', () => ({
  useTeacherClass: () => ({
    classSection: { id: 'c1', class: { name: 'JSS 1' }, section: 'A' },
    term: { id: 't1' },
    school,
    teacher: { id: 'teacher-1' },
    students: roll.students,
    isOnline: true,
  }),
  useAdminClassContext: () => null,
}));
vi.mock('../hooks/useWeeklyReports', () => ({
  useWeeklyReports: () => ({
    reports: [report],
    reportByStudent: new Map([['s1', report]]),
    loading: false,
    fetching: false,
    generatingAll: false,
    generatingId: null,
    savingId: null,
    deletingId: null,
  }),
}));
const print = vi.hoisted(() => vi.fn());
vi.mock('../utils/reportPrint', () => ({ printReport: print }));
const download = vi.hoisted(() => vi.fn());
vi.mock('./WeeklyReportPdf', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./WeeklyReportPdf')>()),
  downloadWeeklyReportsPdf: download,
}));

import { MidTermReportEditor } from './MidTermReportEditor';
import { WeeklyReportForm } from './WeeklyReportForm';
import { WeeklyReports } from './WeeklyReports';

beforeEach(() => {
  roll.students = [student];
});

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

function renderPage() {
  const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  render(
    <Provider store={store}>
      <MemoryRouter>
        <WeeklyReports />
      </MemoryRouter>
    </Provider>,
  );
  return store;
}

describe('WeeklyReports "PDF"', () => {
  it('saves the report as a PDF file with its student and class, rather than printing', async () => {
    download.mockResolvedValue('Weekly report - Ada Obi - 2026-03-02.pdf');
    renderPage();
    fireEvent.click(screen.getByTitle('Download report'));
    await waitFor(() => expect(download).toHaveBeenCalledTimes(1));
    const [{ reports, school: given, classLabelOf }] = download.mock.calls[0];
    expect(reports).toEqual([{ ...report, student }]);
    expect(given).toBe(school);
    expect(classLabelOf(reports[0])).toBe('JSS 1 A');
    expect(print).not.toHaveBeenCalled();
  });

  it('says so when the PDF cannot be made', async () => {
    download.mockRejectedValue(new Error('font missing'));
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const store = renderPage();
    fireEvent.click(screen.getByTitle('Download report'));
    await waitFor(() =>
      expect(store.getState().notification).toMatchObject({
        result: 'error',
        message: "Couldn't make the PDF. Try again.",
      }),
    );
  });
});

describe('WeeklyReports students', () => {
  it.each([
    ['id', { id: 's1' }],
    ['_id only', { _id: 's1' }],
  ])('finds the week’s report of a student known by %s', (_, key) => {
    const { id: _id, ...rest } = student;
    roll.students = [{ ...rest, ...key }];
    renderPage();
    const card = screen.getByRole('article', { name: 'Ada Obi' });
    expect(card.textContent).toContain('Submitted');
    expect(card.textContent).not.toContain('No report this week');
  });
});

describe('the weekly and mid-term report forms', () => {
  const entry = { id: 'e1', subjectName: 'Maths', performance: 'GOOD', homework: { quality: 'GOOD' } };
  const written = { ...report, academicProgress: [entry] } as WeeklyReport;
  const forms = {
    weekly: (onSave: () => void) => (
      <WeeklyReportForm
        student={student}
        report={written}
        weekLabel=""
        saving={false}
        onCancel={() => {}}
        onSave={onSave}
      />
    ),
    'mid-term': (onSave: () => void) => (
      <MidTermReportEditor
        student={student}
        report={written as unknown as MidTermReport}
        termName=""
        saving={false}
        onCancel={() => {}}
        onSave={onSave}
      />
    ),
  };
  it.each([
    ['weekly', 'Weekly report of Ada Obi', '', 'Behaviour & Performance', false],
    ['mid-term', 'Mid-term report of Ada Obi', null, 'Behaviour', true],
  ] as const)('the %s form clears a band and a quality its own way', (kind, name, blank, behaviour, recommends) => {
    const onSave = vi.fn();
    render(forms[kind](onSave));
    const form = screen.getByRole('form', { name });
    expect(screen.getByRole('region', { name: behaviour })).toBeTruthy();
    expect(screen.queryByRole('region', { name: 'Recommendations' }) !== null).toBe(recommends);
    fireEvent.change(screen.getByRole('combobox', { name: 'Performance' }), { target: { value: '' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'HW Quality' }), { target: { value: '' } });
    fireEvent.submit(form);
    const saved = onSave.mock.calls[0][0] as { academicProgress: Array<Record<string, unknown>> };
    expect(saved.academicProgress[0]).toMatchObject({ performance: blank, homework: { quality: blank } });
  });
});
