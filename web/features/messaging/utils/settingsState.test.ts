import { describe, expect, it } from 'vitest';
import {
  canSave,
  initialSettingsState,
  isChanged,
  numberNeeded,
  ownNumberUsable,
  settingsReducer,
  type SettingsAction,
  type SettingsState,
} from './settingsState';
import type { WhatsAppConfiguration } from './types';

const config = (overrides: Partial<WhatsAppConfiguration> = {}): WhatsAppConfiguration => ({
  channel: 'WHATSAPP_THEN_SMS',
  senderMode: 'MIREVALD_MANAGED',
  status: 'CONNECTED',
  displayPhoneNumber: '+44 20 7946 0000',
  verifiedBusinessName: 'QEN',
  lastError: null,
  reportPublished: true,
  announcements: false,
  managedAvailable: true,
  ownNumber: null,
  templates: [],
  ...overrides,
});

const run = (...actions: SettingsAction[]): SettingsState => actions.reduce(settingsReducer, initialSettingsState);

describe('settingsReducer', () => {
  it('copies the first answer into the edits and keeps the edits through later overviews', () => {
    const first = run({ type: 'received', config: config() });
    expect(first.edited).toEqual({
      channel: 'WHATSAPP_THEN_SMS',
      senderMode: 'MIREVALD_MANAGED',
      reportPublished: true,
      announcements: false,
    });
    const edited = settingsReducer(first, { type: 'edit', changes: { announcements: true } });
    const refreshed = settingsReducer(edited, { type: 'received', config: config({ lastError: 'Slow' }) });
    expect(refreshed.edited?.announcements).toBe(true);
    expect(refreshed.config?.lastError).toBe('Slow');
    expect(isChanged(refreshed)).toBe(true);
  });

  it("starts the edits over from a mutation's configuration", () => {
    const state = run(
      { type: 'received', config: config() },
      { type: 'edit', changes: { announcements: true } },
      { type: 'applied', config: config({ channel: 'SMS', senderMode: 'NONE' }) },
    );
    expect(state.edited).toMatchObject({ channel: 'SMS', senderMode: 'NONE', announcements: false });
    expect(isChanged(state)).toBe(false);
  });

  it('ignores edits before the first answer', () => {
    expect(run({ type: 'edit', changes: { channel: 'SMS' } }, { type: 'chooseSender', senderMode: 'NONE' })).toEqual(
      initialSettingsState,
    );
  });

  it('sets the channel to SMS when "None" is chosen, so the save is allowed at once', () => {
    const state = run({ type: 'received', config: config() }, { type: 'chooseSender', senderMode: 'NONE' });
    expect(state.edited).toMatchObject({ senderMode: 'NONE', channel: 'SMS' });
    expect(numberNeeded(state.edited)).toBe(false);
    expect(canSave(state)).toBe(true);
  });

  it('keeps the channel when another sender is chosen', () => {
    const state = run(
      { type: 'received', config: config({ channel: 'WHATSAPP' }) },
      { type: 'chooseSender', senderMode: 'SCHOOL_OWNED' },
    );
    expect(state.edited).toMatchObject({ senderMode: 'SCHOOL_OWNED', channel: 'WHATSAPP' });
  });
});

describe('canSave', () => {
  const none = config({ channel: 'SMS', senderMode: 'NONE', reportPublished: false });
  it.each<[string, SettingsAction[], boolean]>([
    ['nothing changed', [], false],
    ['a WhatsApp channel with no number', [{ type: 'edit', changes: { channel: 'WHATSAPP' } }], false],
    ['WhatsApp then SMS with no number', [{ type: 'edit', changes: { channel: 'WHATSAPP_THEN_SMS' } }], false],
    [
      'a WhatsApp channel once a number is chosen',
      [
        { type: 'chooseSender', senderMode: 'MIREVALD_MANAGED' },
        { type: 'edit', changes: { channel: 'WHATSAPP' } },
      ],
      true,
    ],
    ['a changed switch', [{ type: 'edit', changes: { reportPublished: true } }], true],
    [
      'while busy',
      [
        { type: 'edit', changes: { reportPublished: true } },
        { type: 'busy', busy: true },
      ],
      false,
    ],
    [
      'a change undone',
      [
        { type: 'edit', changes: { reportPublished: true } },
        { type: 'edit', changes: { reportPublished: false } },
      ],
      false,
    ],
  ])('%s', (_, actions, expected) => {
    const state = run({ type: 'received', config: none }, ...actions);
    expect(canSave(state)).toBe(expected);
  });

  it('says a number is needed only for a WhatsApp channel with no sender', () => {
    expect(
      numberNeeded({ channel: 'WHATSAPP', senderMode: 'NONE', reportPublished: false, announcements: false }),
    ).toBe(true);
    expect(numberNeeded({ channel: 'SMS', senderMode: 'NONE', reportPublished: false, announcements: false })).toBe(
      false,
    );
    expect(numberNeeded(null)).toBe(false);
  });
});

describe('ownNumberUsable', () => {
  const own = (status: string) =>
    config({
      ownNumber: {
        status,
        phoneNumberId: '1',
        wabaId: '2',
        displayPhoneNumber: null,
        verifiedBusinessName: null,
        lastError: null,
        hasAppSecret: false,
        webhookVerifyToken: 't',
      },
    });
  it.each<[string, WhatsAppConfiguration | null, boolean]>([
    ['before the answer', null, false],
    ['without an own number', config(), false],
    ['with a number in error', own('ERROR'), false],
    ['with a number waiting', own('PENDING'), false],
    ['with a connected number', own('CONNECTED'), true],
  ])('%s → %s', (_, value, expected) => expect(ownNumberUsable(value)).toBe(expected));
});
