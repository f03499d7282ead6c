import { describe, expect, it } from 'vitest';
import type { DashboardFigures } from './dashboardFigures';
import { glanceGroups } from './dashboardTiles';

// This computer's records never hold a sign-up (staff reach it once approved), so they count none.
const FIGURES: DashboardFigures = {
  today: '2026-03-04',
  students: { enrolled: 0, marked: 0, present: 0, late: 0, rate: null },
  staff: { total: 11, teachers: 8, nonTeaching: 3, pending: 0, marked: 0, present: 0, late: 0, rate: null },
  fees: {
    collectedTerm: 0,
    paymentsTerm: 0,
    collectedToday: 0,
    paymentsToday: 0,
    billedTerm: 0,
    collectionRate: null,
    outstanding: 0,
    owing: 0,
  },
  openDiscipline: 0,
  overdueBooks: 0,
  openMaintenance: 0,
  eventsThisWeek: 0,
};

const awaiting = (pending: number | null) =>
  glanceGroups(FIGURES, null, pending)
    .flatMap((group) => group.tiles)
    .find((tile) => tile.label === 'Awaiting approval');

describe('the sign-ups awaiting approval', () => {
  it.each([
    ['one teacher waiting on the server', 1, { value: '1', tone: 'warn', line: 'Staff sign-ups' }],
    ['none waiting', 0, { value: '0', tone: undefined, line: 'Staff sign-ups' }],
    ['not known yet (offline)', null, { value: '—', tone: undefined, line: 'Staff sign-ups · counted online' }],
  ])('shows the pending approvals list’s count: %s', (_, pending, expected) => {
    expect(awaiting(pending)).toMatchObject({ ...expected, to: 'staff/teachers/pending' });
  });
});
