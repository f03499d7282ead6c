// @vitest-environment jsdom
// The scholarships screen with the local list standing in for this computer's store: the cards,
// the award and edit window's refusals, the detail window and its revocation, and offline.
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { LoadFromDBOptions } from '@/core/data/useLoadFromDB';

const local = vi.hoisted(() => ({
  online: true,
  rows: {} as Record<string, Array<Record<string, unknown>>>,
  reads: [] as LoadFromDBOptions[],
}));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => local.online }));
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: (options: LoadFromDBOptions) => {
    local.reads.push(options);
    const items = options.enabled !== false ? (local.rows[options.store] ?? []) : [];
    return { items, total: items.length, hasMore: false, loading: false, error: null, reload: async () => {} };
  },
}));

import { ScholarshipsManager } from './ScholarshipsManager';

afterEach(() => {
  local.online = true;
  local.rows = {};
  local.reads = [];
});

const ADA = { id: 's1', firstName: 'Ada', lastName: 'Obi', studentId: 'ST-1' };
const SCHOLARSHIPS = [
  { id: 'a', name: 'Merit Scholarship', type: 'FULL', amount: 5000, sponsor: 'Alumni', status: 'ACTIVE', student: ADA },
  { id: 'b', name: 'Old Prize', type: 'PARTIAL', amount: 100, expirationDate: '2020-01-01', student: ADA },
  {
    id: 'c',
    name: 'Staff Bursary',
    type: 'PARTIAL',
    amount: 300,
    status: 'REVOKED',
    revokedReason: 'Left the school',
    expirationDate: '2020-01-01',
    student: { id: 's2', firstName: 'Bola', lastName: 'Ade' },
  },
];

function open(handlers: Record<string, OperationHandler> = {}) {
  local.rows.scholarships_with_details = SCHOLARSHIPS;
  local.rows.students = [ADA];
  const server = createFakeServer(handlers);
  const tree = renderTree(server, '/admin/scholarships', (store) => store.dispatch(setSchool({ id: 'sch' })));
  render(tree.wrap(<ScholarshipsManager />));
  return { server, store: tree.store };
}

const card = (text: string) => screen.getAllByRole('listitem').find((c) => c.textContent?.includes(text))!;
const dialog = (name: string) => screen.findByRole('dialog', { name });

describe('the scholarships screen', () => {
  it("reads the school's scholarships and shows each card's badges", () => {
    open();
    expect(local.reads.find((r) => r.store === 'scholarships_with_details')).toMatchObject({
      filters: { schoolId: 'sch' },
      pageSize: 200,
      orderBy: 'awarded_date DESC',
    });
    expect(card('Merit Scholarship').textContent).toContain('Merit Scholarship · 5,000.00 · Alumni');
    expect(within(card('Old Prize')).getByText('EXPIRED')).toBeTruthy();
    expect(within(card('Old Prize')).getByText('ACTIVE')).toBeTruthy(); // no status recorded
    expect(within(card('Staff Bursary')).queryByText('EXPIRED')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Revoked (Past)' }));
    expect(screen.getAllByRole('listitem')).toHaveLength(1);
    fireEvent.change(screen.getByRole('textbox', { name: /Search by student/ }), { target: { value: 'nobody' } });
    expect(screen.getByText('No scholarships found')).toBeTruthy();
  });

  it('refuses an award without a student or a name, then awards one with the toast', async () => {
    const { server, store } = open({
      AwardScholarship: () => ({
        awardScholarship: { id: 'n', name: 'Merit', type: 'FULL', amount: 200, status: 'ACTIVE' },
      }),
    });
    fireEvent.click(screen.getByRole('button', { name: 'Award Scholarship' }));
    const box = await dialog('Award Scholarship');
    const award = within(box).getByRole('button', { name: 'Award' });
    for (const [step, message] of [
      [() => {}, 'Select a student.'],
      [
        () => {
          fireEvent.change(within(box).getByRole('textbox', { name: 'Student' }), { target: { value: 'Ada' } });
          fireEvent.click(within(box).getByRole('option'));
        },
        'Enter a scholarship name.',
      ],
      [
        () =>
          fireEvent.change(within(box).getByRole('textbox', { name: 'Scholarship Name' }), {
            target: { value: 'Merit' },
          }),
        'Enter a valid amount greater than zero.',
      ],
    ] as const) {
      step();
      fireEvent.click(award);
      expect((await within(box).findByRole('alert')).textContent).toBe(message);
    }
    expect(server.calls).toEqual([]);
    fireEvent.change(within(box).getByRole('spinbutton', { name: 'Amount' }), { target: { value: '200' } });
    fireEvent.click(award);
    await waitFor(() => expect(store.getState().notification.message).toBe('Scholarship awarded'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(server.calls[0].variables.input).toMatchObject({ student: 's1', name: 'Merit', amount: 200, type: 'FULL' });
  });

  it("keeps the edit window open with the server's message", async () => {
    open({
      UpdateScholarship: () => {
        throw new Error('A revoked scholarship cannot be changed.');
      },
    });
    fireEvent.click(card('Merit Scholarship'));
    fireEvent.click(within(await dialog('Ada Obi')).getByRole('button', { name: 'Edit' }));
    const box = await dialog('Edit Scholarship');
    expect(within(box).queryByRole('textbox', { name: 'Student' })).toBeNull();
    fireEvent.click(within(box).getByRole('button', { name: 'Save' }));
    expect((await within(box).findByRole('alert')).textContent).toBe('A revoked scholarship cannot be changed.');
  });

  it('revokes with the trimmed reason', async () => {
    const { server, store } = open({
      RevokeScholarship: (v) => ({
        revokeScholarship: { id: v.id, status: 'REVOKED', revokedAt: 'now', revokedReason: v.reason },
      }),
    });
    fireEvent.click(card('Merit Scholarship'));
    const box = await dialog('Ada Obi');
    fireEvent.click(within(box).getByRole('button', { name: 'Revoke' }));
    fireEvent.change(within(box).getByRole('textbox', { name: 'Reason (optional)' }), {
      target: { value: '  Moved away ' },
    });
    fireEvent.click(within(box).getByRole('button', { name: 'Confirm Revoke' }));
    await waitFor(() => expect(store.getState().notification.message).toBe('Scholarship revoked'));
    expect(server.calls[0].variables).toEqual({ id: 'a', reason: 'Moved away' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('offers neither Revoke nor Edit for a revoked scholarship, and shows the reason', async () => {
    open();
    fireEvent.click(card('Staff Bursary'));
    const box = await dialog('Bola Ade');
    expect(within(box).getByText('Left the school')).toBeTruthy();
    expect(within(box).queryByRole('button', { name: 'Revoke' })).toBeNull();
    expect(within(box).queryByRole('button', { name: 'Edit' })).toBeNull();
    expect(
      within(box)
        .getAllByRole('button')
        .map((b) => b.getAttribute('aria-label')),
    ).toEqual(['Close']);
    fireEvent.click(within(box).getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('keeps the list offline and disables awarding with its reason', () => {
    local.online = false;
    open();
    const button = screen.getByRole('button', { name: 'Award Scholarship' }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe('Scholarship actions require an internet connection');
    expect(screen.getAllByRole('listitem')).toHaveLength(3);
  });
});
