/**
 * A few seeds of the sync simulation in every test run; `npm run sim:sync -- --seeds 1000` runs
 * as many as asked for.
 */
import { expect, it, vi } from 'vitest';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import { describeFailure, runSimulation } from './simulation';

useBridgeDatabase();
let server: StandInServer;
let session: AdminSession;
useSignedInStandInServer((started) => ({ server, admin: session } = started));

it.each([1, 2, 3])(
  'three computers converge with the server, seed %i',
  async (seed) => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const result = await runSimulation(server, session, { seed });
    expect(result.problems, describeFailure(result)).toEqual([]);
  },
  60_000,
);
