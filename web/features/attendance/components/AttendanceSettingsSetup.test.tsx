// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type FakeServer } from '@/core/app/testing/fakeServer';
import { AttendanceSettingsSetup } from './AttendanceSettingsSetup';

afterEach(cleanup);

function renderStep(server: FakeServer, school: Record<string, unknown> = {}) {
  const setCurrentStep = vi.fn();
  const { store, wrap } = renderTree(server, '/welcome/setup', (preloaded) => {
    preloaded.dispatch(schoolActions.setSchool({ id: 'sch', name: 'Maple Grove', accountSetup: {}, ...school }));
  });
  render(wrap(<AttendanceSettingsSetup setCurrentStep={setCurrentStep} setIsMutating={() => undefined} />));
  return { store, setCurrentStep };
}

const DEFAULT_INPUT = {
  id: 'sch',
  markAttendanceSettings: {
    markLateAfter: '8:00 AM',
    markAbsentAfter: '10:00 AM',
    closeTime: '3:00 PM',
    maxAbsentDays: 10,
  },
  staffAttendanceSettings: {
    markLateAfter: '7:40 AM',
    markAbsentAfter: '10:00 AM',
    closeTime: '3:00 PM',
    maxAbsentDays: 10,
    enabled: false,
    geofencingEnabled: false,
    radiusMeters: 100,
  },
  location: null,
};

describe('the attendance step', () => {
  it('skips on a new school by storing the defaults, merges the answer and moves on', async () => {
    const server = createFakeServer({
      attendanceSettingsUpdate: () => ({
        attendanceSettingsUpdate: { id: 'sch', accountSetup: { attendanceSettingsSet: true }, location: null },
      }),
    });
    const { store, setCurrentStep } = renderStep(server);
    fireEvent.click(screen.getByRole('button', { name: 'Skip — use default attendance policies' }));
    await waitFor(() => expect(setCurrentStep).toHaveBeenCalled());
    expect(server.calls.find((c) => c.name === 'attendanceSettingsUpdate')?.variables.input).toEqual(DEFAULT_INPUT);
    expect(store.getState().notification).toMatchObject({ result: 'success', message: 'Saved' });
    expect((store.getState().school.school as Record<string, any>).accountSetup.attendanceSettingsSet).toBe(true);
  });

  it('stores a clock once all three parts are chosen, and a number as a number', async () => {
    const server = createFakeServer({ attendanceSettingsUpdate: () => ({ attendanceSettingsUpdate: { id: 'sch' } }) });
    const { setCurrentStep } = renderStep(server, { markAttendanceSettings: { markLateAfter: 'soon' } });
    const late = screen.getAllByRole('group', { name: 'Mark late after' })[0];
    const [hour, minute, period] = late.querySelectorAll('select');
    // An unreadable stored text shows empty parts.
    expect([hour.value, minute.value, period.value]).toEqual(['', '', '']);
    fireEvent.change(hour, { target: { value: '07' } });
    fireEvent.change(minute, { target: { value: '40' } });
    fireEvent.change(period, { target: { value: 'AM' } });
    fireEvent.change(screen.getAllByPlaceholderText('10')[0], { target: { value: '12' } });
    fireEvent.click(screen.getByRole('button', { name: /Save and Continue/ }));
    await waitFor(() => expect(setCurrentStep).toHaveBeenCalled());
    const input = server.calls[0].variables.input as Record<string, any>;
    expect(input.markAttendanceSettings).toMatchObject({ markLateAfter: '7:40 AM', maxAbsentDays: 12 });
  });

  it('offers geofencing only while staff tracking is on, and the radius and map only with it', () => {
    renderStep(createFakeServer());
    expect(screen.queryByRole('switch', { name: /geofencing/ })).toBeNull();
    fireEvent.click(screen.getByRole('switch', { name: /Enable staff attendance tracking/ }));
    expect(screen.queryByPlaceholderText('100')).toBeNull();
    fireEvent.click(screen.getByRole('switch', { name: /geofencing/ }));
    expect(screen.getByPlaceholderText('100')).toBeTruthy();
    expect(screen.getByRole('group', { name: 'School location' })).toBeTruthy();
  });

  it('keeps the step and the values when the server refuses', async () => {
    const server = createFakeServer({
      attendanceSettingsUpdate: () => {
        throw new Error('offline');
      },
    });
    const { store, setCurrentStep } = renderStep(server);
    fireEvent.click(screen.getByRole('button', { name: 'Skip — use default attendance policies' }));
    await waitFor(() => expect(store.getState().notification.result).toBe('error'));
    expect(setCurrentStep).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Skip — use default attendance policies' })).toBeTruthy();
  });
});
