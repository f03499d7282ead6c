// The class timetable offline, over the real SQL bridge: without a local row it says so; with one it
// opens the stored week, takes the teachers' commitments from their synced fixed schedules (never this
// timetable's own lessons) as unverified, and a saved draft lands in the row and the change log for the
// push. The bridge helpers need Node's module URLs, so the document comes from jsdom by hand.
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache, Observable } from '@apollo/client';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import type { TimetableDay } from '../utils/week';

const section = vi.hoisted(() => ({ id: 'section-a' }));
const online = vi.hoisted(() => ({ value: false }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));
vi.mock('@/features/structure', () => ({
  useAdminClassContext: () => ({ classSectionId: section.id, schoolId: 'school-1', studentBasePath: '/s' }),
}));

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { useClassTimetable, NO_LOCAL_COPY } = await import('./useClassTimetable');

const bridge = useBridgeDatabase();
const TIMETABLE = randomServerId();
const WEEK: TimetableDay[] = [
  {
    day: 'MONDAY',
    periods: [
      { number: 0, timeStart: '08:00 AM', timeEnd: '08:40 AM', fixed: true, events: [{ event: 'assembly' }] },
      { number: 1, timeStart: '08:40 AM', timeEnd: '09:20 AM', fixed: false, events: [] },
    ],
  },
];

beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

/** A timetable as the server answers it, every selected field present. */
const answered = (id: string, version: number) => ({
  __typename: 'Timetable',
  id,
  version,
  status: 'PENDING',
  syncStatus: 'SYNCED',
  updatedAt: null,
  class: null,
  basedOn: null,
  pendingConstraintChanges: null,
  constraints: WEEK.map((day) => ({
    __typename: 'Timetable_constraints',
    day: day.day,
    periods: day.periods.map((p) => ({
      __typename: 'Timetable_constraints_periods',
      number: p.number,
      name: null,
      timeStart: p.timeStart,
      timeEnd: p.timeEnd,
      fixed: p.fixed,
      locked: null,
      events: (p.events ?? []).map((e) => ({
        __typename: 'Timetable_constraints_periods_events',
        event: e.event,
        type: null,
        note: null,
        subject: null,
        teacher: null,
        facility: null,
      })),
    })),
  })),
});

/** A server that knows one timetable and nothing else. */
const serverLink = (timetable: Record<string, unknown>) =>
  new ApolloLink((operation) =>
    operation.operationName === 'GetClassTimetable'
      ? Observable.of({ data: { classSectionTimetable: timetable } })
      : new Observable((observer) => observer.error(new Error('not answered here'))),
  );

function renderTimetable(link: ApolloLink = ApolloLink.empty()) {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  const client = new ApolloClient({ cache: new InMemoryCache(), link });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={client}>
      <Provider store={store}>{children}</Provider>
    </ApolloProvider>
  );
  return renderHook(() => useClassTimetable(), { wrapper });
}

