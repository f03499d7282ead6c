// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { CoverRulesSettings } from '@/features/cover';
import type { OpsKindSetting, OpsRoomSettings } from '../api/opsRoom';
import { ControlRoomSettings } from './ControlRoomSettings';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
afterEach(cleanup);

const kind = (over: Partial<OpsKindSetting>): OpsKindSetting => ({
  kind: 'CLASS_ATTENDANCE',
  label: 'Class register',
  about: "A class's register has not been taken today.",
  dueFrom: 'the start of the school day (08:00)',
  fixedWhen: "Closes by itself once the class's register for the day is taken.",
  unit: 'MINUTES',
  maxValue: 480,
  enabled: true,
  dueFixed: false,
  dueAfter: 60,
  escalateAfter: 30,
  adminAfter: 60,
  nextInLine: 'Attendance monitors',
  ...over,
});

const SETTINGS: OpsRoomSettings = {
  enabled: true,
  kinds: [
    kind({}),
    kind({
      kind: 'COVER',
      label: 'Lesson cover',
      about: 'A lesson has no cover teacher.',
      dueFrom: 'the start of the lesson',
      fixedWhen: 'Closes by itself once a cover teacher is assigned.',
      maxValue: 120,
      dueFixed: true,
      dueAfter: 0,
      escalateAfter: 10,
      adminAfter: 10,
      nextInLine: null,
    }),
  ],
};

function openSettings() {
  const server = createFakeServer({
    OpsRoomSettings: () => ({ opsRoomSettings: SETTINGS }),
    UpdateOpsRoomSettings: (vars) => ({
      updateOpsRoomSettings: { ...SETTINGS, enabled: vars.enabled ?? SETTINGS.enabled },
    }),
  });
  render(renderTree(server).wrap(<ControlRoomSettings />));
  return server;
}

const block = (k: string) => document.querySelector(`[data-kind="${k}"]`) as HTMLElement;

describe('ControlRoomSettings', () => {
  it('shows a fixed deadline kind only its two escalation fields, with its deadline in the text', async () => {
    openSettings();
    await screen.findByText('Lesson cover');
    const cover = within(block('COVER'));
    expect(cover.queryByText(/^Deadline: minutes after/)).toBeNull();
    expect(cover.getByText('Then tell nobody else after (minutes)')).toBeTruthy();
    expect(cover.getByText('Then tell the admin after (minutes)')).toBeTruthy();
    expect(
      cover.getByText(
        'A lesson has no cover teacher. Closes when a cover teacher is assigned. Deadline: the start of the lesson.',
      ),
    ).toBeTruthy();
    const register = within(block('CLASS_ATTENDANCE'));
    expect(register.getByText('Deadline: minutes after the start of the school day (08:00)')).toBeTruthy();
    expect(register.getByText('Then tell attendance monitors after (minutes)')).toBeTruthy();
  });

  it('holds edits per kind and field, drops them on "Undo changes" and sends only edited kinds', async () => {
    const server = openSettings();
    await screen.findByText('Lesson cover');
    const save = screen.getByRole('button', { name: 'Save times' });
    expect(save).toHaveProperty('disabled', true);
    const deadline = within(block('CLASS_ATTENDANCE')).getByLabelText(/^Deadline:/);
    fireEvent.change(deadline, { target: { value: '45' } });
    fireEvent.click(screen.getByRole('button', { name: 'Undo changes' }));
    expect((deadline as HTMLInputElement).value).toBe('60');
    expect(screen.queryByRole('button', { name: 'Undo changes' })).toBeNull();

    fireEvent.change(deadline, { target: { value: '45' } });
    fireEvent.change(within(block('CLASS_ATTENDANCE')).getByLabelText(/^Then tell the admin/), {
      target: { value: '90' },
    });
    fireEvent.click(save);
    await vi.waitFor(() =>
      expect(server.calls.find((c) => c.name === 'UpdateOpsRoomSettings')?.variables).toEqual({
        kinds: [{ kind: 'CLASS_ATTENDANCE', dueAfter: 45, adminAfter: 90 }],
      }),
    );
    await vi.waitFor(() => expect(screen.queryByRole('button', { name: 'Undo changes' })).toBeNull());
  });

  it("refuses a wait above the kind's largest value without sending it", async () => {
    const server = openSettings();
    await screen.findByText('Lesson cover');
    fireEvent.change(within(block('COVER')).getByLabelText(/^Then tell the admin/), { target: { value: '121' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save times' }));
    expect(server.calls.some((c) => c.name === 'UpdateOpsRoomSettings')).toBe(false);
    expect(screen.getByRole('button', { name: 'Undo changes' })).toBeTruthy();
  });
});

describe('CoverRulesSettings', () => {
  it.each([
    [true, 1],
    [false, 0],
  ])('with canEditRules %s, edits the rules or shows them read-only (%i save buttons)', async (canEditRules, saves) => {
    const server = createFakeServer({
      MyTimetableRecoveryAccess: () => ({ myTimetableRecoveryAccess: { canPlan: canEditRules, canEditRules } }),
      CoverRules: () => ({
        coverRules: { maxCoversPerDay: 2, maxCoversPerWeek: 5, minFreePeriods: 1, allowOtherSubjects: true },
      }),
    });
    render(renderTree(server).wrap(<CoverRulesSettings />));
    const day = await screen.findByLabelText('Most covers for one teacher in a day');
    expect((day as HTMLInputElement).value).toBe('2');
    expect((day as HTMLInputElement).disabled).toBe(!canEditRules);
    expect(screen.getByRole('checkbox', { name: /may cover it/ })).toHaveProperty('disabled', !canEditRules);
    expect(screen.queryAllByRole('button', { name: 'Save cover rules' })).toHaveLength(saves);
  });
});
