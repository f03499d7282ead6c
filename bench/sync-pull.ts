/**
 * Times a full pull of one store from the stand-in school server into the local database through
 * the shell's SQL bridge: 20,000 students, sealed because the administrator keeps students
 * encrypted. Prints records per second and how the time splits between waiting for the server,
 * the bridge and encryption (the rest is the engine's own work: mapping, merging, bookkeeping).
 * The pull is set against a plain pull of the same pages from the same server, in the same run,
 * that writes nothing locally: the ratio is what the local side costs on top of the network.
 *
 *   npm run bench:sync-pull [-- --records N --page-size N]      (from the repository root)
 *
 * --page-size sets the engine's pull page size (default: the engine's own; a sealed store asks for
 * at most 500 whatever it is). Needs
 * shell/build/qen-loopback-host.
 */
import type { StandInServer } from '../web/core/sync/testSupport/standInProcess';
import { numberArg, runPullBenchmark } from './pullTiming';

const RECORDS = numberArg('--records') ?? 20_000;
const PAGE_SIZE = numberArg('--page-size');

function student(i: number) {
  return {
    firstName: `First${i}`,
    lastName: `Family${i % 997}`,
    studentId: `N${String(i).padStart(7, '0')}`,
    email: `student${i}@school.test`,
    sex: i % 2 ? 'female' : 'male',
    address: { street: `${i} Long Road`, city: 'Lagos', state: 'Lagos' },
    guardians: [{ name: `Guardian ${i}`, phone: '+234000000', relationship: 'parent' }],
    healthInfo: { allergies: i % 7 === 0 ? 'peanuts' : null, bloodType: 'O+' },
  };
}

/** Records a seeding call carries, under the stand-in's request size limit. */
const SEED_CALL = 2_500;

/**
 * Fills the server's students through its test-mode seeding route, outside the measured pull:
 * pushing 20,000 students one change at a time took minutes and measured nothing of the pull.
 */
async function seed(server: StandInServer, schoolId: string): Promise<void> {
  for (let at = 0; at < RECORDS; at += SEED_CALL) {
    const students = Array.from({ length: Math.min(SEED_CALL, RECORDS - at) }, (_, k) => student(at + k));
    await server.seedRecords('students', schoolId, students);
  }
}

runPullBenchmark({
  store: 'students',
  noun: 'sealed students',
  records: RECORDS,
  seed: (server, session) => seed(server, session.schoolId),
  // Counted in SQL: one select of every sealed row would be a needlessly huge answer.
  countQuery: 'SELECT COUNT(*) AS n FROM students WHERE enc_payload IS NOT NULL',
  pageSize: PAGE_SIZE,
});
