// The class weekly reports page's generation without a connection, over the real SQL bridge: the
// students without a report this week get an empty draft queued for the server, and the page says so.
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { ApolloProvider } = await import('@apollo/client');
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { createFakeServer } = await import('@/core/app/testing/fakeServer');
const { SyncEngineContext } = await import('@/core/sync/provider/SyncEngineContext');
const { schoolWeekOf, weeklyReportTempId } = await import('../utils/weeklyReport');
const { LOCAL_DRAFT_NOTICE, useWeeklyReports } = await import('./useWeeklyReports');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB, 'admin'));
afterAll(() => DB.close());

const monday = schoolWeekOf(new Date(2031, 2, 5)).weekStart;

describe('generating the week’s reports without a connection', () => {
  it('queues an empty draft for each student without a report, says so, and then that all have one', async () => {
    const section = randomServerId();
    const [withReport, without] = [randomServerId(), randomServerId()];
    const context = {
      schoolId: randomServerId(),
      sectionId: section,
      termId: randomServerId(),
      teacherId: randomServerId(),
      students: [
        { id: withReport, firstName: 'Ada', lastName: 'Obi' },
        { id: without, firstName: 'Bayo', lastName: 'Eze' },
      ],
      isOnline: false,
    };
    const existing = randomServerId();
    await DB.put(
      'weekly_reports',
      {
        id: existing,
        studentId: withReport,
        classId: section,
        termId: context.termId,
        weekStart: '2031-03-03',
        weekEnd: '2031-03-07',
        status: 'SUBMITTED',
      },
      false,
    );
    const { store } = createAppStore({ clearDerivedKey: () => {} });
    const server = createFakeServer();
    // No sync runs here: the page only listens for one.
    const engine = { on: () => undefined, off: () => undefined } as unknown as SyncEngine;
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ApolloProvider client={server.client}>
        <Provider store={store}>
          <SyncEngineContext.Provider value={engine}>{children}</SyncEngineContext.Provider>
        </Provider>
      </ApolloProvider>
    );
    const view = renderHook(() => useWeeklyReports(context, monday), { wrapper });
    await waitFor(() => expect(view.result.current.reports.map((r) => r.id)).toEqual([existing]));

    await act(() => view.result.current.onGenerateAll());
    const draft = (await DB.get('weekly_reports', weeklyReportTempId(without, monday))) as Record<string, unknown>;
    expect(draft).toMatchObject({
      studentId: without,
      status: 'DRAFT',
      weekStart: '2031-03-03',
      weekEnd: '2031-03-07',
    });
    expect(Boolean(draft.isDirty)).toBe(true);
    expect(store.getState().notification).toMatchObject({ result: 'info', message: LOCAL_DRAFT_NOTICE });
    await waitFor(() => expect(view.result.current.reports).toHaveLength(2));

    await act(() => view.result.current.onGenerateAll());
    expect(store.getState().notification).toMatchObject({
      result: 'info',
      message: 'All students already have a report',
    });
    expect(server.calls).toEqual([]);
  });
});
