/**
 * A pull that fills the disk under the shell: the host runs in its own mount
 * namespace with a small tmpfs as its data folder. The store's sync must fail
 * with the plain disk-full words, and the database must stay whole with what
 * was saved before. Needs root (or user namespaces) to mount; skipped otherwise.
 */
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, expect, it, vi } from 'vitest';
import { LocalDatabase } from '@/core/data/DB';
import { DISK_FULL_MESSAGE } from '@/core/data/storageFailure';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { startLoopbackHost, type LoopbackHost } from '@/testing/loopbackHost';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { SyncEngine } from './SyncEngine';
import { FakeClient } from './testing/fakes';
import { rawConnection } from '@/core/data/testing/rawConnection';

const DISK_SIZE = '16m';
// The host's data folder becomes a tmpfs of its own before the host starts.
const MOUNT_THEN_RUN = `mount -t tmpfs -o size=${DISK_SIZE},mode=0700 tmpfs "$0" && exec "$@"`;

function mountNamespacesAllowed(): boolean {
  const probe = mkdtempSync(join(tmpdir(), 'qen-tmpfs-probe-'));
  try {
    return spawnSync('unshare', ['-m', 'sh', '-c', 'mount -t tmpfs -o size=1m tmpfs "$0"', probe]).status === 0;
  } finally {
    rmSync(probe, { recursive: true, force: true });
  }
}

const allowed = mountNamespacesAllowed();
if (!allowed)
  console.warn(
    '[diskFull] skipped: this machine does not allow a mount namespace with a tmpfs (unshare -m, mount -t tmpfs)',
  );

const dataHome = mkdtempSync(join(tmpdir(), 'qen-disk-full-'));
let host: LoopbackHost | null = null;
afterAll(async () => {
  await host?.stop();
  rmSync(dataHome, { recursive: true, force: true });
});

/** Endless pages of subjects with long names, as a big school's first pull would be. */
function endlessSubjects(variables: Record<string, unknown>) {
  const page = Number((variables.input as { cursor: string | null }).cursor ?? 0);
  const items = Array.from({ length: 50 }, (_, i) => ({
    id: randomServerId(),
    name: `Subject ${page}-${i} ${'x'.repeat(4_000)}`,
    type: 'core',
    updatedAt: '2026-01-01T00:00:00.000Z',
  }));
  return { hasMore: true, cursor: String(page + 1), lastSync: 'END', items };
}

it.skipIf(!allowed)(
  'a pull that fills the disk fails with the plain disk-full words and leaves the database whole',
  async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(console, 'info').mockImplementation(() => {});
    host = await startLoopbackHost({ dataHome, launcher: ['unshare', '-m', 'sh', '-c', MOUNT_THEN_RUN, dataHome] });
    const db = new LocalDatabase({ isOffline: () => false });
    await db.init({ dbName: `mirevald-admin-${randomServerId()}` });
    const engine = new SyncEngine({
      apolloClient: new FakeClient({ getSubjectChanges: endlessSubjects }),
      db,
      configs: adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS).filter((c) => c.storeName === 'subjects'),
      auth: { id: randomServerId(), type: 'admin' },
      storage: null,
    });
    engine.setOnline(true);
    const errors: unknown[] = [];
    engine.on('syncError', ({ error }) => errors.push(error));

    expect(await engine.syncOne('subjects')).toBe(false);
    expect(engine.lastFailure()).toBe(DISK_FULL_MESSAGE);
    expect(errors).toEqual([expect.objectContaining({ code: 'DISK_FULL', message: DISK_FULL_MESSAGE })]);

    const handle = rawConnection(db);
    expect(await handle.select('PRAGMA quick_check')).toEqual([{ quick_check: 'ok' }]);
    // What was saved before the disk filled is still there and readable.
    expect((await db.getAll('subjects')).length).toBeGreaterThan(0);
  },
);
