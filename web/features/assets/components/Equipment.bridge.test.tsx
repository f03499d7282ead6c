// The equipment list and editor over the real SQL bridge: the list's pages of fifteen, the sentinel
// below them only while more exist; an issue reported offline queues the log and the unit's mark,
// and a log that cannot be written leaves the unit as it was; one sent online that never reaches the
// server is kept like an offline one, log and all. The bridge helpers need Node's module
// URLs, so the document comes from jsdom by hand.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';

const connection = vi.hoisted(() => ({ online: false }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => connection.online }));
vi.mock('@/core/sync/hooks/useSyncFetch', () => ({ useSyncFetch: () => ({ status: 'idle', error: null }) }));

installNodeDocument();
// The list's sentinel: the test says when it scrolls into view.
const observed: Array<(entries: Array<{ isIntersecting: boolean }>) => void> = [];
Object.defineProperty(globalThis, 'IntersectionObserver', {
  configurable: true,
  value: class {
    constructor(callback: (entries: Array<{ isIntersecting: boolean }>) => void) {
      observed.push(callback);
    }
    observe() {}
    unobserve() {}
    disconnect() {}
  },
});
const { act, fireEvent, render, screen, waitFor, within } = await nodeTestingLibrary();
const { MemoryRouter, Route, Routes } = await import('react-router-dom');
const { Provider } = await import('react-redux');
const { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache, Observable } = await import('@apollo/client');
const { createAppStore } = await import('@/core/app/store/store');
const { SyncEventsContext } = await import('@/core/data/syncEvents');
const { EquipmentManager } = await import('./EquipmentManager');
const { AdminEditEquipment } = await import('./AdminEditEquipment');
const { AdminNewEquipment } = await import('./AdminNewEquipment');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

const events = { on: () => () => undefined };
const client = new ApolloClient({ cache: new InMemoryCache() });
const hexId = (n: number) => n.toString(16).padStart(24, '0');
// Online by the flag, but the connection has dropped: every request finds no server.
const unreachable = new ApolloClient({
  cache: new InMemoryCache(),
  link: new ApolloLink(() => new Observable((observer) => observer.error(new TypeError('Failed to fetch')))),
});

function renderAt(path: string, apollo = client) {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  return render(
    <Provider store={store}>
      <ApolloProvider client={apollo}>
        <SyncEventsContext.Provider value={events as never}>
          <MemoryRouter initialEntries={[path]}>
            <Routes>
              <Route path="/admin/assets/equipment" element={<EquipmentManager />} />
              <Route path="/admin/assets/equipment/new" element={<AdminNewEquipment />} />
              <Route path="/admin/assets/equipment/edit/:id" element={<AdminEditEquipment />} />
            </Routes>
          </MemoryRouter>
        </SyncEventsContext.Provider>
      </ApolloProvider>
    </Provider>,
  );
}

const cards = () => screen.queryAllByRole('listitem');
const queued = async (store: string) => (await DB.getPendingChanges(store)).map((change) => change.recordId);
const queuedRecords = async (store: string) => Promise.all((await queued(store)).map((id) => DB.get(store, id)));
const hasSentinel = () => Boolean(document.querySelector('[data-testid="more-equipment"]'));

describe('the equipment list', () => {
  it.each([
    [15, false],
    [16, true],
  ])('with %i items shows fifteen; a sentinel below them: %s', async (total, sentinel) => {
    for (let n = 1; n <= total; n += 1) {
      const at = new Date(Date.UTC(2026, 0, n)).toISOString();
      await DB.put('equipment', { id: hexId(n), name: `Item ${n}`, quantity: n, updatedAt: at }, false);
    }
    observed.length = 0;
    const view = renderAt('/admin/assets/equipment');
    await waitFor(() => expect(cards()).toHaveLength(15));
    expect(hasSentinel()).toBe(sentinel);
    if (sentinel) {
      // The sentinel's observer is made in an effect after the cards show: on a busy machine, later.
      await waitFor(() => expect(observed.length).toBeGreaterThan(0));
      await act(async () => observed.at(-1)!([{ isIntersecting: true }]));
      await waitFor(() => expect(cards()).toHaveLength(16));
      // The oldest comes last, and nothing is left to load.
      expect(within(cards()[15]).getByText('Item 1')).toBeTruthy();
      expect(hasSentinel()).toBe(false);
    }
    view.unmount();
  });
});

