/** Before the test files start: the demo school, seeded once for every file's servers to copy. */
import { seedSchoolOnce, SEEDED_SCHOOL_ENV } from './seededSchool.js';

export default async function setup(): Promise<() => void> {
  const { dir, remove } = await seedSchoolOnce();
  // The workers start after this and inherit the environment.
  process.env[SEEDED_SCHOOL_ENV] = dir;
  return remove;
}
