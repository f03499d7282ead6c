import { afterAll, beforeAll } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import type { DemoSchool } from '../../../seed/demo.js';

export interface StaffTestSetup {
  h: Harness;
  demo: DemoSchool;
  admin: { token: string; id: string };
  teacher: { token: string; id: string };
  storage: () => Harness['server']['services']['storage'];
  record: (collection: string, id: string) => ReturnType<Harness['server']['services']['storage']['getRecord']>;
}

/**
 * A stand-in with the demo school for one test file, signed in as the administrator and the first
 * teacher; filled in before the file's tests run, closed after them.
 */
export function staffTestSetup(): StaffTestSetup {
  const setup = {
    storage: () => setup.h.server.services.storage,
    record: (collection: string, id: string) => setup.h.server.services.storage.getRecord(collection, id),
  } as StaffTestSetup;
  beforeAll(async () => {
    setup.h = await startHarness();
    setup.demo = setup.h.server.demo!;
    setup.admin = await setup.h.signIn('admin');
    setup.teacher = await setup.h.signIn('teacher1');
  });
  afterAll(async () => {
    await setup.h?.close();
  });
  return setup;
}
