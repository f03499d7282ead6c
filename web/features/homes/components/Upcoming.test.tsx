// @vitest-environment jsdom
import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { DEFAULT_SCHOOL_TIME_ZONE, schoolMoment } from '@/core/format/schoolClock';
import type { UpcomingItem } from '../api/upcomingCalendarItems';
import { Upcoming } from './Upcoming';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
afterEach(() => {
  state.online = true;
});

const DAY_MS = 86_400_000;
/** `hour` o'clock on the school's clock, `days` school days from today (the machine's own day may differ). */
const inDays = (days: number, hour = 10) => {
  const now = Date.now();
  const sinceHour = (schoolMoment(now, DEFAULT_SCHOOL_TIME_ZONE).minutes - hour * 60) * 60_000;
  return new Date(now + days * DAY_MS - sinceHour).toISOString();
};

let n = 0;
const item = (over: Partial<UpcomingItem> = {}): UpcomingItem => ({
  id: `i${++n}`,
  kind: 'EVENT',
  title: `Event ${n}`,
  start: inDays(1),
  end: null,
  allDay: true,
  location: null,
  importance: null,
  eventType: 'GENERAL',
  examId: null,
  examName: null,
  subjects: [],
  classes: [],
  ...over,
});
const paper = (examId: string, examName: string, days: number, subjects: string[] = []) =>
  item({
    kind: 'EXAM',
    examId,
    examName,
    title: `${subjects[0] ?? 'A'} paper`,
    start: inDays(days),
    allDay: false,
    subjects,
  });

function show(items: UpcomingItem[], handlers: Record<string, (v: Record<string, unknown>) => unknown> = {}) {
  const server = createFakeServer({ UpcomingCalendarItems: () => ({ upcomingCalendarItems: items }), ...handlers });
  render(renderTree(server, '/admin').wrap(<Upcoming />));
  return server;
}

describe('Upcoming', () => {
  it.each([
    [0, '⏰ EXAMS TODAY'],
    [1, '⏰ EXAMS TOMORROW'],
    [3, '⏰ EXAMS IN 3 DAYS'],
  ])('an exam whose first paper is %i days away reads %s', async (days, kicker) => {
    show([paper('e1', 'Mock Exam', days, ['Mathematics'])]);
    expect(await screen.findByText(kicker)).toBeTruthy();
  });

  it("names the first exam in the banner and counts only that exam's papers", async () => {
    show([
      item({ title: 'Sports day' }),
      paper('e1', 'First Term Examination', 2, ['Mathematics', 'Basic Science']),
      paper('e2', 'Entrance Examination', 3),
      paper('e1', 'First Term Examination', 4),
    ]);
    const banner = await screen.findByRole('button', { name: /First Term Examination/ });
    expect(banner.textContent).toContain('2 papers in the next two weeks');
    expect(banner.textContent).toMatch(/First paper .+ · Mathematics, Basic Science/);
    expect(banner.textContent).toContain('See the timetable ›');
    expect(screen.queryByText(/Entrance Examination/)).toBeNull();
  });

  it('shows six of seven items, then all of them, then six again', async () => {
    show(Array.from({ length: 7 }, (_, i) => item({ title: `Item ${i}` })));
    await screen.findByText('Item 0');
    expect(screen.getAllByTestId('upcoming-item')).toHaveLength(6);
    fireEvent.click(screen.getByRole('button', { name: 'Show all 7' }));
    expect(screen.getAllByTestId('upcoming-item')).toHaveLength(7);
    fireEvent.click(screen.getByRole('button', { name: 'Show fewer' }));
    expect(screen.getAllByTestId('upcoming-item')).toHaveLength(6);
  });

  it('tags rows by kind and importance and says so when the calendar is empty', async () => {
    show([item({ title: 'Fire drill', importance: 'CRITICAL', location: 'Main hall' }), item({ importance: 'HIGH' })]);
    const drill = (await screen.findByText('Fire drill')).closest('li')!;
    expect(within(drill).getByText('Important')).toBeTruthy();
    expect(within(drill).getByText(/ · Main hall$/)).toBeTruthy();
    expect(screen.getByText('High')).toBeTruthy();
  });

  it('reads "Nothing on the school calendar…" without a banner for an empty answer', async () => {
    show([]);
    await screen.findByText('Nothing on the school calendar for the next two weeks.');
    expect(screen.queryByText(/EXAMS/)).toBeNull();
  });

  it('is absent offline and asks nothing', () => {
    state.online = false;
    const server = show([item()]);
    expect(screen.queryByRole('region', { name: 'Coming up' })).toBeNull();
    expect(server.calls).toEqual([]);
  });

  it("opens the exam's timetable with what stops publishing, and closes it", async () => {
    const server = show([paper('e1', 'Mock Exam', 2)], {
      ExamTimetable: () => ({
        examTimetable: {
          examId: 'e1',
          examName: 'Mock Exam',
          isPublished: false,
          publishedOn: null,
          announcedOn: null,
          problems: ['Physics paper has no date yet.'],
          days: [],
        },
      }),
    });
    fireEvent.click(await screen.findByText('See the timetable ›'));
    const dialog = screen.getByRole('dialog', { name: 'Mock Exam' });
    await within(dialog).findByText('Before it can be published:');
    expect(within(dialog).getByText('Physics paper has no date yet.')).toBeTruthy();
    expect(within(dialog).getByText('No papers yet.')).toBeTruthy();
    expect(server.calls.find((c) => c.name === 'ExamTimetable')?.variables).toEqual({ exam: 'e1' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows "Couldn\'t load the timetable." for a failure without a message', async () => {
    show([paper('e1', 'Mock Exam', 2)], {
      ExamTimetable: () => {
        throw new Error('');
      },
    });
    fireEvent.click(await screen.findByRole('button', { name: /A paper/ }));
    await screen.findByText("Couldn't load the timetable.");
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
