// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';
import type { TimetableDay } from '../utils/week';

const reads = vi.hoisted(() => ({ constraints: [] as Array<Record<string, unknown>>, mutate: vi.fn() }));

vi.mock('@/core/app/store/hooks', () => ({
  useAppSelector: (select: (state: unknown) => unknown) =>
    select({
      school: {
        school: { id: 'school-1', educationSystem: { categories: [{ name: 'Junior' }, { name: 'Senior' }] } },
      },
    }),
}));
vi.mock('../hooks/useStoreWithFetch', () => ({
  useStoreWithFetch: ({ store }: { store: string }) => ({
    items: store === 'timetable_constraints' ? reads.constraints : [],
    loading: false,
    error: null,
    reload: async () => {},
  }),
}));
vi.mock('@apollo/client', async (original) => ({
  ...(await original<typeof import('@apollo/client')>()),
  useMutation: () => [reads.mutate],
}));

const { AdminTimetables } = await import('./AdminTimetables');

const day = (name: string, periods: Array<[string, string]>): TimetableDay => ({
  day: name,
  periods: periods.map(([timeStart, timeEnd]) => ({ name: '', timeStart, timeEnd, fixed: false, events: [] })),
});
const record = (category: string, start: string) => ({
  id: `tc-${category}`,
  category,
  constraints: JSON.stringify([day('MONDAY', [[start, '08:40 AM']]), day('WEDNESDAY', [['08:00 AM', '08:40 AM']])]),
});
const DRAFT = 'timetableConstraintsDraft:admin-1';

function open() {
  const store = createNoticesStore();
  const view = render(
    <Provider store={store}>
      <AdminTimetables />
    </Provider>,
  );
  return {
    toast: () => store.getState().notification,
    rerender: () =>
      view.rerender(
        <Provider store={store}>
          <AdminTimetables />
        </Provider>,
      ),
  };
}
const time = (name: string) => screen.getByRole('button', { name: `Time of ${name}` }).textContent;
const click = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('auth', JSON.stringify({ id: 'admin-1', name: 'Admin', type: 'admin' }));
  reads.constraints = [record('Junior', '08:00 AM'), record('Senior', '08:00 AM')];
  reads.mutate.mockReset();
});
afterEach(cleanup);

describe('AdminTimetables', () => {
  it('opens on the first category’s stored week and writes every edit to the user’s draft', () => {
    open();
    expect(time('Monday period 0')).toBe('08:00 am - 08:40 am');
    click('Add to Monday');
    const draft = JSON.parse(localStorage.getItem(DRAFT)!);
    expect(draft.find((e: { category: string }) => e.category === 'Junior').constraints[0].periods).toHaveLength(2);
  });

  it('a re-read of the stored weeks keeps unsaved edits and takes changes of untouched categories', () => {
    const { rerender } = open();
    click('Add to Monday');
    reads.constraints = [record('Junior', '07:30 AM'), record('Senior', '07:00 AM')];
    rerender();
    expect(screen.getAllByRole('button', { name: /^Time of Monday period/ })).toHaveLength(2);
    expect(time('Monday period 0')).toBe('08:00 am - 08:40 am');
    fireEvent.change(screen.getByRole('combobox', { name: /Select Category/ }), { target: { value: 'Senior' } });
    expect(time('Monday period 0')).toBe('07:00 am - 08:40 am');
  });

  it('refuses a week with a period without an end, naming it, and sends nothing', async () => {
    const { toast } = open();
    click('Add to Wednesday');
    await act(async () => click('Save Category'));
    expect(reads.mutate).not.toHaveBeenCalled();
    expect(toast()).toMatchObject({ result: 'error', message: 'Please fill in the time for Wednesday Period 2' });
  });

  it('finds nothing to save when the week is the one last saved here, and drops the draft', async () => {
    const saved = JSON.parse(record('Junior', '08:00 AM').constraints);
    localStorage.setItem(
      'timetableConstraintsNew:admin-1',
      JSON.stringify([{ category: 'Junior', constraints: saved }]),
    );
    const { toast } = open();
    localStorage.setItem(DRAFT, '[]');
    await act(async () => click('Save Category'));
    expect(reads.mutate).not.toHaveBeenCalled();
    expect(toast()).toMatchObject({ result: 'success', message: 'No changes made to this timetable' });
    expect(localStorage.getItem(DRAFT)).toBeNull();
  });

  it('sends the serialised week with the stored choice and keeps the answer as the new baseline', async () => {
    localStorage.setItem('timetableConstraintsApplyNow:admin-1', 'true');
    const answer = JSON.parse(record('Junior', '08:00 AM').constraints);
    reads.mutate.mockResolvedValue({
      data: { modifyTimetableConstraint: { category: 'Junior', constraints: answer } },
    });
    const { toast } = open();
    await act(async () => click('Save Category'));
    expect(reads.mutate).toHaveBeenCalledWith({
      variables: {
        input: expect.objectContaining({ school: 'school-1', category: 'Junior', enforce: true }),
      },
    });
    expect(toast()).toMatchObject({
      result: 'success',
      message: 'Periods saved. Class timetables built on them have been updated.',
    });
    expect(JSON.parse(localStorage.getItem('timetableConstraintsNew:admin-1')!)).toEqual([
      { category: 'Junior', constraints: answer },
    ]);
  });

  it.each([
    ['corrupt JSON', '[{"category":'],
    ['an object, not a list', '{"category":"Junior"}'],
  ])('a draft of %s counts as no draft', (_case, text) => {
    localStorage.setItem(DRAFT, text);
    open();
    expect(screen.queryByText('Found a draft in your storage. Do you want to load it?')).toBeNull();
  });

  it('another user’s draft is not offered', () => {
    localStorage.setItem(
      'timetableConstraintsDraft:someone-else',
      JSON.stringify([{ category: 'Junior', constraints: [] }]),
    );
    open();
    expect(screen.queryByText('Found a draft in your storage. Do you want to load it?')).toBeNull();
  });

  it('"Save All" names the category of a week missing a time', async () => {
    const { toast } = open();
    click('Add to Wednesday');
    await act(async () => click('Save All'));
    expect(reads.mutate).not.toHaveBeenCalled();
    expect(toast()).toMatchObject({
      result: 'error',
      message: 'Please fill in the time for Wednesday Period 2 of Junior category constraints',
    });
  });
});
