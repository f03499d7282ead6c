// The administrator's incidents over the real SQL bridge: each action saves the whole record dirty,
// on the record as last written, so two quick changes made from the same copy both stay; a closed
// incident takes no change. The bridge helpers need Node's module URLs, so the document comes from
// jsdom by hand.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache } from '@apollo/client';
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => false }));

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { useContinuity, LOCAL_SAVE_SUFFIX } = await import('./useContinuity');
const { normaliseIncident } = await import('../utils/incidentActions');

const bridge = useBridgeDatabase();

beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

function renderContinuity() {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  const client = new ApolloClient({ cache: new InMemoryCache(), link: ApolloLink.empty() });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={client}>
      <Provider store={store}>{children}</Provider>
    </ApolloProvider>
  );
  const { result } = renderHook(() => useContinuity({ local: true }), { wrapper });
  return { result, toast: () => store.getState().notification.message };
}

const stored = async (id: string) => normaliseIncident((await DB.get('continuity_incidents', id)) ?? {});

describe("the administrator's incidents on this computer", () => {
  it('keeps both of two ticks made at once from the same copy, and queues the record for the sync', async () => {
    const { result, toast } = renderContinuity();
    const started = (await act(() => result.current.actions.start({ kinds: ['POWER'], title: 'Generator' })))!;
    expect(toast()).toBe(`Incident started${LOCAL_SAVE_SUFFIX}`);
    const [a, b] = started.checklist;
    await act(() =>
      Promise.all([
        result.current.actions.tick(started, a.key, true),
        result.current.actions.tick(started, b.key, true, 'Fuel half full'),
      ]),
    );
    const saved = await stored(started.id);
    expect(saved.checklist.filter((i) => i.done).map((i) => i.key)).toEqual([a.key, b.key]);
    expect(saved.checklist[1].note).toBe('Fuel half full');
    expect(toast()).toBe(`Ticked${LOCAL_SAVE_SUFFIX}`);
    const row = await DB.get('continuity_incidents', started.id);
    expect(Boolean(row?.isDirty)).toBe(true);
    const queued = (await DB.getSyncQueue('waiting')).filter((c) => c.storeName === 'continuity_incidents');
    expect(queued.map((c) => c.recordId)).toContain(started.id);
    await waitFor(() => expect(result.current.incidents.map((i) => i.id)).toContain(started.id));
  });

  it('refuses a change to a closed incident and leaves it as it was', async () => {
    const { result, toast } = renderContinuity();
    const started = (await act(() => result.current.actions.start({ kinds: ['OTHER'] })))!;
    const closed = (await act(() => result.current.actions.setStatus(started, 'CLOSED', 'Done')))!;
    expect(closed.log.at(-1)?.text).toBe('Admin closed the incident.');
    const noted = await act(() => result.current.actions.addNote(started, 'Too late'));
    expect(noted).toBeNull();
    expect(toast()).toBe('This incident is closed; it takes no more changes.');
    expect((await stored(started.id)).log.map((e) => e.text)).not.toContain('Too late');
  });
});
