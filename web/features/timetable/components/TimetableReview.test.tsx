// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ReviewItem } from '../api/timetableReview';
import type { TimetableDay } from '../utils/week';
import { ConflictSlotCard } from './ConflictSlotCard';
import { PeriodDiffGrid } from './PeriodDiffGrid';
import { TimetableReviewCard } from './TimetableReviewCard';

afterEach(cleanup);

const period = (number: number, extra: Record<string, unknown> = {}) => ({
  number,
  name: '',
  timeStart: '08:00 AM',
  timeEnd: '08:40 AM',
  fixed: false,
  events: [],
  ...extra,
});
const WEEK: TimetableDay[] = [
  { day: 'TUESDAY', periods: [period(0)] },
  {
    day: 'MONDAY',
    periods: [
      period(0, {
        events: [
          {
            event: '',
            subject: { id: 's', name: 'basic science' },
            teacher: { id: 't', firstName: 'ada', lastName: 'obi' },
          },
        ],
      }),
      period(1, { name: 'break', fixed: true, events: [{ event: 'short break' }] }),
    ],
  },
];

describe('PeriodDiffGrid', () => {
  it('draws the days in week order with each period’s name, time, lesson and mark', () => {
    render(
      <PeriodDiffGrid
        constraints={WEEK}
        changes={[{ day: 'MONDAY', kind: 'TIME_CHANGED', period: 0, message: '' }]}
        side="next"
      />,
    );
    expect(screen.getAllByRole('heading').map((h) => h.textContent)).toEqual(['Monday', 'Tuesday']);
    const first = document.querySelector('[data-period="MONDAY-0"]') as HTMLElement;
    expect(first.textContent).toBe('Period 108:00 am – 08:40 amBasic ScienceAda ObiChanged');
    expect(document.querySelector('[data-period="MONDAY-1"]')!.textContent).toBe('Break08:00 am – 08:40 amShort Break');
  });
});

describe('ConflictSlotCard', () => {
  const slot = {
    day: 'MONDAY',
    period: 2,
    existing: {
      sourceTimetable: { id: 'held', status: 'APPROVED' },
      classSection: { id: 'a', section: 'A', class: { name: 'JSS 1' } },
    },
    incoming: { sourceTimetable: null, classSection: null },
  };

  it('marks the suggested side, lists the reasons and picks the side’s timetable', () => {
    const onPick = vi.fn();
    render(
      <ConflictSlotCard
        slot={slot}
        suggestion={{
          recommended: 'existing',
          confidence: 'medium',
          reasons: ['Existing booking is already APPROVED.'],
        }}
        onPick={onPick}
        resolving={false}
      />,
    );
    const existing = document.querySelector('[data-side="existing"]') as HTMLElement;
    expect(within(existing).getByText('💡 Suggested (weak)')).toBeTruthy();
    expect(within(existing).getByText('JSS 1 A')).toBeTruthy();
    expect(screen.getByText('💡 Existing booking is already APPROVED.')).toBeTruthy();
    const incoming = document.querySelector('[data-side="incoming"]') as HTMLElement;
    expect(within(incoming).getByText('Unknown class')).toBeTruthy();
    // A side without a timetable cannot be kept.
    expect((within(incoming).getByRole('button', { name: 'Keep this one' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(within(existing).getByRole('button', { name: 'Keep this one' }));
    expect(onPick).toHaveBeenCalledWith('held');
  });
});

describe('TimetableReviewCard', () => {
  const item: ReviewItem = {
    id: 't1',
    status: 'PENDING',
    syncStatus: 'SOMETHING_NEW',
    version: 3,
    updatedAt: '2025-03-05T10:00:00.000Z',
    basedOn: { id: 'c1', category: 'JUNIOR', version: 2 },
    pendingConstraintChanges: {
      hasChanges: true,
      category: 'JUNIOR',
      changes: [{ day: 'MONDAY', kind: 'PERIOD_ADDED', period: 1, message: 'A period was added.' }],
    },
    class: null,
    constraints: WEEK,
  };
  const handlers = () => ({
    onApplyChanges: vi.fn(async () => true),
    onApprove: vi.fn(async () => true),
    onDisapprove: vi.fn(async () => false),
    onReset: vi.fn(async () => true),
    onConflictResolved: vi.fn(),
  });

  it('asks for a confirmation, with no comment box, and closes it once the action is done', async () => {
    const on = handlers();
    render(
      <TimetableReviewCard
        timetable={item}
        baseline={null}
        saving={false}
        savingAction={null}
        classNames={[]}
        {...on}
      />,
    );
    expect(screen.getByText('Unknown class')).toBeTruthy();
    expect(screen.getByText('Synced')).toBeTruthy();
    expect(screen.getByText('Updated 5 Mar 2025')).toBeTruthy();
    expect(screen.queryByText('Add comment')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Disapprove' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirm disapproval' }));
    await vi.waitFor(() => expect(on.onDisapprove).toHaveBeenCalled());
    // A failed action keeps the confirmation open.
    expect(screen.getByRole('button', { name: 'Confirm disapproval' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));

    fireEvent.click(screen.getByRole('button', { name: 'Approve' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirm approval' }));
    await vi.waitFor(() => expect(screen.queryByRole('button', { name: 'Confirm approval' })).toBeNull());
    expect(on.onApprove).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('textbox')).toBeNull();
  });

  it('compares with the school’s periods, or says the baseline is not here yet', () => {
    render(
      <TimetableReviewCard
        timetable={item}
        baseline={null}
        saving={false}
        savingAction={null}
        classNames={[]}
        {...handlers()}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Show changes (1)' }));
    expect(screen.getByText("The school's periods (Junior) have changed since this timetable was built")).toBeTruthy();
    expect(screen.getByText('This timetable (v3)')).toBeTruthy();
    expect(screen.getByText('Not on this computer yet. Sync, then open this again.')).toBeTruthy();
    // The added period is marked on the school's side only, which is not drawn without a baseline.
    expect(screen.queryByText('New')).toBeNull();
  });
});
