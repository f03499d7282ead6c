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
 * --page-size sets the engine's pull page size (default: the engine's own). Needs
 * shell/build/qen-loopback-host.
 */
import { randomBytes } from 'node:crypto';
import { print } from 'graphql';
import { ADMIN_SYNC_DOCUMENTS } from '../web/core/sync/documents/adminSyncDocuments';
import { numberArg, runPullBenchmark } from './pullTiming';

const RECORDS = numberArg('--records') ?? 20_000;
const PAGE_SIZE = numberArg('--page-size');
const PUSH_BATCH = 50;
const PUSH_PARALLEL = 4;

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

/** Seeds the server's students with plain HTTP pushes, outside the measured pull. */
async function seed(url: string, token: string, schoolId: string): Promise<void> {
  const mutation = print(ADMIN_SYNC_DOCUMENTS.SYNC_STUDENT);
  const batches: number[] = [];
  for (let at = 0; at < RECORDS; at += PUSH_BATCH) batches.push(at);
  const worker = async () => {
    for (let at = batches.shift(); at !== undefined; at = batches.shift()) {
      const changes = Array.from({ length: Math.min(PUSH_BATCH, RECORDS - at) }, (_, k) => ({
        changeId: randomBytes(16).toString('hex'),
        id: null,
        tempId: `local_seed_${at + k}_${randomBytes(4).toString('hex')}`,
        operation: 'update',
        baseVersion: null,
        data: student(at + k),
      }));
      const response = await fetch(`${url}/graphql`, {
        method: 'POST',
        headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
        body: JSON.stringify({
          query: mutation,
          variables: { input: { storeName: 'students', changes, auth: { id: schoolId, type: 'admin' } } },
        }),
      });
      const body = (await response.json()) as { errors?: Array<{ message: string }> };
      if (body.errors) throw new Error(body.errors[0].message);
    }
  };
  await Promise.all(Array.from({ length: PUSH_PARALLEL }, worker));
}

runPullBenchmark({
  store: 'students',
  noun: 'sealed students',
  records: RECORDS,
  seed: (server, session) => seed(server.url, session.token, session.schoolId),
  // Counted in SQL: one select of every sealed row would be a needlessly huge answer.
  countQuery: 'SELECT COUNT(*) AS n FROM students WHERE enc_payload IS NOT NULL',
  pageSize: PAGE_SIZE,
});
