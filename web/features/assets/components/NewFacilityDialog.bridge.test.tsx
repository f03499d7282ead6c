// The quick-create dialog over the real SQL bridge: online or not, the new facility is written into the
// local store as a queued change, its card marked "Pending sync" until the push has taken it; a name
// another facility has is refused in the dialog, which keeps what was typed, and nothing is written. The bridge helpers need
// Node's module URLs, so the document comes from jsdom by hand.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import type { SyncSuccessEvent } from '@/core/data/syncEvents';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));

installNodeDocument();
const { fireEvent, render, screen, waitFor, within } = await nodeTestingLibrary();
const { MemoryRouter } = await import('react-router-dom');
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { SyncEventsContext } = await import('@/core/data/syncEvents');
const { FacilitiesManager } = await import('./FacilitiesManager');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

const listeners = new Set<(event: SyncSuccessEvent) => void>();
const events = {
  on: (_: 'syncSuccess', handler: (event: SyncSuccessEvent) => void) => {
    listeners.add(handler);
    return () => listeners.delete(handler);
  },
};

function renderList() {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  return render(
    <Provider store={store}>
      <SyncEventsContext.Provider value={events}>
        <MemoryRouter>
          <FacilitiesManager />
        </MemoryRouter>
      </SyncEventsContext.Provider>
    </Provider>,
  );
}

async function createThroughDialog(name: string) {
  fireEvent.click(await screen.findByRole('button', { name: '+ New Facility' }));
  const dialog = screen.getByRole('dialog', { name: 'New Facility' });
  fireEvent.change(within(dialog).getByLabelText('Facility Name *'), { target: { value: name } });
  fireEvent.change(within(dialog).getByLabelText('Capacity'), { target: { value: '24' } });
  fireEvent.click(within(dialog).getByRole('button', { name: 'Create Facility' }));
}

describe('the quick-create dialog', () => {
  it('queues the facility while online, and the card is pending until the push', async () => {
    const view = renderList();
    await createThroughDialog('Robotics Lab');
    const card = await screen.findByRole('button', { name: /Robotics Lab/ });
    expect(within(card).getByText('Pending sync')).toBeTruthy();
    expect(within(card).getByText('Available')).toBeTruthy();
    const [stored] = await DB.getByField('facilities', 'name', 'Robotics Lab');
    expect(stored).toMatchObject({ status: 'OPERATIONAL', capacity: 24, isAvailable: 1 });
    const queued = (await DB.getPendingChanges('facilities')).filter((c) => c.recordId === stored.id);
    expect(queued).toHaveLength(1);

    // What the push leaves: the row clean, and the engine telling the list.
    await DB.clearDirty('facilities', [String(stored.id)]);
    listeners.forEach((listener) => listener({ store: 'facilities', pushed: 1 }));
    await waitFor(() => expect(within(card).queryByText('Pending sync')).toBeNull());
    view.unmount();
  });

  it('refuses a name another facility has in the dialog, which keeps what was typed, and writes nothing', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const view = renderList();
    await screen.findByRole('button', { name: /Robotics Lab/ });
    await createThroughDialog('Robotics Lab');
    const dialog = screen.getByRole('dialog', { name: 'New Facility' });
    const notice = await within(dialog).findByRole('alert');
    expect(notice.textContent).toBe('Failed to create facility: A facility named "Robotics Lab" already exists.');
    expect((within(dialog).getByLabelText('Facility Name *') as HTMLInputElement).value).toBe('Robotics Lab');
    expect((within(dialog).getByLabelText('Capacity') as HTMLInputElement).value).toBe('24');
    expect(log.mock.calls[0][0]).toBe('[FacilitiesManager] create failed:');
    expect(await DB.getByField('facilities', 'name', 'Robotics Lab')).toHaveLength(1);
    log.mockRestore();
    view.unmount();
  });
});
