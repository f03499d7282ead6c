/** Which set-up steps are done, current or locked, from the school's flags. */
import { resolveAdminLanding, setupSteps } from '@/core/app/session/adminLanding';

export const LAST_STEP = setupSteps.length;

export interface WizardStepState {
  step: number;
  label: string;
  done: boolean;
  current: boolean;
  locked: boolean;
}

type Flags = Record<string, unknown> | null | undefined;

/** Whether the school record has its set-up flag `key` set. */
export function isSetupFlagSet(school: Record<string, unknown>, key: string): boolean {
  return (school.accountSetup as Flags)?.[key] === true;
}

/** The first step whose flag is not set, or one past the last when all are. */
export function firstUnfinishedStep(flags: Flags): number {
  return setupSteps.find(({ key }) => flags?.[key] !== true)?.step ?? LAST_STEP + 1;
}

export function wizardStepStates(flags: Flags, currentStep: number, busy: boolean): WizardStepState[] {
  const firstUnfinished = firstUnfinishedStep(flags);
  return setupSteps.map(({ step, key, label }) => {
    const done = flags?.[key] === true;
    return { step, label, done, current: step === currentStep, locked: busy || (step > firstUnfinished && !done) };
  });
}

/** Where the wizard opens: the step it was sent to, else the school's first unfinished step, else 1. */
export function startingStep(state: unknown, school: Parameters<typeof resolveAdminLanding>[0]): number {
  const resume = (state as { resumeStep?: unknown } | null)?.resumeStep;
  if (typeof resume === 'number' && Number.isInteger(resume) && resume >= 1 && resume <= LAST_STEP) return resume;
  const landing = resolveAdminLanding(school);
  return landing.path === '/welcome/setup' && landing.step ? landing.step : 1;
}
