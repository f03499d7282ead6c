// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';

vi.mock('@/features/structure', () => ({
  SessionTermFilter: () => null,
  useSessionTermOptions: () => ({ termIdsOf: () => [] }),
}));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog: async () => true }));
const { AdminLessonNoteSpotCheck } = await import('./AdminLessonNoteSpotCheck');

/** A note with every field the list selects, and the type name its fragment matches on. */
const noteOf = (id: string, week: number, reviewStatus = 'PENDING') => ({
  __typename: 'LessonNote',
  id,
  weekNumber: week,
  content: `<p>Plan for week ${week}</p>`,
  attachment: null,
  hasOpenFlag: false,
  reviewStatus,
  reviewNote: null,
  submittedAt: null,
  reviewedAt: null,
  createdAt: null,
  updatedAt: '2026-01-05T10:00:00.000Z',
  classSection: { id: 's1', section: 'A', class: { id: 'c1', name: 'JSS 1' } },
  subject: { id: 'sub', name: 'English Language' },
  term: { id: 't1', name: 'First Term' },
  schemeOfWorkWeek: null,
  flags: [],
});
const pageOf = (items: unknown[]) => ({
  lessonNotes: { __typename: 'LessonNotePageResult', total: items.length, page: 1, limit: 100, hasMore: false, items },
});

function show(notes: unknown[]) {
  const server = createFakeServer({
    GetLessonNotes: () => pageOf(notes),
    ApproveLessonNotes: ({ ids }) => ({
      approveLessonNotes: (ids as string[]).map((id) => ({ ...noteOf(id, 1, 'APPROVED'), id })),
    }),
  });
  const { wrap } = renderTree(server);
  render(wrap(<AdminLessonNoteSpotCheck adminId="school-1" />));
  return server;
}

const approveAll = () => screen.queryByRole('button', { name: /^Approve all/ });

describe('the lesson-note queue', () => {
  it.each([
    [[], false],
    [[noteOf('n1', 1)], false],
    [[noteOf('n1', 1), noteOf('n2', 2)], true],
  ])('offers "Approve all" for %# notes only when more than one is shown', async (notes, offered) => {
    const server = show(notes);
    await act(async () => undefined);
    expect(server.calls[0].variables).toEqual({
      input: { reviewStatus: 'PENDING', limit: 100, sortBy: 'updatedAt', sortOrder: 'DESC' },
    });
    expect(approveAll() !== null).toBe(offered);
    if (notes.length === 0) expect(screen.getByText('No lesson notes waiting for approval.')).toBeTruthy();
    screen.getByText(
      "Students and parents see a lesson note only after you approve it. Assignments made from a note reach students at the same time. A teacher's edit brings the note back here.",
    );
  });

  it('closes the reader once the note it shows is approved out of the queue', async () => {
    show([noteOf('n1', 1), noteOf('n2', 2)]);
    const row = await screen.findByRole('article', { name: 'Week 2 · English Language · JSS 1 A' });
    fireEvent.click(within(row).getByRole('button', { name: 'Read note' }));
    const reader = screen.getByRole('dialog', { name: 'Lesson note' });
    expect(within(reader).getByText('Plan for week 2')).toBeTruthy();
    fireEvent.click(within(reader).getByRole('button', { name: 'Approve' }));
    await act(async () => undefined);
    expect(screen.queryByRole('dialog', { name: 'Lesson note' })).toBeNull();
    expect(screen.queryByRole('article', { name: 'Week 2 · English Language · JSS 1 A' })).toBeNull();
    expect(screen.getByRole('article', { name: 'Week 1 · English Language · JSS 1 A' })).toBeTruthy();
    expect(approveAll()).toBeNull();
  });

  it('keeps the send-back dialog and the reason when the server refuses it', async () => {
    const server = show([noteOf('n1', 1)]);
    server.handlers.ReturnLessonNote = () => {
      throw new Error('Lesson note not found.');
    };
    const row = await screen.findByRole('article', { name: 'Week 1 · English Language · JSS 1 A' });
    fireEvent.click(within(row).getByRole('button', { name: 'Send back' }));
    const dialog = screen.getByRole('dialog', { name: 'Send back' });
    const submit = within(dialog).getByRole('button', { name: 'Send back' });
    expect(submit).toHaveProperty('disabled', true);
    fireEvent.change(within(dialog).getByRole('textbox'), { target: { value: '  Add homework.  ' } });
    fireEvent.click(submit);
    await act(async () => undefined);
    expect(server.calls.find((c) => c.name === 'ReturnLessonNote')?.variables).toEqual({
      id: 'n1',
      note: 'Add homework.',
    });
    expect(screen.getByRole('dialog', { name: 'Send back' })).toBeTruthy();
    expect(within(dialog).getByRole('textbox')).toHaveProperty('value', '  Add homework.  ');
  });

  it('shows the list of the mode chosen last when an earlier list answers after it', async () => {
    let answerQueue: (page: unknown) => void = () => undefined;
    const server = show([]);
    server.handlers.GetLessonNotes = ({ input }) =>
      (input as { hasOpenFlag?: boolean }).hasOpenFlag
        ? pageOf([{ ...noteOf('n2', 2), hasOpenFlag: true }])
        : new Promise((resolve) => {
            answerQueue = resolve;
          });
    // The first load answered already; choosing the queue again starts one that answers late.
    await act(async () => undefined);
    fireEvent.click(screen.getByRole('button', { name: 'Browse' }));
    fireEvent.click(screen.getByRole('button', { name: 'To Approve' }));
    fireEvent.click(screen.getByRole('button', { name: 'Open Flags' }));
    expect(await screen.findByRole('article', { name: 'Week 2 · English Language · JSS 1 A' })).toBeTruthy();
    await act(async () => answerQueue(pageOf([noteOf('n1', 1)])));
    expect(screen.queryByRole('article', { name: 'Week 1 · English Language · JSS 1 A' })).toBeNull();
    expect(screen.getByRole('article', { name: 'Week 2 · English Language · JSS 1 A' })).toBeTruthy();
  });
});
