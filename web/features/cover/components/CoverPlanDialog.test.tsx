// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { CoverPlan, CoverPlanLesson } from '../api/coverPlans';
import { CoverPlanDialog } from './CoverPlanDialog';

const asked = vi.hoisted(() => ({ questions: [] as string[] }));
vi.mock('@/core/ui/kit/confirmDialog', () => ({
  confirmDialog: async (question: string) => {
    asked.questions.push(question);
    return true;
  },
}));
afterEach(cleanup);

const lesson = (over: Partial<CoverPlanLesson>): CoverPlanLesson => ({
  key: 'sec-1:1',
  className: 'JSS 1 A',
  period: 1,
  subjectName: 'Mathematics',
  timeStart: '08:00',
  timeEnd: '08:40',
  proposedId: 't-ada',
  proposedName: 'Ada Obi',
  chosenId: 't-ada',
  chosenName: 'Ada Obi',
  note: null,
  status: 'OPEN',
  options: [
    {
      id: 't-ada',
      name: 'Ada Obi',
      reasons: ['Teaches Mathematics', '3 lessons today'],
      overLimit: false,
      limitReasons: [],
    },
    {
      id: 't-bola',
      name: 'Bola Ade',
      reasons: ['Free this period'],
      overLimit: true,
      limitReasons: ['Already 2 covers today'],
    },
  ],
  ...over,
});

const plan = (over: Partial<CoverPlan> = {}): CoverPlan => ({
  id: 'plan-1',
  date: '2025-03-10',
  weekday: 'MONDAY',
  teacherId: 't-away',
  teacherName: 'Musa Ibrahim',
  reason: 'STAFF_ATTENDANCE',
  status: 'PROPOSED',
  acceptedAt: null,
  acceptedByName: null,
  lessons: [
    lesson({}),
    lesson({ key: 'sec-2:3', period: 3, className: 'JSS 2 B', chosenId: 't-gone', chosenName: 'Gone Teacher' }),
  ],
  history: [{ at: '2025-03-10T07:00:00.000Z', action: 'PROPOSED', byName: null, text: 'A cover teacher proposed.' }],
  ...over,
});

function open(shown: CoverPlan, props: { planId?: string; teacherId?: string; date?: string } = { planId: 'plan-1' }) {
  const onChanged = vi.fn();
  const server = createFakeServer({
    CoverPlanById: () => ({ coverPlanById: shown }),
    ProposeCoverPlan: () => ({ proposeCoverPlan: shown }),
    AcceptCoverPlan: () => ({
      acceptCoverPlan: {
        ...shown,
        status: 'ACCEPTED',
        acceptedByName: 'Administrator',
        acceptedAt: '2025-03-10T07:30:00.000Z',
      },
    }),
    SaveCoverPlan: () => ({ saveCoverPlan: shown }),
    CancelCoverPlan: () => ({ cancelCoverPlan: { ...shown, status: 'CANCELLED' } }),
  });
  render(renderTree(server).wrap(<CoverPlanDialog {...props} onClose={() => undefined} onChanged={onChanged} />));
  return { server, onChanged };
}

const sent = (server: ReturnType<typeof open>['server'], name: string) =>
  server.calls.find((c) => c.name === name)?.variables;

