import { describe, expect, it } from 'vitest';
import { firstUnfinishedStep, startingStep, wizardStepStates } from './wizardSteps';

const flags = (...done: string[]) => Object.fromEntries(done.map((key) => [key, true]));
const FIRST_THREE = flags('basicSetupCompleted', 'sessionSetupCompleted', 'systemConfigurationSet');
const verifiedSchool = (accountSetup: Record<string, boolean>) => ({
  name: 'Wizard High School',
  emailVerification: { verified: true },
  accountSetup,
});

describe('wizard steps', () => {
  it.each([
    [{}, 1],
    [FIRST_THREE, 4],
    [flags('basicSetupCompleted', 'systemConfigurationSet'), 2],
    [
      flags(
        'basicSetupCompleted',
        'sessionSetupCompleted',
        'systemConfigurationSet',
        'attendanceSettingsSet',
        'feesStructureSet',
        'profileCompleted',
        'reportPreferencesSet',
      ),
      8,
    ],
  ])('%j: first unfinished is %i', (given, step) => {
    expect(firstUnfinishedStep(given)).toBe(step);
  });

  it('locks every step after the first unfinished one that is not done, and all while saving', () => {
    const states = wizardStepStates(FIRST_THREE, 4, false);
    expect(states.map((s) => s.locked)).toEqual([false, false, false, false, true, true, true]);
    expect(states.map((s) => s.done)).toEqual([true, true, true, false, false, false, false]);
    expect(states[3]).toMatchObject({ current: true, label: 'Attendance Settings' });
    expect(wizardStepStates(FIRST_THREE, 4, true).every((s) => s.locked)).toBe(true);
  });

  it('leaves a done step after a gap open', () => {
    const states = wizardStepStates(flags('basicSetupCompleted', 'profileCompleted'), 2, false);
    expect(states.map((s) => s.locked)).toEqual([false, false, true, true, true, false, true]);
  });

  it.each([
    [{ resumeStep: 5 }, {}, 5],
    [null, FIRST_THREE, 4],
    [{ resumeStep: 12 }, FIRST_THREE, 4],
    [undefined, {}, 1],
  ])('starts at the given or first unfinished step (%j)', (state, accountSetup, step) => {
    expect(startingStep(state, verifiedSchool(accountSetup))).toBe(step);
  });
});
