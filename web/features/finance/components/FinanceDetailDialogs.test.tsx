// @vitest-environment jsdom
// A due date and a scholarship's dates name calendar days: each shows as the day that was picked,
// wherever this computer is, though the server keeps it as that day's UTC midnight.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { useTimeZone } from '@/testing/timeZone';

vi.mock('@/core/sync/provider/useOptionalSyncEngine', () => ({ useOptionalSyncEngine: () => null }));
vi.mock('@/features/ledger', () => ({ HistoryButton: () => <button type="button">History</button> }));

import { InvoiceDetailDialog } from './FinanceDetailDialogs';
import { ScholarshipDetailDialog } from './ScholarshipDetailDialog';

afterEach(cleanup);

const wrap = (node: React.ReactElement) => render(renderTree(createFakeServer({}), '/admin/finance').wrap(node));
/** The day as this computer writes it: its own midnight of that day can be no other day. */
const shown = (year: number, month: number, day: number) => new Date(year, month - 1, day).toLocaleDateString();

describe.each(['America/New_York', 'Africa/Lagos'])('in %s', (zone) => {
  useTimeZone(zone);

  it.each([
    ['kept as the day’s UTC midnight', '2031-03-05T00:00:00.000Z'],
    ['kept as the day itself', '2031-03-05'],
  ])('an invoice due on 5 March shows that day, %s', (_, dueDate) => {
    wrap(
      <InvoiceDetailDialog
        invoice={{ id: 'i1', dueDate, totalAmount: 100, balance: 100, status: 'UNPAID', items: [] }}
        onClose={() => {}}
        onDeleted={() => {}}
        onRecordPayment={() => {}}
        deleteInvoice={async () => ({ ok: true })}
      />,
    );
    expect(screen.getByText('Due').nextSibling?.textContent).toBe(shown(2031, 3, 5));
  });

  it('a scholarship shows the days it was awarded and expires', () => {
    wrap(
      <ScholarshipDetailDialog
        scholarship={{
          id: 's1',
          name: 'Merit',
          amount: 100,
          awardedDate: '2031-01-01T00:00:00.000Z',
          expirationDate: '2031-12-31',
        }}
        onClose={() => {}}
        onEdit={() => {}}
        revokeScholarship={async () => ({ ok: true })}
        onRevoked={() => {}}
      />,
    );
    expect(screen.getByText('Awarded').nextSibling?.textContent).toBe(shown(2031, 1, 1));
    expect(screen.getByText('Expires').nextSibling?.textContent).toBe(shown(2031, 12, 31));
  });
});
