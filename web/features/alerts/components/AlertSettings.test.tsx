// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { AlertSettingsAnswer } from '../types';
import { ALERT_RULE_OPTIONS } from '../utils/alertText';
import { AlertSettings } from './AlertSettings';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));

afterEach(() => {
  cleanup();
  state.online = true;
});

const settings = (enabled: boolean, off: string[]): AlertSettingsAnswer => ({
  enabled,
  lastRunAt: null,
  rules: ALERT_RULE_OPTIONS.map(([rule, label]) => ({
    rule,
    label,
    description: `About ${label}`,
    howWorkedOut: 'How.',
    enabled: !off.includes(rule),
  })),
});

function open(initial: AlertSettingsAnswer) {
  const server = createFakeServer({
    SchoolAlertSettings: () => ({ schoolAlertSettings: initial }),
    UpdateSchoolAlertSettings: (v) => ({
      updateSchoolAlertSettings: {
        ...initial,
        ...(v.enabled !== undefined ? { enabled: v.enabled as boolean } : {}),
        ...(v.disabledRules ? settings(initial.enabled, v.disabledRules as string[]) : {}),
      },
    }),
  });
  render(renderTree(server, '/admin/settings').wrap(<AlertSettings />));
  return server;
}

const box = (name: string) => screen.getByRole('checkbox', { name }) as HTMLInputElement;
const sent = (server: ReturnType<typeof open>) =>
  server.calls.filter((c) => c.name === 'UpdateSchoolAlertSettings').map((c) => c.variables);

describe('AlertSettings', () => {
  it.each([
    ['switching a rule off adds it', [], 'Scores not entered', ['SCORES_NOT_ENTERED'], false],
    [
      'switching a rule back on takes it out',
      ['FEE_COLLECTION_BEHIND', 'SCORES_NOT_ENTERED'],
      'Fee collection behind',
      ['SCORES_NOT_ENTERED'],
      true,
    ],
  ])('%s of the rules sent as off', async (_, off, label, expected, checkedAfter) => {
    const server = open(settings(true, off));
    fireEvent.click(await screen.findByRole('checkbox', { name: label }));
    await waitFor(() => expect(sent(server)).toEqual([{ disabledRules: expected }]));
    // The box shows what the server answered.
    await waitFor(() => expect(box(label).checked).toBe(checkedAfter));
  });

  it('with the daily check off, shows every rule as it is but disabled; switching it on sends enabled', async () => {
    const server = open(settings(false, ['SCORES_NOT_ENTERED']));
    await screen.findByText('Not checked yet.');
    for (const [, label] of ALERT_RULE_OPTIONS) expect(box(label).disabled).toBe(true);
    expect(box('Scores not entered').checked).toBe(false);
    expect(box('Fee collection behind').checked).toBe(true);
    fireEvent.click(box('Check my school every day'));
    await waitFor(() => expect(sent(server)).toEqual([{ enabled: true }]));
    await waitFor(() => expect(box('Fee collection behind').disabled).toBe(false));
  });

  it('offline asks for a connection and reads nothing', () => {
    state.online = false;
    const server = open(settings(true, []));
    expect(screen.getByText('Needs a connection.')).toBeTruthy();
    expect(server.calls).toEqual([]);
  });
});
