// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SyncEngine } from '@/core/sync/engine/SyncEngine';
import type { SyncRunResult } from '@/core/sync/engine/syncEvents';
import { FakeClient, FakeDatabase } from '@/core/sync/engine/testing/fakes';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import type { SyncConfig } from '@/core/sync/wire';
import { OfflineImageUploads } from './useOfflineImageUploads';

const pass = vi.hoisted(() => vi.fn(async () => ({ uploaded: 0, recordsUpdated: 0, removed: 0, failed: 0 })));
vi.mock('./offlineImageUploads', async (original) => ({ ...(await original<object>()), uploadOfflineImages: pass }));
vi.mock('@/core/data/DB', () => ({ DB: { background: { getAll: vi.fn(), put: vi.fn() } } }));

afterEach(() => {
  cleanup();
  pass.mockClear();
});

function mounted() {
  const configs = [{ storeName: 'school' }, { storeName: 'students' }] as SyncConfig[];
  const engine = new SyncEngine({ apolloClient: new FakeClient(), db: new FakeDatabase(), configs, storage: null });
  render(
    <SyncEngineContext.Provider value={engine}>
      <OfflineImageUploads />
    </SyncEngineContext.Provider>,
  );
  return engine;
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the offline picture pass', () => {
  it("runs after a full sync that reached the server, searching the school record under the engine's own name", async () => {
    const engine = mounted();
    engine.emit('syncComplete', { succeeded: ['school'], failed: ['students'], offline: false });
    await settled();
    expect(pass).toHaveBeenCalledTimes(1);
    const [{ stores }] = pass.mock.calls[0] as unknown as [{ stores: string[] }];
    expect(stores).toContain('school');
    expect(stores).not.toContain('schools');
  });

  it.each<[string, SyncRunResult]>([
    ['cut short by going offline', { succeeded: [], failed: [], offline: true }],
    ['stopped at the lock', { succeeded: [], failed: [], offline: false, locked: true }],
    ['refused for an expired token', { succeeded: [], failed: [], offline: false, authExpired: true }],
  ])('waits after a run %s', async (_, result) => {
    const engine = mounted();
    engine.emit('syncComplete', result);
    await settled();
    expect(pass).not.toHaveBeenCalled();
  });
});
