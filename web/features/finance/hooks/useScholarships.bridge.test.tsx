// The scholarships over the real SQL bridge, awarded on the stand-in server: the award is not
// listed until the next pull of the store, then is listed for the school with its student; a
// revocation reaches the list the same way, and a refused award answers the server's message.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { pullMarkKey } from '@/core/sync/engine/pullPhase';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '@/core/sync/testSupport/standInServer';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import type { SchoolHookBridge } from '../testing/schoolHookBridge';

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { schoolHookBridge } = await import('../testing/schoolHookBridge');
const { useScholarships } = await import('./useScholarships');

const bridge = useBridgeDatabase();
let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));

const STUDENT = randomServerId();
let app: SchoolHookBridge;

beforeAll(async () => {
  await bridge.openUnlocked(DB);
  await server.seedRecords('students', admin.schoolId, [
    { id: STUDENT, studentId: 'ST-900', firstName: 'Ada', lastName: 'Okafor' },
  ]);
  await DB.setMeta(pullMarkKey('scholarships'), new Date().toISOString());
  app = schoolHookBridge(server, admin);
  await app.engine.syncOne('students');
});
afterAll(() => DB.close());

async function renderScholarships() {
  const view = renderHook(() => useScholarships(), { wrapper: app.schoolWrapper() });
  await waitFor(() => expect(view.result.current.loadingScholarships).toBe(false));
  return view;
}

describe('scholarships through the bridge', () => {
  it('lists an award after the next pull, with its student, and then its revocation', async () => {
    const view = await renderScholarships();
    const answer = await act(() =>
      view.result.current.awardScholarship({ student: STUDENT, name: 'Merit Scholarship', type: 'FULL', amount: 900 }),
    );
    expect(answer).toMatchObject({ ok: true, scholarship: { name: 'Merit Scholarship', status: 'ACTIVE' } });
    const id = String(answer.ok && answer.scholarship?.id);
    expect(view.result.current.scholarships.some((s) => s.id === id)).toBe(false);

    await act(() => app.engine.syncOne('scholarships'));
    await waitFor(() =>
      expect(view.result.current.scholarships.find((s) => s.id === id)).toMatchObject({
        schoolId: admin.schoolId,
        name: 'Merit Scholarship',
        amount: 900,
        status: 'ACTIVE',
        student: { id: STUDENT, firstName: 'Ada', lastName: 'Okafor' },
      }),
    );

    expect(await act(() => view.result.current.revokeScholarship(id, 'Left'))).toEqual({ ok: true });
    await act(() => app.engine.syncOne('scholarships'));
    await waitFor(() =>
      expect(view.result.current.scholarships.find((s) => s.id === id)).toMatchObject({
        status: 'REVOKED',
        revokedReason: 'Left',
      }),
    );
  });

  it("answers the server's message for a refused award", async () => {
    const view = await renderScholarships();
    expect(
      await act(() => view.result.current.awardScholarship({ student: STUDENT, name: 'Nothing', amount: 0 })),
    ).toEqual({ ok: false, message: 'Enter a valid amount greater than zero.' });
  });
});
