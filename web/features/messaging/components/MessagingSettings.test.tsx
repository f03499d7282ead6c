// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { OwnNumber, WhatsAppConfiguration } from '../utils/types';
import { MessagingSettings } from './MessagingSettings';

afterEach(cleanup);

const OWN: OwnNumber = {
  status: 'CONNECTED',
  phoneNumberId: '109876543210987',
  wabaId: '204060801234567',
  displayPhoneNumber: '+1 555 0187',
  verifiedBusinessName: 'Demo College',
  lastError: null,
  hasAppSecret: false,
  webhookVerifyToken: 'a1b2c3',
};

const config = (overrides: Partial<WhatsAppConfiguration> = {}) => ({
  __typename: 'WhatsAppConfiguration',
  channel: 'SMS',
  senderMode: 'NONE',
  status: null,
  displayPhoneNumber: null,
  verifiedBusinessName: null,
  lastError: null,
  reportPublished: false,
  announcements: false,
  managedAvailable: true,
  ownNumber: null,
  templates: [],
  ...overrides,
  ...(overrides.ownNumber ? { ownNumber: { __typename: 'WhatsAppOwnNumber', ...overrides.ownNumber } } : {}),
});

const USAGE = { month: '2026-12', allowance: 1000, used: 3, remaining: 997, ownNumberMessages: 0, unlimited: false };

function open(first: ReturnType<typeof config>, handlers: Record<string, OperationHandler> = {}) {
  const server = createFakeServer({
    WhatsAppOverview: () => ({ whatsAppConfiguration: first, whatsAppUsage: USAGE }),
    WhatsAppMessages: () => ({ whatsAppMessages: { total: 0, items: [] } }),
    ...handlers,
  });
  const tree = renderTree(server, '/admin/settings');
  render(tree.wrap(<MessagingSettings />));
  return { server, store: tree.store };
}

const radio = (name: string) => screen.getByRole('radio', { name }) as HTMLInputElement;
const save = () => screen.getByRole('button', { name: /Save messaging settings|Saving…/ }) as HTMLButtonElement;

describe('MessagingSettings', () => {
  it('sets the channel to SMS when "None" is chosen and allows the save at once', async () => {
    const { server, store } = open(config({ senderMode: 'MIREVALD_MANAGED', channel: 'WHATSAPP_THEN_SMS' }), {
      UpdateMessagingSettings: ({ input }) => ({ updateMessagingSettings: config(input as never) }),
    });
    await waitFor(() => expect(radio('WhatsApp, then SMS').checked).toBe(true));
    expect(save().disabled).toBe(true);
    fireEvent.click(radio('None'));
    expect(radio('SMS').checked).toBe(true);
    expect(radio('WhatsApp').disabled).toBe(true);
    expect(save().disabled).toBe(false);
    fireEvent.click(save());
    await waitFor(() => expect(store.getState().notification.message).toBe('Messaging settings saved.'));
    expect(server.calls.find((c) => c.name === 'UpdateMessagingSettings')?.variables).toEqual({
      input: { channel: 'SMS', senderMode: 'NONE', reportPublished: false, announcements: false },
    });
    // Every action asks the overview and the log again.
    await waitFor(() => expect(server.calls.filter((c) => c.name === 'WhatsAppOverview')).toHaveLength(2));
    expect(server.calls.filter((c) => c.name === 'WhatsAppMessages')).toHaveLength(2);
  });

  it('disables the WhatsApp channels and switches while the sender is NONE, and refuses to save such settings', async () => {
    // A stored state the server would refuse now: WhatsApp alerts with no number.
    open(config({ senderMode: 'NONE', channel: 'WHATSAPP', reportPublished: true }));
    await waitFor(() => expect(radio('WhatsApp').checked).toBe(true));
    expect(radio('WhatsApp').disabled).toBe(true);
    expect(radio('WhatsApp, then SMS').disabled).toBe(true);
    expect(radio('SMS').disabled).toBe(false);
    expect((screen.getByRole('checkbox', { name: 'Report card ready' }) as HTMLInputElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Report card ready' }));
    expect(screen.getByRole('alert').textContent).toBe('Choose a WhatsApp number before sending alerts on WhatsApp.');
    expect(save().disabled).toBe(true);
    fireEvent.click(radio('SMS'));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(save().disabled).toBe(false);
  });

  it.each<[string, OwnNumber | null, boolean]>([
    ['no own number', null, true],
    ['an own number in error', { ...OWN, status: 'ERROR', lastError: 'Token expired' }, true],
    ['a connected own number', OWN, false],
  ])('with %s, "Your school\'s own number" is disabled only until it is connected', async (_, ownNumber, disabled) => {
    open(config({ ownNumber }));
    await waitFor(() => expect(radio('None').checked).toBe(true));
    expect(radio("Your school's own number").disabled).toBe(disabled);
    expect(screen.queryByText(/Connect it below first\./) !== null).toBe(disabled);
  });

  it('shows the webhook lines and the missing app secret notice for an own number', async () => {
    open(config({ ownNumber: OWN }));
    expect(await screen.findByText(/^Callback URL: http.*\/webhooks\/whatsapp$/)).toBeTruthy();
    expect(screen.getByText('Verify token: a1b2c3')).toBeTruthy();
    expect(screen.getByRole('note').textContent).toMatch(/^No app secret saved/);
  });

  it('shows only the failure line when the overview cannot be loaded', async () => {
    open(config(), {
      WhatsAppOverview: () => {
        throw new Error('Failed to fetch');
      },
    });
    expect((await screen.findByRole('alert')).textContent).toBe("Couldn't load these settings. Check your connection.");
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('keeps the edits and shows the server message when a save fails', async () => {
    const { store } = open(config(), {
      UpdateMessagingSettings: () => {
        throw new Error("Connect your school's own number before choosing it.");
      },
    });
    await waitFor(() => expect(radio('None').checked).toBe(true));
    fireEvent.click(screen.getByRole('radio', { name: "QEN's number" }));
    fireEvent.click(save());
    await waitFor(() => expect(store.getState().notification.result).toBe('error'));
    expect(store.getState().notification.message).toContain("Connect your school's own number");
    expect(radio("QEN's number").checked).toBe(true);
  });
});
