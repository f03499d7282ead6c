// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ClassTimetableState } from '../hooks/useClassTimetable';
import type { TimetableDay } from '../utils/week';

const hook = vi.hoisted(() => ({ state: {} as Record<string, unknown> }));
vi.mock('../hooks/useClassTimetable', () => ({ useClassTimetable: () => hook.state }));

const { ClassTimetableBuilder } = await import('./ClassTimetableBuilder');

const WEEK: TimetableDay[] = [
  {
    day: 'MONDAY',
    periods: [
      { number: 0, timeStart: '08:00 AM', timeEnd: '08:40 AM', fixed: true, events: [{ event: 'assembly' }] },
      { number: 1, timeStart: '08:40 AM', timeEnd: '09:20 AM', fixed: false, events: [] },
    ],
  },
];

function stateWith(overrides: Partial<ClassTimetableState> = {}) {
  hook.state = {
    loading: false,
    loadError: null,
    isOnline: true,
    timetable: { id: 't1', status: 'PENDING', syncStatus: 'SYNCED', constraints: WEEK },
    workingGrid: WEEK,
    dirty: true,
    saving: false,
    submitting: false,
    acceptingChanges: false,
    constraintChanges: null,
    classSubjects: [],
    teachers: [],
    facilities: [],
    submitConflicts: [],
    commitmentsVerified: true,
    commitmentsAsOf: null,
    teacherWarning: () => null,
    teacherAvailable: () => true,
    facilityWarning: () => null,
    updateEvent: vi.fn(),
    save: vi.fn(async () => {}),
    submit: vi.fn(async () => ({ ok: true })),
    acceptConstraintChanges: vi.fn(async () => ({ ok: true, conflicts: [] })),
    ...overrides,
  };
}

beforeEach(() => stateWith());
afterEach(cleanup);

describe('what the class timetable screen says', () => {
  it.each([
    ['a teacher without a class section', { loadError: 'You are not assigned as a class teacher.', timetable: null }],
    [
      'offline without a local timetable',
      { loadError: 'No local copy of your class timetable yet — connect once to create it.', timetable: null },
    ],
  ])('%s: the load error alone', (_, overrides) => {
    stateWith(overrides as Partial<ClassTimetableState>);
    render(<ClassTimetableBuilder />);
    expect(screen.getByText((overrides as { loadError: string }).loadError)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Submit for approval' })).toBeNull();
  });

  it.each([
    [
      true,
      "There are no periods to fill in yet. The school admin needs to set up the school's periods (Timetables → Periods) first; this page will then show the week's periods for you to fill in.",
    ],
    [false, "There are no periods to fill in yet. Connect to the internet to load the school's periods."],
  ])('a week without periods, online %s', (isOnline, text) => {
    stateWith({ isOnline, workingGrid: [{ day: 'MONDAY', periods: [] }] });
    render(<ClassTimetableBuilder />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('keeps a draft the server refused unsaved and says why', async () => {
    const save = vi.fn(async () => {
      throw new Error('The timetable is at version 4; the change was made on version 3.');
    });
    stateWith({ save });
    render(<ClassTimetableBuilder />);
    fireEvent.click(screen.getByRole('button', { name: 'Save draft' }));
    expect(await screen.findByText('The timetable is at version 4; the change was made on version 3.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Save draft' })).toBeTruthy();
  });

  it.each([
    [
      'refused with conflicts',
      { ok: false, conflicts: [{ day: 'MONDAY', period: 1 }], message: 'clash' },
      'Blocked: 1 slot(s) clash with other class timetables. Conflicting cells are outlined below — re-pick those teachers or ask admin to resolve.',
    ],
    [
      'refused without conflicts',
      { ok: false, conflicts: [], message: 'Only this class’s teacher may do that.' },
      'Only this class’s teacher may do that.',
    ],
    ['failed without a message', { ok: false, conflicts: [] }, 'Submission failed.'],
    [
      'offline',
      { ok: false, offline: true },
      'Submission needs a connection — save your draft and submit when online.',
    ],
    ['accepted', { ok: true }, 'Submitted for approval.'],
  ])('a submission %s', async (_, result, text) => {
    stateWith({ submit: vi.fn(async () => result) });
    const view = render(<ClassTimetableBuilder />);
    fireEvent.click(screen.getByRole('button', { name: 'Submit for approval' }));
    expect(await screen.findByText(text)).toBeTruthy();
    expect(view.container.querySelectorAll('[data-conflict="true"]')).toHaveLength(0);
  });

  it('shows the fixed-period notice for the assembly and no editor', () => {
    render(<ClassTimetableBuilder />);
    fireEvent.click(screen.getByText('assembly'));
    expect(
      screen.getByText("This is a fixed period set by the school (Timetables → Periods), so it can't be changed here."),
    ).toBeTruthy();
    expect(screen.queryByRole('region', { name: 'Period editor' })).toBeNull();
    fireEvent.click(screen.getByText('—'));
    expect(screen.getByRole('region', { name: 'Period editor' })).toBeTruthy();
  });

  it('lists the period changes to accept, a lost lesson marked', async () => {
    const accept = vi.fn(async () => ({ ok: true, conflicts: [{ day: 'MONDAY', period: 1 }] }));
    stateWith({
      acceptConstraintChanges: accept,
      constraintChanges: {
        hasChanges: true,
        changes: [
          { day: 'MONDAY', kind: 'BECAME_FIXED', lessonRemoved: true, message: 'Monday period 2 is now a break.' },
          { day: 'TUESDAY', kind: 'TIME_CHANGED', lessonRemoved: false, message: 'Tuesday period 1 now runs later.' },
        ],
      },
    });
    render(<ClassTimetableBuilder />);
    expect(
      screen.getByText(
        "The school's periods have changed: 2 changes to accept. Your lessons stay in their periods, except where a period is removed or becomes fixed.",
      ),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Accept changes' }));
    expect(
      await screen.findByText(
        "The school's periods were applied, but 1 lesson(s) now clash with other class timetables, so this timetable is back to pending. Change those lessons and submit again.",
      ),
    ).toBeTruthy();
  });
});