describe('the class timetable offline', () => {
  it('says there is no local copy yet', async () => {
    section.id = 'section-without-timetable';
    const { result } = renderTimetable();
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.loadError).toBe(NO_LOCAL_COPY);
    section.id = 'section-a';
  });

  it('opens the stored week with unverified commitments from other timetables only, and queues a saved draft', async () => {
    await DB.put(
      'timetables',
      { id: TIMETABLE, classId: section.id, version: 3, status: 'PENDING', schedule: WEEK },
      false,
    );
    const lesson = (timetable: string, period: number) => ({
      day: 'MONDAY',
      period,
      timeStart: '08:40 AM',
      timeEnd: '09:20 AM',
      subject: { id: 'maths' },
      sourceTimetable: { id: timetable },
    });
    await DB.put(
      'teacher_availability',
      {
        id: randomServerId(),
        teacherId: 'ada',
        updatedAt: '2026-12-01T09:00:00.000Z',
        fixedSchedules: [lesson(TIMETABLE, 1), lesson('another-class', 3)],
      },
      false,
    );

    const { result } = renderTimetable();
    await waitFor(() => expect(result.current.timetable?.id).toBe(TIMETABLE));
    expect(result.current.workingGrid).toEqual(WEEK);
    expect(result.current.timetable).toMatchObject({ version: 3, status: 'PENDING', syncStatus: 'SYNCED' });
    await waitFor(() => expect(result.current.commitmentsAsOf).toBe('2026-12-01T09:00:00.000Z'));
    expect(result.current.commitmentsVerified).toBe(false);
    expect(result.current.teacherWarning('ada', 'MONDAY', 1)).toEqual({ unverified: true });
    expect(result.current.teacherWarning('ada', 'MONDAY', 3)).toEqual({
      known: { classSection: null, subject: null, stale: true },
    });

    act(() =>
      result.current.updateEvent('MONDAY', 1, {
        type: 'lecture',
        subject: { id: 'maths', name: 'Mathematics' },
        teacher: { id: 'ada' },
      }),
    );
    expect(result.current.dirty).toBe(true);
    await act(() => result.current.save());
    expect(result.current.dirty).toBe(false);

    const stored = await DB.get('timetables', TIMETABLE);
    expect((stored?.schedule as TimetableDay[])[0].periods[1].events).toEqual([
      { event: null, type: 'lecture', note: null, subject: 'maths', teacher: 'ada', facility: null },
    ]);
    const queued = (await DB.getSyncQueue('waiting')).filter((change) => change.storeName === 'timetables');
    expect(queued.map((change) => change.recordId)).toEqual([TIMETABLE]);
  });

  it('keeps the edits not yet saved when the connection is lost', async () => {
    section.id = 'section-b';
    const id = randomServerId();
    online.value = true;
    const { result, rerender } = renderTimetable(serverLink(answered(id, 3)));
    await waitFor(() => expect(result.current.timetable?.version).toBe(3));
    // The server's copy is kept on this computer; a later one stands in for what the last sync brought.
    await waitFor(async () => expect((await DB.get('timetables', id))?.version).toBe(3));
    await DB.put('timetables', { id, classId: section.id, version: 4, schedule: WEEK }, false);

    act(() => result.current.updateEvent('MONDAY', 1, { type: 'custom', event: 'Library' }));
    online.value = false;
    rerender();
    await waitFor(() => expect(result.current.timetable?.version).toBe(4));
    expect(result.current.dirty).toBe(true);
    expect(result.current.workingGrid[0].periods[1].events).toEqual([{ type: 'custom', event: 'Library' }]);
    expect(result.current.workingGrid[0].periods[0].events).toMatchObject([{ event: 'assembly' }]);
    online.value = false;
    section.id = 'section-a';
  });

  it('keeps a saved copy when a reload answered before the save arrives after it', async () => {
    section.id = 'section-c';
    const id = randomServerId();
    const at = (time: string) => ({ ...answered(id, 3), updatedAt: time });
    const held: Array<() => void> = [];
    let loads = 0;
    // The first load answers at once; the reload after the connection comes back is held until the
    // save, which the server stamps later, has answered.
    const link = new ApolloLink((operation) => {
      if (operation.operationName === 'SaveClassTimetable') {
        return Observable.of({ data: { saveClassTimetable: at('2026-12-01T10:00:05.000Z') } });
      }
      if (operation.operationName !== 'GetClassTimetable') {
        return new Observable((observer) => observer.error(new Error('not answered here')));
      }
      const answer = { data: { classSectionTimetable: at('2026-12-01T10:00:00.000Z') } };
      if (loads++ === 0) return Observable.of(answer);
      return new Observable((observer) => {
        held.push(() => {
          observer.next(answer);
          observer.complete();
        });
      });
    });
    online.value = true;
    const { result, rerender } = renderTimetable(link);
    await waitFor(() => expect(result.current.timetable?.id).toBe(id));
    online.value = false;
    rerender();
    online.value = true;
    rerender();
    await waitFor(() => expect(held).toHaveLength(1));

    await act(() => result.current.save());
    await waitFor(async () => expect((await DB.get('timetables', id))?.updatedAt).toBe('2026-12-01T10:00:05.000Z'));
    const puts = vi.spyOn(DB, 'put');
    // The answer settles in promise jobs only; one turn of the event loop lets the hook act on it.
    await act(async () => {
      held[0]();
      await new Promise((turn) => setImmediate(turn));
    });
    await Promise.all(puts.mock.results.map((call) => call.value));
    puts.mockRestore();
    expect((await DB.get('timetables', id))?.updatedAt).toBe('2026-12-01T10:00:05.000Z');
    expect(result.current.timetable?.updatedAt).toBe('2026-12-01T10:00:05.000Z');
    online.value = false;
    section.id = 'section-a';
  });
});
