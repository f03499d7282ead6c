// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChangeRecord } from '@/core/data/changeLog';
import { SyncEventEmitter } from '@/core/sync/engine/syncEvents';
import { change as queuedChange } from '@/core/sync/engine/testing/fakes';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import { createAppStore } from '@/core/app/store/store';

const db = vi.hoisted(() => ({
  getSyncQueue: vi.fn(),
  getSyncQueueCounts: vi.fn(),
  getMeta: vi.fn(),
  getMetaPrefix: vi.fn(),
  countLocal: vi.fn(),
  get: vi.fn(async () => null),
  onQueueChange: vi.fn(() => () => {}),
  requeueChange: vi.fn(),
  requeueAsNewRecord: vi.fn(),
  discardFailedChange: vi.fn(),
  setMeta: vi.fn(),
}));
const online = vi.hoisted(() => ({ value: true }));
vi.mock('@/core/data/DB', () => ({ DB: db }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

const { SyncCentre } = await import('./SyncCentre');
const { rowBadge } = await import('./SyncQueueRow');
const { changeName, changeTitle, fieldLabel, formatFieldValue } = await import('./changeText');

const SERVER_ID = 'c'.repeat(24);

function change(overrides: Partial<ChangeRecord> = {}): ChangeRecord {
  return queuedChange({
    changeId: 'ch1',
    storeName: 'students',
    recordId: SERVER_ID,
    payload: { id: SERVER_ID, firstName: 'Ada', lastName: 'Lovelace', phone: '111', address: 'Old Road', version: 2 },
    baseVersion: 2,
    createdAt: new Date(Date.now() - 60_000).toISOString(),
    ...overrides,
  });
}

const conflict = (payload: Record<string, unknown>, serverCopy: Record<string, unknown>) =>
  change({ status: 'failed', kind: 'CONFLICT', lastError: 'Changed on the server', payload, serverCopy });

class FakeEngine extends SyncEventEmitter {
  storeNames = ['students', 'teachers'];
  isOnline = () => online.value;
  isSyncing = () => false;
  isAuthExpired = () => false;
  lastFailure = (): string | null => null;
  syncOne = vi.fn(async () => true);
  syncAll = vi.fn(async () => ({ succeeded: ['students'], failed: [] as string[], offline: false }));
}

function queues({
  attention = [],
  waiting = [],
  sent = [],
}: Partial<Record<'attention' | 'waiting' | 'sent', ChangeRecord[]>>) {
  db.getSyncQueue.mockImplementation(async (list: string) => ({ attention, waiting, sent })[list] ?? []);
  db.getSyncQueueCounts.mockResolvedValue({
    attention: attention.length,
    waiting: waiting.length,
    oldestWaiting: waiting[0]?.createdAt ?? null,
  });
}

function renderCentre(engine: FakeEngine | null = new FakeEngine()) {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  render(
    <Provider store={store}>
      <MemoryRouter>
        <SyncEngineContext.Provider value={engine as unknown as SyncEngine}>
          <SyncCentre />
        </SyncEngineContext.Provider>
      </MemoryRouter>
    </Provider>,
  );
  return { engine, toast: () => store.getState().notification };
}

beforeEach(() => {
  vi.clearAllMocks();
  online.value = true;
  db.getMeta.mockResolvedValue(null);
  db.getMetaPrefix.mockResolvedValue({ students: new Date().toISOString() });
  db.countLocal.mockImplementation(async (store: string) => (store === 'students' ? 1200 : null));
  db.requeueChange.mockResolvedValue(undefined);
  db.requeueAsNewRecord.mockResolvedValue('local_x');
  db.discardFailedChange.mockResolvedValue(undefined);
  db.setMeta.mockResolvedValue(undefined);
});
afterEach(cleanup);

async function openFirstRow() {
  const panel = await screen.findByRole('tabpanel');
  fireEvent.click(await within(panel).findByRole('button'));
  return screen.findByRole('dialog');
}

describe('page', () => {
  it('opens on "On this computer" when nothing needs the user; an uncountable store shows "—" and is left out of the total', async () => {
    queues({});
    renderCentre();
    expect(await screen.findByRole('tab', { name: 'On this computer', selected: true })).toBeTruthy();
    expect(screen.getByText(/^1,200 records kept here/)).toBeTruthy();
    const teachersRow = screen.getByTitle('teachers').closest('tr')!;
    expect(within(teachersRow).getByText('—')).toBeTruthy();
  });

  it('opens on "Needs you" with the count and a reason line', async () => {
    queues({
      attention: [conflict({ firstName: 'Ada' }, { firstName: 'Ann' })],
      waiting: [change({ changeId: 'w1' })],
    });
    renderCentre();
    const tab = await screen.findByRole('tab', { name: /Needs you/, selected: true });
    expect(tab.textContent).toBe('Needs you1');
    expect(await screen.findByText('Changed elsewhere')).toBeTruthy();
    expect(screen.getByText('Edited: Ada')).toBeTruthy();
  });

  it('tells non-teaching staff that nothing is kept here', async () => {
    const engine = new FakeEngine();
    engine.storeNames = [];
    online.value = false;
    renderCentre(engine);
    expect(
      screen.getByText(
        /nothing is kept on this computer, so there is nothing waiting to be sent\. You are offline right now\.$/,
      ),
    ).toBeTruthy();
    expect(screen.queryByRole('tablist')).toBeNull();
  });

  it('"Sync now" puts failed waiting changes back and warns about failed stores', async () => {
    const failing = change({ changeId: 'f1', status: 'failed', kind: 'TRANSIENT', retryCount: 1 });
    queues({ waiting: [failing, change({ changeId: 'p1' })] });
    const engine = new FakeEngine();
    engine.syncAll.mockResolvedValue({ succeeded: [], failed: ['students'], offline: false });
    const { toast } = renderCentre(engine);
    await screen.findByRole('tab', { name: /Waiting to send/, selected: true });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sync now' })));
    expect(db.requeueChange).toHaveBeenCalledTimes(1);
    expect(db.requeueChange).toHaveBeenCalledWith('f1');
    expect(toast()).toMatchObject({
      result: 'warning',
      message: 'Synced, except Students. Those are tried again automatically.',
    });
  });

  it('disables "Sync now" offline', async () => {
    online.value = false;
    queues({});
    renderCentre();
    expect((await screen.findByRole('button', { name: 'Sync now' })).hasAttribute('disabled')).toBe(true);
  });
});

describe('conflict dialog', () => {
  it('says a payload that now matches the server copy is safe to send, and offers "Keep mine"', async () => {
    queues({
      attention: [conflict({ id: SERVER_ID, phone: '1', version: 3 }, { id: SERVER_ID, phone: '1', version: 4 })],
    });
    renderCentre();
    const dialog = await openFirstRow();
    expect(
      within(dialog).getByText("Your change and the server's copy now match. Sending it again is safe."),
    ).toBeTruthy();
    expect(within(dialog).getByRole('button', { name: 'Keep mine' })).toBeTruthy();
  });

  it('"Keep my choices" sends the merged payload on the server copy\'s version', async () => {
    const serverCopy = {
      id: SERVER_ID,
      firstName: 'Ann',
      phone: '222',
      address: 'New Road',
      version: 5,
      updatedAt: '2026-03-01T10:00:00.000Z',
    };
    queues({
      attention: [
        conflict({ id: SERVER_ID, firstName: 'Ada', phone: '111', address: 'Old Road', version: 4 }, serverCopy),
      ],
    });
    const { engine, toast } = renderCentre();
    const dialog = await openFirstRow();
    fireEvent.click(
      within(within(dialog).getByRole('group', { name: 'Keep for Phone' })).getByRole('button', { name: "Server's" }),
    );
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Keep my choices' })));
    expect(db.requeueChange).toHaveBeenCalledWith('ch1', {
      payload: { id: SERVER_ID, firstName: 'Ada', phone: '222', address: 'Old Road', version: 4 },
      baseVersion: 5,
      baseUpdatedAt: '2026-03-01T10:00:00.000Z',
    });
    expect(engine!.syncOne).toHaveBeenCalledWith('students');
    expect(toast()).toMatchObject({ result: 'success', message: 'Sent again.' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('with every field set to the server\'s, only "Keep the server\'s version" remains and discards after confirmation', async () => {
    queues({ attention: [conflict({ id: SERVER_ID, phone: '111' }, { id: SERVER_ID, phone: '222' })] });
    const { toast } = renderCentre();
    const dialog = await openFirstRow();
    fireEvent.click(within(dialog).getByRole('button', { name: "Server's" }));
    expect(within(dialog).queryByRole('button', { name: /Keep mine|Keep my choices/ })).toBeNull();
    expect(within(dialog).getAllByRole('button', { name: "Keep the server's version" })).toHaveLength(1);
    fireEvent.click(within(dialog).getByRole('button', { name: "Keep the server's version" }));
    const confirm = await screen.findByRole('alertdialog');
    await act(async () => fireEvent.click(within(confirm).getByRole('button', { name: 'Discard change' })));
    await waitFor(() => expect(toast().message).toBe("Change discarded. The server's version is kept."));
    expect(db.discardFailedChange).toHaveBeenCalledWith('ch1');
    expect(db.setMeta).toHaveBeenCalledWith('lastSync_students', null);
  });
});

describe('other dialog states', () => {
  it('restores a change to a record deleted elsewhere as a new record', async () => {
    queues({ attention: [change({ status: 'failed', kind: 'DELETED', lastError: 'gone' })] });
    const { toast } = renderCentre();
    const dialog = await openFirstRow();
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Restore as a new record' })));
    expect(db.requeueAsNewRecord).toHaveBeenCalledWith('ch1');
    expect(toast().message).toBe('Restored as a new record.');
  });

  it('retries a change that keeps failing', async () => {
    queues({ attention: [change({ status: 'failed', kind: 'TRANSIENT', retryCount: 6, lastError: 'timeout' })] });
    const { toast } = renderCentre();
    const dialog = await openFirstRow();
    expect(within(dialog).getByText('This change keeps failing to send: timeout')).toBeTruthy();
    expect(within(dialog).getByText(/· tried 6×$/)).toBeTruthy();
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Retry now' })));
    expect(db.requeueChange).toHaveBeenCalledWith('ch1');
    expect(toast().message).toBe('Trying again now.');
  });

  it('keeps the dialog open with the error when an action fails', async () => {
    queues({ attention: [change({ status: 'failed', kind: 'REJECTED', lastError: 'Invalid phone' })] });
    db.requeueChange.mockRejectedValue(new Error('database is locked'));
    renderCentre();
    const dialog = await openFirstRow();
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Try again' })));
    expect(within(dialog).getByText('database is locked')).toBeTruthy();
  });
});

describe('dialog and keyboard', () => {
  it('takes focus as it opens, keeps Tab inside, and Escape closes it back onto its row', async () => {
    queues({ attention: [change({ status: 'failed', kind: 'REJECTED', lastError: 'Invalid phone' })] });
    renderCentre();
    const panel = await screen.findByRole('tabpanel');
    const row = await within(panel).findByRole('button');
    row.focus();
    fireEvent.click(row);
    const dialog = await screen.findByRole('dialog');
    expect(document.activeElement).toBe(dialog);
    const buttons = within(dialog).getAllByRole('button');
    fireEvent.keyDown(dialog, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(buttons.at(-1));

    fireEvent.keyDown(buttons.at(-1)!, { key: 'Tab' });
    expect(document.activeElement).toBe(buttons[0]);

    fireEvent.keyDown(buttons[0], { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(row);
  });
});

describe('texts', () => {
  it('describes a failed waiting change with its tries and next attempt', () => {
    const now = Date.now();
    const failed = change({
      status: 'failed',
      kind: 'TRANSIENT',
      retryCount: 2,
      nextAttemptAt: new Date(now + 20 * 60_000).toISOString(),
    });
    expect(rowBadge(failed, 'waiting', now).text).toBe("Didn't go through (tried 2×). Trying again in 20 min.");
    expect(rowBadge({ ...failed, nextAttemptAt: new Date(now + 10_000).toISOString() }, 'waiting', now).text).toBe(
      "Didn't go through (tried 2×). Trying again on the next sync.",
    );
  });

  it.each([
    ['classSectionId', 'Class section'],
    ['studentIds', 'Students'],
    ['first_name', 'First name'],
  ])('fieldLabel(%s) → %s', (name, label) => expect(fieldLabel(name)).toBe(label));

  it.each([
    [null, '—'],
    [true, 'Yes'],
    [{ id: 'abcdef123456', model: 'Student' }, '123456'],
    ['<b>Bold</b>', 'Bold'],
    ['x'.repeat(90), `${'x'.repeat(77)}…`],
  ])('formatFieldValue(%o) → %s', (value, text) => expect(formatFieldValue(value)).toBe(text));

  it('titles a change by its name, cut and without tags', () => {
    expect(changeTitle({ payload: { title: `<p>${'A'.repeat(70)}</p>` }, serverCopy: null })).toBe(
      `${'A'.repeat(57)}…`,
    );
    expect(changeTitle({ payload: { subject: { name: 'Maths' } }, serverCopy: null })).toBe('Maths');
    expect(changeTitle({ payload: null, serverCopy: null })).toBeNull();
  });

  it.each([
    [
      'a section edit, by its stored record and fields',
      {
        operation: 'update',
        payload: { id: 's1', address: { city: 'Accra' }, phone: '1' },
        recordLabel: 'Green Hill College',
      },
      'Green Hill College — Address, Phone',
    ],
    [
      'a whole record, by its own name only',
      { operation: 'update', payload: { id: 't1', firstName: 'Ada', lastName: 'Bello', phone: '1' } },
      'Ada Bello',
    ],
    ['a new record, by its own name', { operation: 'create', payload: { id: 'c1', name: 'JHS 1' } }, 'JHS 1'],
    [
      'a section edit of a record not kept here, by its fields',
      { operation: 'update', payload: { id: 's1', motto: 'Onward' }, recordLabel: null },
      'Record — Motto',
    ],
  ] as const)('names %s', (_case, change, name) => {
    expect(changeName({ serverCopy: null, ...change } as never)).toBe(name);
  });
});
