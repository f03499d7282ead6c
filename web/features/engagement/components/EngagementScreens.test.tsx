// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { inactive, overviewOf } from '../testing/engagementFactories';

vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: () => ({ items: [{ id: 'cs-1', section: 'A', class: { name: 'JSS 1' } }], loading: false }),
}));

const { EngagementOverview } = await import('./EngagementOverview');
const { EngagementHouses } = await import('./EngagementHouses');

afterEach(cleanup);

function open(screenElement: JSX.Element, handlers: Record<string, OperationHandler>) {
  const server = createFakeServer(handlers);
  const tree = renderTree(server, '/admin/engagement', (store) =>
    store.dispatch(schoolActions.setSchool({ id: 'school-1' })),
  );
  render(tree.wrap(screenElement));
  return { server, toast: () => tree.store.getState().notification };
}

describe('EngagementOverview', () => {
  it('shows an empty class as none active, a never-active student, and notes a cut list', async () => {
    const disengaged = [inactive(1, { lastActiveDay: null, daysInactive: null, lostStreak: true }), inactive(2)];
    const { server } = open(<EngagementOverview />, {
      GetEngagementOverview: () => ({
        engagementOverview: overviewOf({
          totalStudents: 45,
          classes: [{ classSectionId: 'cs-1', name: 'JSS 1 A', students: 0, activeThisWeek: 0, averageXp: 0 }],
          disengaged,
          disengagedCount: 45,
        }),
      }),
    });
    const byClass = within(await screen.findByRole('region', { name: 'By class' }));
    expect(byClass.getByRole('row', { name: /JSS 1 A/ }).textContent).toContain('0 (0%)');
    const nudge = within(screen.getByRole('region', { name: 'Needs a nudge' }));
    expect(nudge.getByRole('row', { name: /Student 1/ }).textContent).toMatch(/lost a streak.*Never/);
    expect(nudge.getByRole('row', { name: /Student 2/ }).textContent).toContain('12 days ago');
    expect(nudge.getByText('Showing 2 of 45. Pick a class to see more.')).toBeTruthy();

    fireEvent.change(screen.getByRole('combobox', { name: 'Class' }), { target: { value: 'cs-1' } });
    await waitFor(() => expect(server.calls.at(-1)?.variables).toMatchObject({ classSectionId: 'cs-1' }));
  });

  it('says when nobody needs a nudge, and shows a failure as a notice', async () => {
    open(<EngagementOverview />, { GetEngagementOverview: () => ({ engagementOverview: overviewOf() }) });
    expect(await screen.findByText('Everyone has used the app in the last week.')).toBeTruthy();
    cleanup();
    open(<EngagementOverview />, {
      GetEngagementOverview: () => {
        throw new Error('Network down');
      },
    });
    expect((await screen.findByRole('alert')).textContent).toBe('Network down');
  });
});

describe('EngagementHouses', () => {
  const red = { id: 'h-red', name: 'Red', color: '#FF0000', motto: null };
  const standing = { id: 'h-red', rank: 1, name: 'Red', memberCount: 3, memberXp: 40, housePoints: -50, total: -10 };

  it('gives points only with a reason, and closes the points card when its house is removed', async () => {
    let houses = [red];
    const { server, toast } = open(<EngagementHouses />, {
      GetSchoolHouses: () => ({ schoolHouses: houses, houseStandings: houses.length ? [standing] : [] }),
      GetHousePointEntries: () => ({
        housePointEntries: [
          { id: 'e1', amount: -5, reason: 'Disciplinary: Conduct', source: 'DISCIPLINARY', createdAt: '2026-11-10' },
        ],
      }),
      AwardHousePoints: () => ({ awardHousePoints: { id: 'e2' } }),
      DeleteSchoolHouse: () => {
        houses = [];
        return { deleteSchoolHouse: true };
      },
    });
    const row = await screen.findByRole('row', { name: /Red/ });
    expect(row.textContent).toContain('-50');
    fireEvent.click(within(row).getByRole('button', { name: 'Give points' }));
    const card = within(await screen.findByRole('region', { name: 'House points for Red' }));
    expect((await card.findByRole('row', { name: /Disciplinary/ })).textContent).toMatch(/automatic.*-5/);
    const save = card.getByRole('button', { name: 'Save house points' });
    fireEvent.change(card.getByRole('textbox', { name: 'Reason' }), { target: { value: '   ' } });
    expect(save).toHaveProperty('disabled', true);
    fireEvent.change(card.getByRole('spinbutton', { name: 'Points (−50 to 50)' }), { target: { value: '-50' } });
    fireEvent.change(card.getByRole('textbox', { name: 'Reason' }), { target: { value: 'Untidy hall' } });
    fireEvent.click(save);
    await waitFor(() => expect(toast()).toMatchObject({ message: 'House points saved.' }));
    expect(server.calls.find((c) => c.name === 'AwardHousePoints')?.variables).toMatchObject({
      houseId: 'h-red',
      amount: -50,
      reason: 'Untidy hall',
    });

    fireEvent.click(within(screen.getByRole('row', { name: /Red/ })).getByRole('button', { name: 'Remove' }));
    expect(screen.getByText('Red will be removed from the House Cup. Students keep their own points.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Removed Red.' }));
    await waitFor(() => expect(screen.queryByRole('region', { name: 'House points for Red' })).toBeNull());
    expect(await screen.findByText('No houses yet. Add one below.')).toBeTruthy();
  });
});
