// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { OpsItem, OpsRoomAnswer } from '../api/opsRoom';
import { opsItem } from '../testing/opsItem';
import { ControlRoom } from './ControlRoom';
import { ControlRoomItemDialog } from './ControlRoomItemDialog';
import { MyControlRoomItems } from './MyControlRoomItems';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
afterEach(cleanup);

const MEMORY = {
  MemoryForItem: () => ({ memoryForItem: [] }),
  MyMemoryAccess: () => ({ myMemoryAccess: null }),
};

function room(items: OpsItem[]): OpsRoomAnswer {
  const summary = { open: items.length, overdue: 0, dueToday: 0, escalated: 0, fixedToday: 0, notDoneInTime: 0 };
  return {
    enabled: true,
    asOf: new Date().toISOString(),
    isSchoolDay: true,
    dayNote: null,
    summary,
    live: { lessonsNotStarted: 1, registersTaken: 2, registersTotal: 8, staffAway: 1 },
    groups: [
      { key: 'ATTENDANCE', title: 'Registers and attendance', open: items.length, overdue: 0 },
      { key: 'STAFF', title: 'Staff', open: 0, overdue: 0 },
      { key: 'OPERATIONS', title: 'Operations', open: 0, overdue: 0 },
    ],
    items,
  };
}

describe('ControlRoom', () => {
  it('lists groups by what they hold, five rows at a time', async () => {
    const items = Array.from({ length: 6 }, (_, i) => opsItem({ id: `i${i}`, title: `Register ${i}` }));
    const server = createFakeServer({ OpsRoom: () => ({ opsRoom: room(items) }), ...MEMORY });
    render(renderTree(server, '/admin/control-room').wrap(<ControlRoom />));
    await screen.findByText('Register 0');
    expect(screen.queryByText('Operations')).toBeNull();
    const staff = screen.getByRole('button', { name: /Staff/ });
    expect(staff).toHaveProperty('disabled', true);
    expect(within(staff).getByText('Nothing waiting')).toBeTruthy();
    expect(screen.queryByText('Register 5')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Show all 6' }));
    await screen.findByText('Register 5');
    fireEvent.click(screen.getByRole('button', { name: 'Show only the first 5' }));
    expect(screen.queryByText('Register 5')).toBeNull();
    expect(screen.getByText('Needs attention (6)')).toBeTruthy();
  });

  it('opens the cover plan window of a cover-plan item with "Check plan", by the plan id', async () => {
    const item = opsItem({
      kind: 'COVER_PLAN',
      title: 'Cover plan for Musa Ibrahim',
      target: { kind: 'COVER_PLAN', id: 'plan-9' },
    });
    const server = createFakeServer({
      OpsRoom: () => ({ opsRoom: room([item]) }),
      CoverPlanById: () => ({ coverPlanById: null }),
      ...MEMORY,
    });
    render(renderTree(server, '/admin/control-room').wrap(<ControlRoom />));
    fireEvent.click(await screen.findByRole('button', { name: 'Check plan' }));
    await screen.findByText("This cover plan wasn't found.");
    expect(server.calls.find((c) => c.name === 'CoverPlanById')?.variables).toEqual({ id: 'plan-9' });
    expect(screen.queryByRole('button', { name: 'Assign cover' })).toBeNull();
  });
});

function openDialog(item: OpsItem, mode: 'admin' | 'owner', handlers = {}) {
  const server = createFakeServer({ ...MEMORY, ...handlers });
  render(
    renderTree(server).wrap(
      <ControlRoomItemDialog item={item} mode={mode} onClose={() => undefined} onChanged={() => undefined} />,
    ),
  );
  return server;
}

const typeNote = (text: string) =>
  fireEvent.change(screen.getByRole('textbox', { name: 'Note' }), { target: { value: text } });
const disabled = (name: string) => (screen.getByRole('button', { name }) as HTMLButtonElement).disabled;

describe('ControlRoomItemDialog', () => {
  it.each([
    ['a', true, true],
    ['ab', false, true],
    [' abc ', false, false],
  ])('with the note %j: Add note disabled %s, Close without fixing disabled %s', (text, addOff, closeOff) => {
    openDialog(opsItem(), 'admin');
    typeNote(text);
    expect(disabled('Add note')).toBe(addOff);
    expect(disabled('Close without fixing')).toBe(closeOff);
  });

  it.each([
    ['closed unfixed', { status: 'DISMISSED', resolvedHow: 'BY_HAND' }, true],
    ['marked done by hand', { status: 'RESOLVED', resolvedHow: 'BY_HAND' }, true],
    ['fixed by the server', { status: 'RESOLVED', resolvedHow: 'FIXED' }, false],
  ])('an item %s can be reopened: %s', (_, over, reopen) => {
    openDialog(opsItem(over), 'admin');
    expect(!!screen.queryByRole('button', { name: 'Reopen' })).toBe(reopen);
  });

  it("sends the owner's start as a note, and shows the owner no administrator's controls", async () => {
    const server = openDialog(opsItem(), 'owner', {
      AddOpsItemNote: ({ inProgress }: Record<string, unknown>) => ({
        addOpsItemNote: opsItem({ status: inProgress ? 'IN_PROGRESS' : 'OPEN' }),
      }),
    });
    expect(screen.queryByRole('button', { name: 'Close without fixing' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Change' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save deadline' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Mark in progress' }));
    await screen.findByRole('button', { name: 'Mark not started' });
    expect(server.calls.find((c) => c.name === 'AddOpsItemNote')?.variables).toEqual({
      id: 'item-1',
      text: 'Working on it.',
      inProgress: true,
    });
  });
});

describe('MyControlRoomItems', () => {
  it("shows a staff member's own items with their status only, and opens only the screens they have", async () => {
    const passedOn = opsItem({
      id: 'late',
      title: 'Register late',
      overdue: true,
      escalationLevel: 2,
      escalationPath: [
        { level: 0, label: 'Grace Adebayo', at: new Date().toISOString(), reached: true },
        { level: 2, label: 'The administrator', at: new Date().toISOString(), reached: true },
      ],
    });
    const noClass = opsItem({
      id: 'bare',
      title: 'Register without a class',
      target: { kind: 'CLASS_ATTENDANCE', id: null },
    });
    const server = createFakeServer({ MyOpsItems: () => ({ myOpsItems: [passedOn, noClass] }), ...MEMORY });
    render(renderTree(server, '/teacher').wrap(<MyControlRoomItems root="/teacher" />));
    await screen.findByText('Assigned to you (2)');
    const late = screen.getByText('Register late').closest('[data-item]') as HTMLElement;
    expect(within(late).getByText('Overdue')).toBeTruthy();
    expect(within(late).getByText(/Was due/)).toBeTruthy();
    expect(within(late).queryByText('Escalated to you')).toBeNull();
    expect(within(late).getByRole('button', { name: 'Open' })).toBeTruthy();
    const bare = screen.getByText('Register without a class').closest('[data-item]') as HTMLElement;
    expect(within(bare).queryByRole('button', { name: 'Open' })).toBeNull();
  });
});
