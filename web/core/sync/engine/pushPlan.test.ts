import { describe, expect, it } from 'vitest';
import { coalescePendingChanges, toSyncChange } from './pushPlan';
import { bucketPushResults } from './pushResults';
import { change, serverId } from './testing/fakes';

const TEMP = 'local_1700000000000_ab12';
const SERVER = serverId(7);

describe('coalescePendingChanges', () => {
  describe('with a change held back (waiting for its retry, or taken up earlier in this run)', () => {
    const sentEdit = (recordId: string) => ({
      ...change({ recordId }),
      sentCount: 1,
      status: 'failed' as const,
      held: true,
    });
    it.each([
      {
        name: 'a later edit of a server record waits for it',
        group: () => [sentEdit(SERVER), change({ recordId: SERVER })],
        sends: [],
        folds: [],
      },
      {
        name: 'a later deletion of a server record carries it',
        group: () => [
          sentEdit(SERVER),
          change({ recordId: SERVER }),
          change({ recordId: SERVER, operation: 'delete' }),
        ],
        sends: [2],
        folds: [0, 1],
      },
      {
        name: 'a later deletion of a record sent under its temporary id waits for it',
        group: () => [
          { ...sentEdit(TEMP), operation: 'create' as const },
          change({ recordId: TEMP, operation: 'delete', payload: null }),
        ],
        sends: [],
        folds: [],
      },
      {
        name: 'a held deletion is not sent again',
        group: () => [{ ...change({ recordId: SERVER, operation: 'delete', payload: null }), held: true }],
        sends: [],
        folds: [],
      },
      {
        name: 'another record is sent as usual',
        group: () => [sentEdit(SERVER), change({ recordId: serverId(8) })],
        sends: [1],
        folds: [],
      },
    ])('$name', ({ group, sends, folds }) => {
      const changes = group();
      const plan = coalescePendingChanges(changes);
      expect(plan.send.map((c) => c.changeId)).toEqual(sends.map((i) => changes[i].changeId));
      expect(plan.send.every((c) => !('held' in c))).toBe(true);
      expect(plan.merges.flatMap((m) => m.others)).toEqual(folds.map((i) => changes[i].changeId));
      expect(plan.cancelTemp).toEqual([]);
    });
  });

  it('sends one create carrying both payloads for a temporary record edited before any push', () => {
    const create = change({ recordId: TEMP, operation: 'create', payload: { id: TEMP, name: 'Maths', type: 'core' } });
    const edit = change({ recordId: TEMP, payload: { id: TEMP, name: 'Mathematics' } });
    const plan = coalescePendingChanges([create, edit]);
    expect(plan.send).toHaveLength(1);
    expect(plan.send[0].changeId).toBe(create.changeId);
    expect(plan.send[0].payload).toEqual({ id: TEMP, name: 'Mathematics', type: 'core' });
    expect(plan.merges).toEqual([{ rep: create.changeId, payload: plan.send[0].payload, others: [edit.changeId] }]);
    const wire = toSyncChange(plan.send[0]);
    expect(wire).toMatchObject({
      id: null,
      tempId: TEMP,
      operation: 'create',
      data: { name: 'Mathematics', type: 'core' },
    });
    expect(wire.data).not.toHaveProperty('id');
  });

  it('cancels a temporary record deleted before any push and sends nothing', () => {
    const plan = coalescePendingChanges([
      change({ recordId: TEMP }),
      change({ recordId: TEMP, operation: 'delete', payload: null }),
    ]);
    expect(plan).toEqual({ send: [], merges: [], cancelTemp: [TEMP] });
  });

  it('sends only the delete of a server record edited then deleted, folding the edit into it', () => {
    const edit = change({ recordId: SERVER });
    const remove = change({ recordId: SERVER, operation: 'delete', payload: null });
    const plan = coalescePendingChanges([edit, remove]);
    expect(plan.send.map((c) => c.changeId)).toEqual([remove.changeId]);
    expect(plan.merges).toEqual([{ rep: remove.changeId, others: [edit.changeId] }]);
    expect(toSyncChange(plan.send[0])).toEqual({
      changeId: remove.changeId,
      id: SERVER,
      operation: 'delete',
      baseVersion: null,
    });
  });

  it('resends an earlier-sent change alone, letting newer edits wait', () => {
    const retried = change({ recordId: SERVER, sentCount: 1, status: 'failed', kind: 'TRANSIENT' });
    const newer = change({ recordId: SERVER });
    const plan = coalescePendingChanges([retried, newer]);
    expect(plan.send.map((c) => c.changeId)).toEqual([retried.changeId]);
    expect(plan.merges).toEqual([]);
  });

  it('keeps the groups in the order of their first change', () => {
    const a1 = change({ recordId: serverId(1) });
    const b1 = change({ recordId: serverId(2) });
    const a2 = change({ recordId: serverId(1) });
    expect(coalescePendingChanges([a1, b1, a2]).send.map((c) => c.recordId)).toEqual([serverId(1), serverId(2)]);
  });
});

describe('bucketPushResults', () => {
  const sentServer = change({ recordId: SERVER });
  const sentTemp = change({ recordId: TEMP });
  const sent = [sentServer, sentTemp];

  it.each([
    ['a null answer', null, [], [sentServer.changeId, sentTemp.changeId]],
    ['an empty answer', {}, [], [sentServer.changeId, sentTemp.changeId]],
    [
      'success false without ids',
      { success: false, syncedIds: [], conflicts: [], idMappings: [] },
      [],
      [sentServer.changeId, sentTemp.changeId],
    ],
    [
      'success true but no mapping for the temporary record',
      { success: true, syncedIds: [], conflicts: [] },
      [sentServer.changeId],
      [sentTemp.changeId],
    ],
    [
      'synced id and a mapping',
      { success: false, syncedIds: [SERVER], idMappings: [{ tempId: TEMP, realId: serverId(9) }] },
      [sentServer.changeId, sentTemp.changeId],
      [],
    ],
  ])('%s', (_name, answer, clean, unconfirmed) => {
    const buckets = bucketPushResults(sent, answer as never);
    expect(buckets.cleanChangeIds).toEqual(clean);
    expect(buckets.unconfirmedChangeIds).toEqual(unconfirmed);
    expect(buckets.cleanRecordIds).toEqual((clean as string[]).includes(sentServer.changeId) ? [SERVER] : []);
  });

  it.each([
    ['reason without kind', { reason: 'Too long' }, 'REJECTED', 'Too long'],
    ['neither kind nor reason', {}, 'CONFLICT', null],
    ['an unknown kind', { kind: 'WEIRD' }, 'REJECTED', null],
    ['deferred', { kind: 'DEFERRED', reason: 'wait' }, 'DEFERRED', 'wait'],
  ])('a conflict entry with %s', (_name, entry, kind, reason) => {
    const buckets = bucketPushResults([sentTemp], { success: true, conflicts: [{ id: TEMP, ...entry }] });
    expect(buckets.byKind[kind as 'CONFLICT']).toEqual([{ changeId: sentTemp.changeId, recordId: TEMP, reason }]);
    expect(buckets.conflictedChangeIds).toEqual([sentTemp.changeId]);
    expect(buckets.unconfirmedChangeIds).toEqual([]);
  });
});