describe('the quick-create dialog', () => {
  it('says in the dialog why the item was not written, and keeps what was typed', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const put = vi.spyOn(DB, 'put').mockRejectedValue(new Error('disk is full'));
    const view = renderAt('/admin/assets/equipment');
    fireEvent.click(await screen.findByRole('button', { name: '+ New Equipment' }));
    const dialog = screen.getByRole('dialog', { name: 'New Equipment' });
    fireEvent.change(within(dialog).getByLabelText('Equipment Name *'), { target: { value: 'Tripod' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Equipment' }));
    const notice = await within(dialog).findByRole('alert');
    expect(notice.textContent).toBe('Failed to create equipment: disk is full');
    expect((within(dialog).getByLabelText('Equipment Name *') as HTMLInputElement).value).toBe('Tripod');
    expect(within(dialog).getByRole('button', { name: 'Create Equipment' })).toBeTruthy();
    put.mockRestore();
    log.mockRestore();
    view.unmount();
  });
});

describe('an issue reported offline in the editor', () => {
  const item = hexId(100);
  const unit = hexId(101);
  const secondUnit = hexId(102);

  beforeAll(async () => {
    await DB.put('equipment', { id: item, name: 'Projector', isGrouped: 1, quantity: 2 }, false);
    await DB.put(
      'equipment_units',
      { id: unit, parent: item, label: 'Projector A', status: 'AVAILABLE', isAvailable: 1 },
      false,
    );
    await DB.put(
      'equipment_units',
      { id: secondUnit, parent: item, label: 'Projector B', status: 'AVAILABLE', isAvailable: 1 },
      false,
    );
  });

  async function report(issue: string, label = 'Projector A', apollo = client) {
    const view = renderAt(`/admin/assets/equipment/edit/${item}`, apollo);
    const card = await screen.findByRole('listitem', { name: label });
    fireEvent.click(within(card).getByRole('button', { name: 'Report maintenance issue' }));
    fireEvent.change(within(card).getByPlaceholderText('Describe the issue…'), { target: { value: issue } });
    fireEvent.click(within(card).getByRole('button', { name: 'Log issue' }));
    return { view, card };
  }
  const storedUnit = () => DB.get('equipment_units', unit);

  it('leaves the unit as it was when the log cannot be written, with the form still open', async () => {
    const put = DB.put.bind(DB);
    const spy = vi
      .spyOn(DB, 'put')
      .mockImplementation((store, record, offline) =>
        store === 'maintenance_logs' ? Promise.reject(new Error('disk is full')) : put(store, record, offline),
      );
    const { view, card } = await report('Lens cracked');
    await waitFor(() => expect(spy.mock.calls.some(([store]) => store === 'maintenance_logs')).toBe(true));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(await storedUnit()).toMatchObject({ status: 'AVAILABLE', isAvailable: 1 });
    expect(await queued('equipment_units')).not.toContain(unit);
    expect(within(card).getByRole('button', { name: 'Log issue' })).toBeTruthy();
    spy.mockRestore();
    view.unmount();
  });

  it('queues two changes: the new log and the unit under maintenance', async () => {
    const { view, card } = await report('Remote control missing');
    await waitFor(() => expect(within(card).queryByRole('button', { name: 'Log issue' })).toBeNull());
    expect(await storedUnit()).toMatchObject({ status: 'UNDER_MAINTENANCE', isAvailable: 0 });
    expect(await queued('equipment_units')).toEqual([unit]);
    const [logId] = await queued('maintenance_logs');
    expect(await DB.get('maintenance_logs', logId)).toMatchObject({
      issue: 'Remote control missing',
      status: 'PENDING',
      itemId: unit,
      itemType: 'EquipmentUnit',
    });
    view.unmount();
  });

  it('keeps the log beside the mark when an online report never reaches the server', async () => {
    connection.online = true;
    try {
      const { view, card } = await report('Fan is noisy', 'Projector B', unreachable);
      await waitFor(() => expect(within(card).queryByRole('button', { name: 'Log issue' })).toBeNull());
      expect(await DB.get('equipment_units', secondUnit)).toMatchObject({ status: 'UNDER_MAINTENANCE' });
      expect(await queued('equipment_units')).toContain(secondUnit);
      expect(await queuedRecords('maintenance_logs')).toContainEqual(
        expect.objectContaining({ issue: 'Fan is noisy', itemId: secondUnit }),
      );
      view.unmount();
    } finally {
      connection.online = false;
    }
  });
});

describe('new equipment whose online save never reaches the server', () => {
  it('keeps its initial units here beside it, for the same push', async () => {
    connection.online = true;
    try {
      const view = renderAt('/admin/assets/equipment/new', unreachable);
      fireEvent.change(await screen.findByLabelText('Name *'), { target: { value: 'Microscope' } });
      fireEvent.click(screen.getByRole('button', { name: 'Add a unit' }));
      fireEvent.change(screen.getByLabelText('Unit 1 label'), { target: { value: 'Scope 1' } });
      fireEvent.click(screen.getByRole('button', { name: 'Create equipment' }));
      // The page moves on to the item once its units are dealt with.
      await waitFor(() => expect(screen.queryByText('Add new equipment')).toBeNull());
      const item = (await queuedRecords('equipment')).find((record) => record?.name === 'Microscope');
      expect(item).toBeTruthy();
      expect(await queuedRecords('equipment_units')).toContainEqual(
        expect.objectContaining({ label: 'Scope 1', parentId: item!.id }),
      );
      view.unmount();
    } finally {
      connection.online = false;
    }
  });
});
