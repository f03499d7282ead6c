import { describe, expect, it } from 'vitest';
import { resolveAdminLanding, setupSteps } from './adminLanding';

const allDone = Object.fromEntries(setupSteps.map(({ key }) => [key, true]));
const verified = { emailVerification: { verified: true } };

describe('resolveAdminLanding', () => {
  it.each([
    [
      'an unverified e-mail',
      { name: 'Mirevald', emailVerification: { verified: false }, accountSetup: allDone },
      { path: '/verify-email' },
    ],
    ['no verification record', { name: 'Mirevald', accountSetup: allDone }, { path: '/verify-email' }],
    [
      'a verification flag that is only truthy',
      { name: 'Mirevald', emailVerification: { verified: 'yes' }, accountSetup: allDone },
      { path: '/verify-email' },
    ],
    ['no school at all', null, { path: '/verify-email' }],
    ['no name yet', { ...verified, accountSetup: allDone }, { path: '/welcome' }],
    ['no set-up record', { ...verified, name: 'Mirevald' }, { path: '/welcome/setup', step: 1 }],
    [
      'session not set up',
      { ...verified, name: 'Mirevald', accountSetup: { ...allDone, sessionSetupCompleted: false } },
      { path: '/welcome/setup', step: 2 },
    ],
    [
      'attendance and fees both open: the earlier step first',
      {
        ...verified,
        name: 'Mirevald',
        accountSetup: { ...allDone, feesStructureSet: false, attendanceSettingsSet: null },
      },
      { path: '/welcome/setup', step: 4 },
    ],
    [
      'only report preferences left',
      { ...verified, name: 'Mirevald', accountSetup: { ...allDone, reportPreferencesSet: false } },
      { path: '/welcome/setup', step: 7 },
    ],
    ['everything done', { ...verified, name: 'Mirevald', accountSetup: allDone }, { path: '/admin' }],
  ])('%s', (_name, school, landing) => {
    expect(resolveAdminLanding(school)).toEqual(landing);
  });
});
