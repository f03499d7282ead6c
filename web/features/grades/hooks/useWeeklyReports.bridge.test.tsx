// The class weekly reports page's generation without a connection, over the real SQL bridge: the
// students without a report this week get an empty draft queued for the server, and the page says so.
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import type { OperationHandler } from '@/core/app/testing/fakeServer';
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
const { GENERATE_NEEDS_CONNECTION, LOCAL_DRAFT_NOTICE, useWeeklyReports } = await import('./useWeeklyReports');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB, 'admin'));
afterAll(() => DB.close());

const monday = schoolWeekOf(new Date(2031, 2, 5)).weekStart;

/** The page's surroundings: a fake school server (answering by `handlers`), a store, and no sync. */
function harness(handlers: Record<string, OperationHandler> = {}) {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  const server = createFakeServer(handlers);
  // No sync runs here: the page only listens for one.
  const engine = { on: () => undefined, off: () => undefined } as unknown as SyncEngine;
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={server.client}>
      <Provider store={store}>
        <SyncEngineContext.Provider value={engine}>{children}</SyncEngineContext.Provider>
      </Provider>
    </ApolloProvider>
  );
  return { store, server, wrapper };
}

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
    const { store, server, wrapper } = harness();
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

    // Regenerating a report that exists needs the server: nothing is written and nothing claims success.
    await act(() => view.result.current.onGenerate(context.students[0]));
    expect(store.getState().notification).toMatchObject({ result: 'info', message: GENERATE_NEEDS_CONNECTION });
    expect(await DB.get('weekly_reports', weeklyReportTempId(withReport, monday))).toBeNull();
    expect(server.calls).toEqual([]);
  });
});

/** A class of no students, online, with every detail known. */
const onlineClass = () => ({
  schoolId: randomServerId(),
  sectionId: randomServerId(),
  termId: randomServerId(),
  teacherId: randomServerId(),
  students: [],
  isOnline: true,
});

describe('opening a week online', () => {
  it('fetches a week the store holds nothing of, each time it is opened while that stays so', async () => {
    const context = onlineClass();
    const [first, second] = [monday, schoolWeekOf(new Date(2031, 2, 12)).weekStart];
    // The server has a report of the first week only.
    const { store, server, wrapper } = harness({
      GetClassWeeklyReports: (variables) => {
        const input = variables.input as { weekStart: string };
        const items =
          input.weekStart === '2031-03-03'
            ? [
                {
                  id: randomServerId(),
                  weekStart: '2031-03-03',
                  weekEnd: '2031-03-07',
                  status: 'SUBMITTED',
                  updatedAt: new Date().toISOString(),
                  student: { id: randomServerId() },
                  class: { id: context.sectionId },
                  term: { id: context.termId },
                },
              ]
            : [];
        return { classWeeklyReports: { items, total: items.length, page: 1, limit: 200, hasMore: false } };
      },
    });
    const fetchedWeeks = () =>
      server.calls
        .filter((c) => c.name === 'GetClassWeeklyReports')
        .map((c) => (c.variables.input as { weekStart: string }).weekStart);
    const view = renderHook(({ week }) => useWeeklyReports(context, week), {
      wrapper,
      initialProps: { week: first },
    });
    await waitFor(() => expect(view.result.current.reports).toHaveLength(1));
    expect(fetchedWeeks()).toEqual(['2031-03-03']);
    // Fetched without "Fetching reports…", but what came is still said.
    expect(store.getState().notification).toMatchObject({ result: 'success', message: '1 report(s) loaded' });

    view.rerender({ week: second });
    await waitFor(() => expect(fetchedWeeks()).toHaveLength(2));
    await waitFor(() => expect(view.result.current.loading).toBe(false));
    view.rerender({ week: first });
    await waitFor(() => expect(view.result.current.reports).toHaveLength(1));
    view.rerender({ week: second });
    // The first week is held here now; the second is still empty, so it is asked for again.
    await waitFor(() => expect(fetchedWeeks()).toEqual(['2031-03-03', '2031-03-10', '2031-03-10']));
  });
});

describe('generating the whole class online', () => {
  it.each([
    [
      'with failures, as an error rather than a success',
      [{ error: 'no grades' }],
      'error',
      'Generated 1, skipped 0, 1 error(s)',
    ],
    ['without failures, as a success', [], 'success', 'Generated 1 report(s), skipped 0'],
  ])('tells the outcome %s', async (_, errors, result, message) => {
    const context = onlineClass();
    const { store, server, wrapper } = harness({
      GetClassWeeklyReports: () => ({
        classWeeklyReports: { items: [], total: 0, page: 1, limit: 200, hasMore: false },
      }),
      AutoGenerateClassWeeklyReports: () => ({ autoGenerateClassWeeklyReports: { generated: 1, skipped: 0, errors } }),
    });
    const view = renderHook(() => useWeeklyReports(context, monday), { wrapper });
    await waitFor(() => expect(server.calls.some((c) => c.name === 'GetClassWeeklyReports')).toBe(true));

    await act(() => view.result.current.onGenerateAll());
    expect(store.getState().notification).toMatchObject({ result, message });
  });
});
