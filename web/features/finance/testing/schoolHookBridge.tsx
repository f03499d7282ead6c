/**
 * The finance hooks' bridge tests share this: a sync engine and an Apollo client of the signed-in
 * administrator on the stand-in, and a hook rendered inside the school with its lists refreshed by
 * the engine's pulls, as in the app. Import it after `installNodeDocument()`.
 */
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { ApolloClient, ApolloProvider, HttpLink, InMemoryCache } from '@apollo/client';
import { createAppStore } from '@/core/app/store/store';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { DB } from '@/core/data/DB';
import { SyncEventsContext } from '@/core/data/syncEvents';
import { adminSyncConfigs } from '@/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '@/core/sync/documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '@/core/sync/documents/listDocuments';
import { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { httpSyncClient } from '@/core/sync/engine/testing/httpSyncClient';
import type { AdminSession, StandInServer } from '@/core/sync/testSupport/standInServer';

export interface SchoolHookBridge {
  engine: SyncEngine;
  client: ApolloClient<unknown>;
  /** A wrapper with a fresh store of the administrator's school, the client and the engine's sync events. */
  schoolWrapper: () => (props: { children: ReactNode }) => JSX.Element;
}

/** The administrator's engine (online) and client against the stand-in, over the opened bridge database. */
export function schoolHookBridge(server: StandInServer, admin: AdminSession): SchoolHookBridge {
  const client = new ApolloClient({
    link: new HttpLink({ uri: `${server.url}/graphql`, headers: { authorization: `Bearer ${admin.token}` } }),
    cache: new InMemoryCache(),
  }) as ApolloClient<unknown>;
  const engine = new SyncEngine({
    apolloClient: httpSyncClient(server.url, admin.token),
    db: DB,
    configs: adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS),
    auth: { id: admin.schoolId, type: 'admin' },
    storage: null,
  });
  engine.setOnline(true);
  const events = {
    on: (event: 'syncSuccess', handler: (e: { store: string }) => void) => {
      engine.on(event, handler);
      return () => void engine.off(event, handler);
    },
  };
  const schoolWrapper = () => {
    const { store } = createAppStore({ clearDerivedKey: () => {} });
    store.dispatch(schoolActions.setSchool({ id: admin.schoolId, name: 'Demo school', email: 'office@demo.school' }));
    return ({ children }: { children: ReactNode }) => (
      <Provider store={store}>
        <ApolloProvider client={client}>
          <SyncEventsContext.Provider value={events}>{children}</SyncEventsContext.Provider>
        </ApolloProvider>
      </Provider>
    );
  };
  return { engine, client, schoolWrapper };
}
