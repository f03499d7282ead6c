// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { AdminReportSettings } from './AdminReportSettings';

afterEach(cleanup);

const SCHOOL_ID = 'school-1';

function open(reportPreferences: unknown, answer: (variables: Record<string, unknown>) => unknown = echo) {
  const server = createFakeServer({ ReportPreferencesSetup: answer });
  const tree = renderTree(server, '/admin/reports/settings', (store) =>
    store.dispatch(setSchool({ id: SCHOOL_ID, name: 'Test School', reportPreferences })),
  );
  const view = render(tree.wrap(<AdminReportSettings />));
  return { server, ...tree, view };
}

function echo(variables: Record<string, unknown>) {
  const { id, reportPreferences } = variables.input as { id: string; reportPreferences: Record<string, unknown> };
  return { reportPreferencesSetup: { id, reportPreferences } };
}

const box = (name: string) => screen.queryByRole('checkbox', { name }) as HTMLInputElement | null;
const styleCard = (name: string) => screen.getByRole('button', { name });
const sentPreferences = (server: ReturnType<typeof createFakeServer>) =>
  (server.calls.find((c) => c.name === 'ReportPreferencesSetup')!.variables.input as Record<string, unknown>)
    .reportPreferences as Record<string, unknown>;

describe('AdminReportSettings', () => {
  it('opens an empty record with analytics off for students, discipline to parents only, and Classic', () => {
    open({});
    expect(box('Show analytics section to students')!.checked).toBe(false);
    expect(box('Performance trends')).toBeNull();
    expect(box('Show disciplinary records to students')!.checked).toBe(false);
    expect(box('Show disciplinary records to parents')!.checked).toBe(true);
    expect(styleCard('Classic').getAttribute('aria-pressed')).toBe('true');
    expect(styleCard('Modern').getAttribute('aria-pressed')).toBe('false');
    fireEvent.click(box('Show analytics section to students')!);
    expect(
      ['Class average & rank comparison', 'Performance trends', 'Class-wide statistics'].map((n) => box(n)!.checked),
    ).toEqual([true, true, true]);
  });

  it('saves the whole record with its choices, keeps hidden options, and writes it back to the school', async () => {
    const stored = {
      __typename: 'School_reportPreferences',
      gradeSystem: [['75 - 100', 'A', 'Excellent']],
      remarksSettings: { __typename: 'R', showBehaviouralNote: false },
      reportCardSettings: { __typename: 'C', reportCardTitle: 'End of Term Report', style: 'CLASSIC' },
      analyticsSettings: { __typename: 'A', showToStudents: false, showTrends: true },
    };
    const { server, store, view, wrap } = open(stored);
    fireEvent.click(styleCard('Modern'));
    fireEvent.click(box('Show analytics section to students')!);
    fireEvent.click(box('Performance trends')!);
    fireEvent.click(box('Show analytics section to students')!);
    expect(box('Performance trends')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await waitFor(() => expect(store.getState().notification.message).toBe('Report settings saved'));

    const sent = sentPreferences(server);
    expect(sent).toEqual({
      gradeSystem: [['75 - 100', 'A', 'Excellent']],
      remarksSettings: { showBehavioralNote: false },
      reportCardSettings: { reportCardTitle: 'End of Term Report', style: 'MODERN' },
      analyticsSettings: { showToStudents: false, showClassComparison: true, showTrends: false, showStatistics: true },
      disciplinarySettings: { showToStudents: false, showToParents: true },
    });
    expect(JSON.stringify(server.calls)).not.toContain('__typename');
    expect((server.calls[0].variables.input as { id: string }).id).toBe(SCHOOL_ID);
    expect(store.getState().school.school).toMatchObject({
      id: SCHOOL_ID,
      name: 'Test School',
      reportPreferences: sent,
    });

    // Opened again, the screen shows what was saved.
    view.unmount();
    render(wrap(<AdminReportSettings />));
    expect(styleCard('Modern').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(box('Show analytics section to students')!);
    expect(box('Performance trends')!.checked).toBe(false);
  });

  it('follows a school record that arrives after it opened, until a choice is made', () => {
    const { store } = open({ healthReportSettings: { enabled: false } });
    expect(styleCard('Classic').getAttribute('aria-pressed')).toBe('true');
    act(() => {
      store.dispatch(
        setSchool({
          id: SCHOOL_ID,
          reportPreferences: { reportCardSettings: { style: 'COMPACT' }, analyticsSettings: { showToStudents: true } },
        }),
      );
    });
    expect(styleCard('Compact').getAttribute('aria-pressed')).toBe('true');
    expect(box('Show analytics section to students')!.checked).toBe(true);

    fireEvent.click(box('Show disciplinary records to students')!);
    act(() => {
      store.dispatch(setSchool({ id: SCHOOL_ID, reportPreferences: { reportCardSettings: { style: 'MODERN' } } }));
    });
    expect(styleCard('Compact').getAttribute('aria-pressed')).toBe('true');
    expect(box('Show disciplinary records to students')!.checked).toBe(true);
  });

  it('shows the message of a refused save and leaves the school as it was', async () => {
    const refuse = () => {
      throw new Error('You may set up only your own school.');
    };
    const { store } = open({ reportCardSettings: { style: 'COMPACT' } }, refuse);
    fireEvent.click(styleCard('Modern'));
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await waitFor(() => expect(store.getState().notification.result).toBe('error'));
    expect(store.getState().notification.message).toContain('You may set up only your own school.');
    expect(store.getState().school.school.reportPreferences).toEqual({ reportCardSettings: { style: 'COMPACT' } });
    expect(screen.getByRole('button', { name: 'Save changes' })).not.toHaveProperty('disabled', true);
  });
});
