// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type FakeServer } from '@/core/app/testing/fakeServer';
import { SessionSetupStep } from './SessionSetupStep';

afterEach(cleanup);

function renderStep(server: FakeServer, school: Record<string, unknown> = {}) {
  const setCurrentStep = vi.fn();
  const { store, wrap } = renderTree(server, '/welcome/setup', (preloaded) => {
    preloaded.dispatch(schoolActions.setSchool({ id: 'sch', name: 'Maple Grove', accountSetup: {}, ...school }));
  });
  render(wrap(<SessionSetupStep setCurrentStep={setCurrentStep} setIsMutating={() => undefined} />));
  return { store, setCurrentStep };
}

const pickDay = (which: 'start' | 'end', day: string) => {
  fireEvent.click(screen.getByRole('button', { name: `Pick term ${which} date` }));
  const calendar = screen.getByRole('group', { name: `Pick term ${which} date` });
  const cell = [...calendar.querySelectorAll('button[data-day]')].find((button) => button.textContent === day);
  fireEvent.click(cell!);
};

describe('the session step', () => {
  it('asks for the year and term first, then for the dates', async () => {
    const { store } = renderStep(createFakeServer());
    const message = () => store.getState().notification.message;
    fireEvent.click(screen.getByRole('button', { name: /Save and Continue/ }));
    expect(message()).toBe('Please set session year and current term');
    fireEvent.change(screen.getByLabelText('Academic year'), { target: { value: String(new Date().getFullYear()) } });
    fireEvent.change(screen.getByLabelText('Current term'), { target: { value: '0' } });
    fireEvent.click(screen.getByRole('button', { name: /Save and Continue/ }));
    expect(message()).toBe('Please set the beginning and ending of the current term');
  });

  it('clears the term and its dates when another system is chosen', () => {
    renderStep(createFakeServer());
    fireEvent.change(screen.getByLabelText('Current term'), { target: { value: '1' } });
    expect(screen.getAllByText('Second Term').length).toBeGreaterThan(0);
    pickDay('start', '10');
    expect(screen.getAllByText('Not set')).toHaveLength(2);

    fireEvent.click(screen.getByRole('button', { name: 'Change' }));
    fireEvent.click(screen.getByLabelText('K-12'));
    expect(screen.getByText('K-12')).toBeTruthy();
    expect(screen.getAllByText('Not set')).toHaveLength(4);
    expect((screen.getByLabelText('Current term') as HTMLSelectElement).value).toBe('');
  });

  it('skips with the first preset and sends the school without any password', async () => {
    const server = createFakeServer({
      sessionSetup: () => ({
        sessionSetup: {
          accountSetup: { sessionSetupCompleted: true },
          classes: [{ id: 'c1', class: 0, name: 'Pre-Nusery', sections: [{ id: 's1', section: 'A' }] }],
          educationSystem: { system: 'Nigerian System' },
          session: { id: 'se1', currentTerm: 0, year: 2026, terms: [] },
          subjects: [{ id: 'sub1', name: 'Mathematics' }],
        },
      }),
    });
    const { store, setCurrentStep } = renderStep(server, { password: 'kept-by-mistake' });
    fireEvent.click(screen.getByRole('button', { name: 'Skip — use default education system' }));
    await waitFor(() => expect(setCurrentStep).toHaveBeenCalled());

    const input = server.calls.find((call) => call.name === 'sessionSetup')?.variables.input as Record<string, any>;
    expect(input.system.system).toBe('Nigerian System');
    expect(input.session).toMatchObject({ currentTerm: 0, school: 'sch' });
    expect(input.term.name).toBe('First Term');
    expect(JSON.stringify(input)).not.toMatch(/password/i);
    const state = store.getState().school;
    expect(state.classes).toEqual([expect.objectContaining({ id: 'c1' })]);
    expect(state.subjects).toEqual([expect.objectContaining({ name: 'Mathematics' })]);
    expect((state.school as Record<string, any>).accountSetup.sessionSetupCompleted).toBe(true);
  });

  it('summarises a step that is done instead of offering it again', () => {
    renderStep(createFakeServer(), {
      accountSetup: { sessionSetupCompleted: true },
      educationSystem: { system: 'K-12', terms: ['Fall Semester', 'Spring Semester'] },
      session: { id: 'se1', year: 2026, currentTerm: 0, terms: [{ name: 'Fall Semester' }] },
    });
    expect(screen.getByRole('heading', { name: 'Session Already Set Up' })).toBeTruthy();
    expect(screen.getByText('2026/2027 Session')).toBeTruthy();
    expect(screen.getByText('Fall Semester')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Save and Continue/ })).toBeNull();
  });
});