describe('CoverPlanDialog', () => {
  it('titles the window "Cover plan" until the plan is known, then by teacher, weekday and date', async () => {
    const { server } = open(plan(), { teacherId: 't-away', date: '2025-03-10' });
    expect(screen.getByRole('heading').textContent).toBe('Cover plan');
    expect(screen.getByText("Working out the day's lessons and who is free…")).toBeTruthy();
    await screen.findByRole('heading', { name: 'Cover for Musa Ibrahim, monday 2025-03-10' });
    expect(sent(server, 'ProposeCoverPlan')).toEqual({ teacher: 't-away', date: '2025-03-10' });
    expect(screen.getByText('From the staff register')).toBeTruthy();
  });

  it('says when the plan was not found', async () => {
    const server = createFakeServer({ CoverPlanById: () => ({ coverPlanById: null }) });
    render(renderTree(server).wrap(<CoverPlanDialog planId="nope" onClose={() => undefined} />));
    await screen.findByText("This cover plan wasn't found.");
  });

  it('accepts without touching a lesson by sending no lesson list', async () => {
    const { server, onChanged } = open(plan());
    fireEvent.click(await screen.findByRole('button', { name: 'Accept plan' }));
    await vi.waitFor(() => expect(onChanged).toHaveBeenCalled());
    expect(sent(server, 'AcceptCoverPlan')).toEqual({ id: 'plan-1', lessons: null });
    await screen.findByText(/^Accepted by Administrator .*\. To change it, cancel it and plan the day again\.$/);
  });

  it('sends "Choose a teacher…" as no teacher, and only the lessons touched', async () => {
    const { server } = open(plan());
    const select = await screen.findByRole('combobox', { name: 'Cover for period 1' });
    expect(screen.queryByRole('button', { name: 'Save changes' })).toBeNull();
    fireEvent.change(select, { target: { value: '' } });
    expect(within(select.closest('li')!).getByText('Proposed: Ada Obi')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await vi.waitFor(() =>
      expect(sent(server, 'SaveCoverPlan')).toEqual({ id: 'plan-1', lessons: [{ key: 'sec-1:1', teacher: null }] }),
    );
  });

  it('sends a lesson whose note alone was edited with its choice as it stands', async () => {
    const { server } = open(
      plan({
        lessons: [
          lesson({}),
          lesson({ key: 'sec-2:3', period: 3, status: 'NO_COVER', chosenId: null, chosenName: null }),
        ],
      }),
    );
    for (const period of [1, 3]) {
      const row = (await screen.findByRole('combobox', { name: `Cover for period ${period}` })).closest('li')!;
      const note = within(row as HTMLElement).getByPlaceholderText('Note for the cover teacher (optional)');
      fireEvent.change(note, { target: { value: `Page ${period}` } });
    }
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await vi.waitFor(() =>
      expect(sent(server, 'SaveCoverPlan')).toEqual({
        id: 'plan-1',
        lessons: [
          { key: 'sec-1:1', teacher: 't-ada', note: 'Page 1' },
          { key: 'sec-2:3', noCover: true, note: 'Page 3' },
        ],
      }),
    );
  });

  it('keeps a chosen teacher no longer offered selectable under the chosen name, and marks those over a limit', async () => {
    open(plan());
    const select = await screen.findByRole('combobox', { name: 'Cover for period 3' });
    expect((select as HTMLSelectElement).value).toBe('t-gone');
    const names = within(select)
      .getAllByRole('option')
      .map((o) => o.textContent);
    expect(names).toEqual([
      'Choose a teacher…',
      'Ada Obi',
      'Bola Ade (over a limit)',
      'Gone Teacher',
      'Leave without cover',
    ]);
    fireEvent.change(select, { target: { value: 't-bola' } });
    expect(screen.getByText('Free this period')).toBeTruthy();
    expect(screen.getByText('· Already 2 covers today')).toBeTruthy();
  });

  it('writes history lines with the action capitalised, and asks before cancelling an accepted plan', async () => {
    const accepted = plan({
      status: 'ACCEPTED',
      acceptedByName: 'Administrator',
      acceptedAt: '2025-03-10T07:30:00.000Z',
      lessons: [lesson({ status: 'COVERED', note: 'Page 42' })],
      history: [
        {
          at: '2025-03-10T07:30:00.000Z',
          action: 'ACCEPTED',
          byName: 'Administrator',
          text: '1 of 1 lessons covered.',
        },
      ],
    });
    const { server } = open(accepted);
    await screen.findByText(/^Accepted by Administrator .*: 1 of 1 lessons covered\.$/);
    expect(screen.getByText('Note: Page 42')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Accept plan' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel plan' }));
    await vi.waitFor(() => expect(sent(server, 'CancelCoverPlan')).toEqual({ id: 'plan-1' }));
    expect(asked.questions.at(-1)).toBe(
      'Cancel this plan? Covers it gave out are taken back and those teachers are told.',
    );
    await vi.waitFor(() => expect(screen.queryByRole('button', { name: 'Cancel plan' })).toBeNull());
  });
});
