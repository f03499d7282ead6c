/**
 * The stand-in school server for Vitest files: `useSignedInStandInServer` ties
 * its start and stop to a file's tests. Programs outside Vitest (the
 * benchmarks) import `./standInProcess` instead.
 */
import { afterAll, beforeAll } from 'vitest';
import { startStandInServer, type AdminSession, type StandInServer } from './standInProcess';

export { startStandInServer, type AdminSession, type StandInServer } from './standInProcess';

/**
 * Starts the server and signs in the demo administrator before a test file's
 * tests, and stops the server after them. `onStart` gets both once ready:
 *
 *   let server: StandInServer;
 *   let admin: AdminSession;
 *   useSignedInStandInServer((started) => ({ server, admin } = started));
 */
export function useSignedInStandInServer(
  onStart: (started: { server: StandInServer; admin: AdminSession }) => void,
): void {
  let server: StandInServer | undefined;
  beforeAll(async () => {
    server = await startStandInServer();
    onStart({ server, admin: await server.signInAdmin() });
  }, 90_000);
  afterAll(() => server?.stop());
}
