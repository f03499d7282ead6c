// Scheme-of-work weeks kept on this computer, through the real SQL bridge and the sync engine with the
// server stood in for: an edited week keeps its edit against a pulled newer version, two offline saves
// make one queued change from the first version, and a refused change shows on the week's card until
// it is discarded.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { Kind, type DocumentNode, type OperationDefinitionNode } from 'graphql';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { teacherSyncConfigs } from '@/core/sync/configs/syncConfigs';
import { TEACHER_SYNC_DOCUMENTS } from '@/core/sync/documents/teacherSyncDocuments';
import { SyncEngine } from '@/core/sync/engine/SyncEngine';
import type { SyncClient } from '@/core/sync/engine/ports';
import { SCHEME_WEEK_STORE, displayWeek, localWeekRecord } from './schemeOfWork';
import { discardFailedWeekChanges, readWeekQueueStatus } from './schemeWeekQueue';

installNodeDocument();
const { cleanup, fireEvent, render, screen } = await nodeTestingLibrary();
const { SchemeWeekCard } = await import('../components/SchemeWeekCard');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB, 'teacher'));
afterAll(() => DB.close());

const SCHEME = randomServerId();
const rootField = (document: DocumentNode) =>
  (document.definitions.find((d) => d.kind === Kind.OPERATION_DEFINITION) as OperationDefinitionNode).selectionSet
    .selections[0] as { name: { value: string } };

/** The school server as the engine sees it: the weeks it pulls, and what it answers each push. */
function standInServer() {
  const server = {
    pulled: [] as Array<Record<string, unknown>>,
    refuse: false,
    pushes: [] as Array<Array<{ id: string; baseVersion: number | null; data: Record<string, unknown> }>>,
  };
  const client: SyncClient = {
    query: async ({ query }) =>
      ({
        data: {
          [rootField(query).name.value]: {
            items: server.pulled,
            hasMore: false,
            cursor: null,
            lastSync: new Date().toISOString(),
          },
        },
      }) as never,
    mutate: async ({ mutation, variables }) => {
      const changes = (variables as { input: { changes: Array<Record<string, unknown>> } }).input.changes;
      server.pushes.push(changes as never);
      const ids = changes.map((c) => String(c.id));
      return {
        data: {
          [rootField(mutation).name.value]: server.refuse
            ? {
                success: false,
                syncedIds: [],
                idMappings: [],
                conflicts: ids.map((id) => ({
                  id,
                  kind: 'REJECTED',
                  reason: 'Only the server sets status of this record.',
                  serverVersion: null,
                  clientVersion: null,
                })),
              }
            : { success: true, syncedIds: ids, idMappings: [], conflicts: [] },
        },
      } as never;
    },
  };
  const engine = new SyncEngine({
    apolloClient: client,
    db: DB,
    configs: teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS),
    auth: { id: 'teacher-1', type: 'teacher' },
    storage: null,
  });
  engine.setOnline(true);
  return { server, engine };
}

const serverWeek = (id: string, version: number, objective: string) => ({
  id,
  schoolId: 'school-1',
  schemeOfWorkId: SCHEME,
  weekNumber: 2,
  topics: [],
  objective,
  resources: [],
  status: 'DRAFT',
  syncStatus: 'SYNCED',
  version,
  updatedAt: new Date().toISOString(),
});

async function storedWeek(version = 1) {
  const id = randomServerId();
  await DB.put(SCHEME_WEEK_STORE, serverWeek(id, version, 'From the server'), false);
  return id;
}

const quiet = () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
};

describe('scheme-of-work weeks on this computer', () => {
  it('keeps a week edited here against a pulled newer version, sends two saves as one change from the first version, and stores no week without its scheme', async () => {
    quiet();
    const id = await storedWeek();
    await DB.put(SCHEME_WEEK_STORE, localWeekRecord({ id, baseVersion: 1, objective: 'First edit' }), true);
    await DB.put(SCHEME_WEEK_STORE, localWeekRecord({ id, baseVersion: 1, activities: 'Second edit' }), true);
    const queued = (await DB.queue.getPendingChanges(SCHEME_WEEK_STORE)).filter((c) => c.recordId === id);
    expect(queued).toHaveLength(1);
    expect(queued[0]).toMatchObject({
      baseVersion: 1,
      payload: expect.objectContaining({ objective: 'First edit', activities: 'Second edit' }),
    });

    // The push is refused, so the edit stays here unsent while the pull brings version 5.
    const { server, engine } = standInServer();
    server.refuse = true;
    const { schemeOfWorkId: _none, ...schemeless } = serverWeek(randomServerId(), 1, 'Belongs to no scheme');
    server.pulled = [serverWeek(id, 5, 'Newer on the server'), schemeless];
    await engine.syncOne(SCHEME_WEEK_STORE);
    expect(await DB.get(SCHEME_WEEK_STORE, schemeless.id)).toBeNull();
    expect(server.pushes.at(-1)).toEqual([
      expect.objectContaining({ id, baseVersion: 1, data: expect.objectContaining({ objective: 'First edit' }) }),
    ]);
    expect(await DB.get(SCHEME_WEEK_STORE, id)).toMatchObject({ objective: 'First edit', version: 1 });
  });

  it('shows a refused change on the week’s card until it is discarded', async () => {
    quiet();
    const id = await storedWeek();
    await DB.put(SCHEME_WEEK_STORE, localWeekRecord({ id, baseVersion: 1, status: 'COMPLETE' }), true);
    const { server, engine } = standInServer();
    server.refuse = true;
    await engine.syncOne(SCHEME_WEEK_STORE);

    const status = (await readWeekQueueStatus()).weekEditStatus[id];
    expect(status).toMatchObject({ failed: 1 });
    const discard = vi.fn((weekId: string) => expect(weekId).toBe(id));
    const week = displayWeek((await DB.get(SCHEME_WEEK_STORE, id))!);
    const card = (edit: typeof status | undefined) => (
      <SchemeWeekCard
        week={week}
        editable
        flagged={false}
        onOpen={() => undefined}
        editStatus={edit}
        onDiscardFailedEdits={discard}
      />
    );
    const view = render(card(status));
    await screen.findByText("Couldn't sync (1)");
    fireEvent.click(screen.getByRole('button', { name: 'Discard' }));
    expect(discard).toHaveBeenCalledTimes(1);

    await discardFailedWeekChanges(status.failedRows);
    const after = await readWeekQueueStatus();
    view.rerender(card(after.weekEditStatus[id]));
    expect(screen.queryByText(/Couldn't sync/)).toBeNull();
    // The week is no longer marked edited here, so the next pull may replace it.
    server.refuse = false;
    server.pulled = [serverWeek(id, 2, 'Pulled again')];
    await engine.syncOne(SCHEME_WEEK_STORE);
    expect(await DB.get(SCHEME_WEEK_STORE, id)).toMatchObject({ objective: 'Pulled again', version: 2 });
    cleanup();
  });
});
