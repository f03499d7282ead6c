// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { WhatsAppConsentRow } from '../utils/types';
import { WhatsAppConsentPanel } from './WhatsAppConsentPanel';

afterEach(cleanup);

const STUDENT = '65a1b2c3d4e5f6a7b8c9d0e1';
const row = (
  phone: string,
  overrides: Partial<WhatsAppConsentRow> = {},
): WhatsAppConsentRow & { __typename: string } => ({
  __typename: 'WhatsAppConsentRow',
  phone,
  name: 'Mrs Ada Obi',
  status: null,
  source: null,
  decidedAt: null,
  parentDecided: false,
  ...overrides,
});

function open(studentId: string, handlers: Record<string, OperationHandler>) {
  const server = createFakeServer(handlers);
  const tree = renderTree(server, `/admin/students/${studentId}`);
  const view = render(tree.wrap(<WhatsAppConsentPanel studentId={studentId} />));
  return { server, store: tree.store, view };
}

/** Lets the fake server's answers arrive. */
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe('WhatsAppConsentPanel', () => {
  it.each<[string, string, OperationHandler]>([
    ['a temporary local id', 'local-17', () => ({ whatsAppConsents: [row('2348012345678')] })],
    ['an id one digit short', STUDENT.slice(1), () => ({ whatsAppConsents: [row('2348012345678')] })],
    [
      'an error',
      STUDENT,
      () => {
        throw new Error('Failed to fetch');
      },
    ],
    ['no rows', STUDENT, () => ({ whatsAppConsents: [] })],
  ])('renders nothing for %s', async (_, id, handler) => {
    const { view, server } = open(id, { WhatsAppConsents: handler });
    expect(view.container.innerHTML).toBe('');
    await settle();
    expect(view.container.innerHTML).toBe('');
    expect(server.calls.length).toBe(id === STUDENT ? 1 : 0);
  });

  it('ticks and unticks a number, and keeps a parent-decided one disabled', async () => {
    let rows = [
      row('2348012345678'),
      row('2348099999999', { status: 'OPTED_OUT', source: 'PARENT_APP', parentDecided: true }),
    ];
    const { server } = open(STUDENT.toUpperCase(), {
      WhatsAppConsents: () => ({ whatsAppConsents: rows }),
      RecordWhatsAppConsent: ({ phone, consented }) => {
        rows = rows.map((r) =>
          r.phone === phone ? { ...r, status: consented ? 'OPTED_IN' : 'OPTED_OUT', source: 'ADMIN_RECORDED' } : r,
        );
        return { recordWhatsAppConsent: rows };
      },
    });
    const first = (await screen.findByRole('checkbox', { name: /\+2348012345678/ })) as HTMLInputElement;
    expect(screen.getByText('Not asked')).toBeTruthy();
    const decided = screen.getByRole('checkbox', { name: /\+2348099999999/ }) as HTMLInputElement;
    expect(decided.disabled).toBe(true);
    expect(screen.getByText('Only the parent can switch this back on.')).toBeTruthy();
    expect(screen.getByText('chosen by the parent')).toBeTruthy();
    fireEvent.click(first);
    await waitFor(() => expect(first.checked).toBe(true));
    expect(screen.getByText('Agreed')).toBeTruthy();
    expect(screen.getByText('recorded by the school')).toBeTruthy();
    fireEvent.click(first);
    await waitFor(() => expect(first.checked).toBe(false));
    expect(server.calls.filter((c) => c.name === 'RecordWhatsAppConsent').map((c) => c.variables)).toEqual([
      { studentId: STUDENT.toUpperCase(), phone: '2348012345678', consented: true },
      { studentId: STUDENT.toUpperCase(), phone: '2348012345678', consented: false },
    ]);
  });

  it('shows the failure and keeps the rows when a change is refused', async () => {
    const { store } = open(STUDENT, {
      WhatsAppConsents: () => ({ whatsAppConsents: [row('2348012345678')] }),
      RecordWhatsAppConsent: () => {
        throw new Error("That number is not on this student's record.");
      },
    });
    const box = (await screen.findByRole('checkbox')) as HTMLInputElement;
    fireEvent.click(box);
    await waitFor(() => expect(store.getState().notification.result).toBe('error'));
    expect(store.getState().notification.message).toContain('not on this student');
    expect(box.checked).toBe(false);
  });
});
