// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { rule, settingsOf } from '../testing/engagementFactories';
import type { GamificationSettingsInput } from '../utils/pointSettings';
import { GamificationSettings } from './GamificationSettings';

afterEach(cleanup);

function open(settings = settingsOf(), save?: (input: GamificationSettingsInput) => unknown) {
  const server = createFakeServer({
    GetGamificationSettings: () => ({ gamificationSettings: settings }),
    UpdateGamificationSettings: (variables) =>
      save
        ? save(variables.input as GamificationSettingsInput)
        : { updateGamificationSettings: { ...settings, updatedAt: '2026-11-13T10:00:00.000Z' } },
  });
  const tree = renderTree(server, '/admin/settings', (store) =>
    store.dispatch(schoolActions.setSchool({ id: 'school-1', name: 'Demo' })),
  );
  render(tree.wrap(<GamificationSettings />));
  const sent = () =>
    server.calls
      .filter((c) => c.name === 'UpdateGamificationSettings')
      .map((c) => c.variables.input) as GamificationSettingsInput[];
  return { sent, toast: () => tree.store.getState().notification };
}

describe('GamificationSettings', () => {
  it('lists an unknown rule under its key and marks a changed one with its default', async () => {
    open(settingsOf({ rules: [rule('NEW_GAME_RULE', 4), { ...rule('BOOK_COMPLETED', 50), points: 60 }] }));
    expect(await screen.findByRole('spinbutton', { name: 'Points for NEW_GAME_RULE' })).toHaveProperty('value', '4');
    expect(screen.getByText('Finishing a Learning Centre book (default 50)')).toBeTruthy();
  });

  it('resets the values in the form and saves no rules of its own, then shows when it was saved', async () => {
    const { sent, toast } = open(settingsOf({ rules: [{ ...rule('BOOK_COMPLETED', 50), points: 60 }] }));
    fireEvent.click(await screen.findByRole('checkbox', { name: /Bet on yourself/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Reset values to defaults' }));
    expect(screen.getByRole('spinbutton', { name: 'Points for Finishing a Learning Centre book' })).toHaveProperty(
      'value',
      '50',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Save points settings' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Points settings saved.' }));
    expect(sent()[0]).toMatchObject({ stakesEnabled: true, rules: [] });
    expect(await screen.findByText(/^Last updated /)).toBeTruthy();
  });

  it('refuses a positive deduction before sending, and keeps the form after a refused save', async () => {
    const { sent, toast } = open(settingsOf(), () => {
      throw new Error('The server refused.');
    });
    const late = await screen.findByRole('spinbutton', { name: 'Points for Late to school' });
    fireEvent.change(late, { target: { value: '3' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save points settings' }));
    expect(toast()).toMatchObject({
      result: 'error',
      message: 'Points for Late to school must be a whole number from -20 to 0.',
    });
    expect(sent()).toHaveLength(0);
    fireEvent.change(late, { target: { value: '-4' } });
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Daily limit for Playing a round of Quiz Rush' }), {
      target: { value: '' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Save points settings' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'error', message: 'The server refused.' }));
    expect(sent()[0].rules).toEqual([{ rule: 'ATTENDANCE_LATE', points: -4 }]);
    expect(late).toHaveProperty('value', '-4');
  });

  it('says so when the settings cannot be read', async () => {
    const server = createFakeServer({
      GetGamificationSettings: () => {
        throw new Error('offline');
      },
    });
    const tree = renderTree(server, '/admin/settings', (store) =>
      store.dispatch(schoolActions.setSchool({ id: 'school-1' })),
    );
    render(tree.wrap(<GamificationSettings />));
    expect(await screen.findByText("Couldn't load points settings. Check your connection.")).toBeTruthy();
  });
});
