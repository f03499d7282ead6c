// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LOCK_RENEWAL_MS, type SchemeWeek } from '../utils/schemeOfWork';
import { SchemeWeekEditor } from './SchemeWeekEditor';

const NOW = Date.parse('2030-03-04T10:00:00.000Z');
const WEEK: SchemeWeek = {
  id: 'w2',
  weekNumber: 2,
  topics: [{ strand: null, topic: { id: 't1', title: 'Fractions', objective: 'add fractions', status: 'APPROVED' } }],
  status: 'DRAFT',
  version: 3,
};

function open(week: Partial<SchemeWeek> = {}, editable = true) {
  const calls = { acquire: vi.fn(), release: vi.fn(), save: vi.fn() };
  const view = render(
    <SchemeWeekEditor
      week={{ ...WEEK, ...week }}
      editable={editable}
      subject="maths"
      classGrade={0}
      school="school-1"
      fetchTopics={async () => []}
      onSave={calls.save}
      onClose={() => undefined}
      onAcquireLock={calls.acquire}
      onReleaseLock={calls.release}
      isOnline
      isSaving={false}
      teacherId="me"
    />,
  );
  return { ...calls, view };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the week editor', () => {
  it('takes the lock on opening, renews it every two minutes only while changes are unsaved, and gives it back', async () => {
    const { acquire, release, view } = open();
    expect(acquire).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(LOCK_RENEWAL_MS * 2));
    expect(acquire).toHaveBeenCalledTimes(1);

    fireEvent.change(screen.getByRole('textbox', { name: 'Activities' }), { target: { value: 'Group work' } });
    await act(async () => vi.advanceTimersByTime(LOCK_RENEWAL_MS - 1));
    expect(acquire).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(1));
    expect(acquire).toHaveBeenCalledTimes(2);
    await act(async () => vi.advanceTimersByTime(LOCK_RENEWAL_MS));
    expect(acquire).toHaveBeenCalledTimes(3);

    view.unmount();
    expect(release).toHaveBeenCalledWith('w2');
    await act(async () => vi.advanceTimersByTime(LOCK_RENEWAL_MS * 2));
    expect(acquire).toHaveBeenCalledTimes(3);
  });

  it.each([
    ['another teacher’s recent lock', { id: 't2', firstName: 'Musa', lastName: 'Bello' }, 299_999, true],
    ['another teacher’s old lock', { id: 't2', firstName: 'Musa', lastName: 'Bello' }, 300_001, false],
    ['the teacher’s own recent lock', { id: 'me', firstName: 'Grace', lastName: 'Ade' }, 1_000, false],
  ])('warns of %s', (_, lockedBy, age, warns) => {
    open({ lockedBy, lockedAt: new Date(NOW - age).toISOString() });
    const notice = screen.queryByText(/is currently editing this week\./);
    expect(Boolean(notice)).toBe(warns);
    if (warns) expect(notice!.textContent).toMatch(/^Musa Bello is currently editing this week\. You can wait/);
  });

  it('opens a week it may not edit read-only, without a lock or a save button', () => {
    const { acquire } = open({ syncStatus: 'CONFLICT' }, false);
    screen.getByText(/^This week isn't editable right now/);
    expect(acquire).not.toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: 'Save Week' })).toBeNull();
    expect(screen.getByRole('textbox', { name: 'Activities' })).toHaveProperty('disabled', true);
    expect(screen.getAllByRole('button', { name: 'Close' })).toHaveLength(2);
  });

  it('saves on the version it was opened on, and keeps the last strand row', () => {
    const { save } = open();
    expect(screen.queryByRole('button', { name: 'Remove strand' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '+ Add another strand' }));
    expect(screen.getAllByRole('button', { name: 'Remove strand' })).toHaveLength(2);
    fireEvent.change(screen.getByRole('textbox', { name: 'Link or reference' }), { target: { value: ' Book 2 ' } });
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Link or reference' }), { key: 'Enter' });
    fireEvent.click(screen.getByRole('button', { name: 'Save Week' }));
    expect(save).toHaveBeenCalledWith(
      expect.objectContaining({ id: 'w2', topic: 't1', resources: ['Book 2'], status: 'DRAFT', baseVersion: 3 }),
    );
  });
});
