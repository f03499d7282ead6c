// The scholarships over the real SQL bridge, awarded on the stand-in server: the award is not
// listed until the next pull of the store, then is listed for the school with its student; a
// revocation reaches the list the same way, and a refused award answers the server's message.
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { adminSyncConfigs } from '@/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '@/core/sync/documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '@/core/sync/documents/listDocuments';
import { pullMarkKey } from '@/core/sync/engine/pullPhase';
import { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { httpSyncClient } from '@/core/sync/engine/testing/httpSyncClient';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '@/core/sync/testSupport/standInServer';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { Provider } = await import('react-redux');
const { ApolloClient, ApolloProvider, HttpLink, InMemoryCache } = await import('@apollo/client');
const { createAppStore } = await import('@/core/app/store/store');
const { schoolActions } = await import('@/core/app/store/schoolSlice');
const { SyncEventsContext } = await import('@/core/data/syncEvents');
const { useScholarships } = await import('./useScholarships');

const bridge = useBridgeDatabase();
let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));

const STUDENT = randomServerId();
let engine: SyncEngine;
let client: InstanceType<typeof ApolloClient>;

beforeAll(async () => {
  await bridge.openUnlocked(DB);
  await server.seedRecords('students', admin.schoolId, [{ id: STUDENT, studentId: 'ST-900', firstName: 'Ada', lastName: 'Okafor' }]);
  await DB.setMeta(pullMarkKey('scholarships'), new Date().toISOString());
  client = new ApolloClient({
    link: new HttpLink({ uri: `${server.url}/graphql`, headers: { authorization: `Bearer ${admin.token}` } }),
    cache: new InMemoryCache(),
  });
  engine = new SyncEngine({
    apolloClient: httpSyncClient(server.url, admin.token),
    db: DB,
    configs: adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS),
    auth: { id: admin.schoolId, type: 'admin' },
    storage: null,
  });
  engine.setOnline(true);
  await engine.syncOne('students');
}, 60_000);
afterAll(() => DB.close());

async function renderScholarships() {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  store.dispatch(schoolActions.setSchool({ id: admin.schoolId, name: 'Demo school' }));
  const events = {
    on: (event: 'syncSuccess', handler: (e: { store: string }) => void) => {
      engine.on(event, handler);
      return () => void engine.off(event, handler);
    },
  };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <Provider store={store}>
      <ApolloProvider client={client}>
        <SyncEventsContext.Provider value={events}>{children}</SyncEventsContext.Provider>
      </ApolloProvider>
    </Provider>
  );
  const view = renderHook(() => useScholarships(), { wrapper });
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
    const id = (answer as { scholarship: { id: string } }).scholarship.id;
    expect(view.result.current.scholarships.some((s) => s.id === id)).toBe(false);

    await act(() => engine.syncOne('scholarships'));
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
    await act(() => engine.syncOne('scholarships'));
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
