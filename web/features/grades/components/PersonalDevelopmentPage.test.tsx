// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { CLASS_TERMINAL_REPORTS, MODIFY_TERMINAL_REPORTS } from '../api/personalDevelopment';
import { PERSONAL_DEVELOPMENT_GROUPS, reportInput } from '../utils/personalDevelopment';
import { PersonalDevelopmentPage } from './PersonalDevelopmentPage';

const students = [
  { id: 's1', firstName: 'Ada', lastName: 'Obi' },
  { id: 's2', firstName: 'Bayo', lastName: 'Ade' },
  { id: 's3', firstName: 'Chi', lastName: 'Eze' },
];
const FIRST_TERM = { id: 't1', name: 'First Term', start: '2025-01-06', end: '2025-03-28' };
// The class page's term; a test may move it on.
let classTerm = FIRST_TERM;
vi.mock('@/features/structure', () => ({
  useTeacherClass: () => ({
    students,
    term: classTerm,
    classSection: { id: 'c1', section: 'A', class: { name: 'JSS 1' } },
  }),
}));

/** A report as the server answers it: every field selected, only honesty rated. */
const report = (id: string, student: (typeof students)[number], honesty: number) => {
  const group = (traits: readonly string[]) => Object.fromEntries(traits.map((t) => [t, null]));
  const groups = Object.fromEntries(PERSONAL_DEVELOPMENT_GROUPS.map((g) => [g.key, group(g.traits)]));
  return {
    id,
    student: { ...student, sex: null },
    ...groups,
    affectiveAreas: { ...groups.affectiveAreas, honesty },
    extracurricularActivities: { sportsParticipation: null, clubInvolvement: null, artProjects: null },
    attendance: { attendance: null, daysPresent: null, daysAbsent: null, totalDays: null },
    remarks: { academicSummary: null, behavioralNote: null },
  };
};

function renderPage(extraMocks: MockedResponse[] = []) {
  const { store, toasts } = storeWithToasts();
  const mocks: MockedResponse[] = [
    ...extraMocks,
    {
      request: { query: CLASS_TERMINAL_REPORTS, variables: { input: { class: 'c1', term: 't1', limit: 500 } } },
      result: {
        data: {
          terminalReports: {
            items: [report('r1', students[0], 3), report('r2', students[1], 5)],
            total: 2,
            page: 1,
            limit: 500,
          },
        },
      },
    },
    {
      request: {
        query: MODIFY_TERMINAL_REPORTS,
        variables: {
          input: {
            reports: [reportInput(report('r1', students[0], 4)), reportInput(report('r2', students[1], 4))],
          },
        },
      },
      result: { data: { modifyTerminalReports: [report('r1', students[0], 4), report('r2', students[1], 4)] } },
    },
  ];
  const page = () => (
    <Provider store={store}>
      <MockedProvider mocks={mocks} addTypename={false}>
        <PersonalDevelopmentPage />
      </MockedProvider>
    </Provider>
  );
  const { rerender } = render(page());
  return Object.assign(toasts, { rerender: () => rerender(page()) });
}

afterEach(() => {
  cleanup();
  classTerm = FIRST_TERM;
});

const pressed = (name: string) => screen.getByRole('button', { name }).getAttribute('aria-pressed');

describe('personal development', () => {
  it('keeps a student without a report out of the editor and gives two differing students one rating', async () => {
    const toasts = renderPage();
    const chi = screen.getByRole('checkbox', { name: 'Tick Chi Eze' }) as HTMLInputElement;
    await waitFor(() =>
      expect((screen.getByRole('checkbox', { name: 'Tick Ada Obi' }) as HTMLInputElement).disabled).toBe(false),
    );
    expect(chi.disabled).toBe(true);
    expect(screen.getByText(/No terminal report yet/)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Not rated 0' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Partly rated 2' })).toBeTruthy();

    // Ticking every listed student ticks Chi too, but only the two reports are edited.
    fireEvent.click(screen.getByRole('checkbox', { name: 'Tick every listed student' }));
    expect(screen.getByText('3 ticked')).toBeTruthy();
    expect(screen.getByRole('heading', { name: '2 students' })).toBeTruthy();
    for (const scale of ['Poor', 'Fair', 'Good', 'Very good', 'Excellent']) {
      expect(pressed(`Honesty: ${scale}`)).toBe('false');
    }
    fireEvent.click(screen.getByRole('button', { name: 'Honesty: Very good' }));
    expect(pressed('Honesty: Very good')).toBe('true');
    expect(screen.getAllByText('Unsaved')).toHaveLength(2);

    fireEvent.click(screen.getByRole('button', { name: 'Save 2 changed' }));
    await waitFor(() => expect(toasts).toContain('success: Personal development saved for 2 students'));
    expect(screen.getByRole('button', { name: 'Saved' })).toBeTruthy();
  });

  it("leaves no report of the term before when the next term's reports cannot be read", async () => {
    const second = { id: 't2', name: 'Second Term', start: '2025-04-28', end: '2025-07-18' };
    const toasts = renderPage([
      {
        request: { query: CLASS_TERMINAL_REPORTS, variables: { input: { class: 'c1', term: 't2', limit: 500 } } },
        error: new Error('The school server did not answer.'),
      },
    ]);
    await waitFor(() =>
      expect((screen.getByRole('checkbox', { name: 'Tick Ada Obi' }) as HTMLInputElement).disabled).toBe(false),
    );
    classTerm = second;
    toasts.rerender();
    await waitFor(() => expect(toasts).toContain('error: The school server did not answer.'));
    // Nothing of the first term is left to edit and save under the second.
    expect(screen.getAllByText(/No terminal report yet/)).toHaveLength(3);
    expect((screen.getByRole('checkbox', { name: 'Tick Ada Obi' }) as HTMLInputElement).disabled).toBe(true);
    screen.getByText(/No terminal reports for this class and term yet/);
  });
});
