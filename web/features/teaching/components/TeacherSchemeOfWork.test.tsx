// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SchemeOfWork, SchemeWeek } from '../utils/schemeOfWork';

const hook = vi.hoisted(() => ({ saveWeek: vi.fn(), notify: vi.fn() }));
vi.mock('../hooks/useTeacherSchemeOfWork', () => ({ useTeacherSchemeOfWork: () => state }));
vi.mock('@/core/ui/kit/useNotify', () => ({ useNotify: () => hook.notify }));
const { TeacherSchemeOfWork } = await import('./TeacherSchemeOfWork');

const SCHEME: SchemeOfWork = {
  id: 's1',
  classGrade: 0,
  displayName: 'Mathematics · JSS 1',
  status: 'DRAFT',
  totalWeeks: 1,
  completedWeeks: 0,
  openConflictCount: 0,
  subject: { id: 'maths' },
  school: { id: 'school-1' },
  coAuthors: [],
  revisionNotes: [],
};
const WEEK: SchemeWeek = { id: 'w1', weekNumber: 1, topics: [], status: 'DRAFT', version: 2 };
const state: Record<string, unknown> = {
  refLoading: false,
  subjects: [],
  terms: [],
  currentTermId: null,
  gradesForSubject: () => [],
  isOnline: true,
  teacher: { id: 't1' },
  activeScheme: SCHEME,
  schemeError: null,
  resolvingScheme: false,
  openSchemeOfWork: vi.fn(),
  signOffSchemeOfWork: vi.fn(),
  signingOff: false,
  mySignOffStatus: null,
  weeks: [WEEK],
  weeksLoading: false,
  saveWeek: hook.saveWeek,
  savingWeek: false,
  isWeekEditable: () => true,
  acquireLock: vi.fn(),
  releaseLock: vi.fn(),
  pendingOfflineCount: 0,
  weekEditStatus: {},
  discardFailedWeekEdits: vi.fn(),
  isSchemeEmpty: false,
  applyNationalTemplate: vi.fn(),
  applyingNationalTemplate: false,
  fetchTopics: async () => [],
  createTopic: vi.fn(),
  creatingTopic: false,
};

const DEFAULTS = { ...state };

afterEach(() => {
  cleanup();
  Object.assign(state, DEFAULTS);
  hook.notify.mockReset();
});

describe('the scheme-of-work page', () => {
  it('keeps the week editor open with what was typed when a save fails, and closes it once one is kept', async () => {
    render(<TeacherSchemeOfWork />);
    fireEvent.click(screen.getByRole('button', { name: /^Week 1\b/ }));
    const dialog = () => screen.queryByRole('dialog', { name: 'Week 1' });
    fireEvent.change(screen.getByRole('textbox', { name: 'Activities' }), { target: { value: 'Group work' } });

    hook.saveWeek.mockResolvedValueOnce(false);
    fireEvent.click(screen.getByRole('button', { name: 'Save Week' }));
    await waitFor(() => expect(hook.saveWeek).toHaveBeenCalledTimes(1));
    expect(dialog()).not.toBeNull();
    expect(screen.getByRole('textbox', { name: 'Activities' })).toHaveProperty('value', 'Group work');

    hook.saveWeek.mockResolvedValueOnce({ id: 'w1' });
    fireEvent.click(screen.getByRole('button', { name: 'Save Week' }));
    await waitFor(() => expect(dialog()).toBeNull());
    expect(hook.saveWeek).toHaveBeenLastCalledWith(
      expect.objectContaining({ activities: 'Group work', baseVersion: 2 }),
    );
  });

  it.each([
    [
      'a refused sign-off',
      { mySignOffStatus: false },
      'Mark as Ready',
      'signOffSchemeOfWork',
      'Resolve 1 conflict first: a week has two versions waiting for the administrator.',
    ],
    [
      'a refused national-curriculum template',
      { isSchemeEmpty: true },
      'Apply National Curriculum Template',
      'applyNationalTemplate',
      'This scheme of work already has content; the national curriculum fills only an empty one.',
    ],
  ])("shows the server's words for %s, and no outcome of its own", async (_, setup, button, action, message) => {
    Object.assign(state, setup, { [action]: vi.fn().mockRejectedValue(new Error(message)) });
    render(<TeacherSchemeOfWork />);
    fireEvent.click(screen.getByRole('button', { name: button }));
    await waitFor(() => expect(hook.notify).toHaveBeenCalledWith('error', message));
    expect(screen.queryByText(/No matching national curriculum/)).toBeNull();
  });
});
