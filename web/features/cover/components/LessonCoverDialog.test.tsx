// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { CoverOption } from '../api/lessonCover';
import { LessonCoverDialog } from './LessonCoverDialog';

afterEach(cleanup);

const ITEM = {
  title: 'JSS 1 A, period 3: Mathematics needs a cover teacher',
  detail: 'Away',
  target: { id: 'lesson-1' },
};
const option = (over: Partial<CoverOption>): CoverOption => ({
  id: 'o',
  name: 'Someone',
  teachesSubject: false,
  lessonsToday: 3,
  coversThisWeek: 0,
  reasons: ['Free this period'],
  overLimit: false,
  limitReasons: [],
  ...over,
});

function open(options: CoverOption[]) {
  const server = createFakeServer({
    LessonCoverOptions: () => ({ lessonCoverOptions: options }),
    AssignLessonCover: ({ teacher }) => ({
      assignLessonCover: { id: 'lesson-1', cover: { teacherId: teacher, teacherName: 'Picked' } },
    }),
  });
  const onAssigned = vi.fn();
  render(renderTree(server).wrap(<LessonCoverDialog item={ITEM} onClose={() => undefined} onAssigned={onAssigned} />));
  return { server, onAssigned };
}

describe('LessonCoverDialog', () => {
  it('says when no teacher is free, with no note field and nothing to assign', async () => {
    open([]);
    await screen.findByText(/^No teacher is free at this time\./);
    expect(screen.queryByText('Note for the cover teacher (optional)')).toBeNull();
    expect(screen.getByRole('button', { name: 'Assign' })).toHaveProperty('disabled', true);
  });

  it('badges a teacher over a limit only as such, even one who teaches the subject', async () => {
    open([
      option({
        id: 'a',
        name: 'Over Limit',
        teachesSubject: true,
        overLimit: true,
        limitReasons: ['Already 2 covers today'],
      }),
      option({ id: 'b', name: 'Subject Teacher', teachesSubject: true }),
      option({ id: 'c', name: 'Free Teacher' }),
    ]);
    const over = await screen.findByRole('button', { name: /Over Limit/ });
    expect(over.textContent).toContain('Over a limit');
    expect(over.textContent).not.toContain('Teaches this subject');
    expect(over.textContent).toContain('Already 2 covers today');
    expect(screen.getByRole('button', { name: /Subject Teacher/ }).textContent).toContain('Teaches this subject');
    expect(screen.getByRole('button', { name: /Free Teacher/ }).textContent).not.toMatch(/Over a limit|Teaches/);
  });

  it('sends a note of blanks as null and reports the assignment', async () => {
    const { server, onAssigned } = open([option({ id: 'b', name: 'Subject Teacher', teachesSubject: true })]);
    fireEvent.click(await screen.findByRole('button', { name: /Subject Teacher/ }));
    fireEvent.change(screen.getByPlaceholderText('e.g. Continue from page 42'), { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Assign' }));
    await vi.waitFor(() => expect(onAssigned).toHaveBeenCalled());
    expect(server.calls.find((c) => c.name === 'AssignLessonCover')?.variables).toEqual({
      periodAttendance: 'lesson-1',
      teacher: 'b',
      note: null,
    });
  });
});
