/** Where the school account goes after it signs in or unlocks: unfinished set-up comes first. */
import { adminLinks } from '../routes/roleLinks';

export interface SetupStep {
  step: number;
  key: string;
  label: string;
}

export const setupSteps: readonly SetupStep[] = [
  { step: 1, key: 'basicSetupCompleted', label: 'Basic Info' },
  { step: 2, key: 'sessionSetupCompleted', label: 'Session' },
  { step: 3, key: 'systemConfigurationSet', label: 'System Configuration' },
  { step: 4, key: 'attendanceSettingsSet', label: 'Attendance Settings' },
  { step: 5, key: 'feesStructureSet', label: 'Fees Structure' },
  { step: 6, key: 'profileCompleted', label: 'Profile' },
  { step: 7, key: 'reportPreferencesSet', label: 'Report Preferences' },
];

export interface AdminLanding {
  path: string;
  step?: number;
}

type SchoolLike =
  | {
      name?: unknown;
      emailVerification?: { verified?: unknown } | null;
      accountSetup?: Record<string, unknown> | null;
    }
  | null
  | undefined;

export function resolveAdminLanding(school: SchoolLike): AdminLanding {
  if (school?.emailVerification?.verified !== true) return { path: '/verify-email' };
  if (!school.name) return { path: '/welcome' };
  const unfinished = setupSteps.find(({ key }) => school.accountSetup?.[key] !== true);
  if (unfinished) return { path: '/welcome/setup', step: unfinished.step };
  return { path: adminLinks.home() };
}
