/**
 * One administrator's session for a journey file: its own stand-in and loopback host, the page
 * with its clock under the test's control, signed in before the file's first test and closed
 * after its last.
 *
 *   const journey = adminJourney();
 *   beforeAll(() => ({ rig, page, adminId } = journey));
 */
import { afterAll, beforeAll } from 'vitest';
import type { Page } from 'playwright-core';
import { startSchoolRig, type SchoolRig } from './schoolRig';

export interface AdminJourney {
  rig: SchoolRig;
  page: Page;
  adminId: string;
}

export function adminJourney(): AdminJourney {
  const journey = {} as AdminJourney;
  beforeAll(async () => {
    journey.rig = await startSchoolRig();
    ({ page: journey.page } = await journey.rig.openApp({ clock: true }));
    journey.adminId = await journey.rig.signInToRoot(journey.page, 'admin');
  }, 180_000);
  afterAll(() => journey.rig?.stop());
  return journey;
}
