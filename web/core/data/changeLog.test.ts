import { afterEach, describe, expect, it, vi } from 'vitest';
import { isLocalId } from './changeLog';
import { retryDelaySeconds, retryTimer } from './retrySchedule';
import type { LocalDatabase } from './DB';
import type { SqlHandle } from './sqlBridge';
import { randomServerId } from './testing/bridgeDatabase';
import { student, useUnlockedDatabase } from './testing/unlockedDatabase';

let db: LocalDatabase;
let raw: SqlHandle;
useUnlockedDatabase((opened) => ({ db, raw } = opened));

afterEach(() => {
  vi.restoreAllMocks();
});

const subject = (overrides: Record<string, unknown> = {}) => ({
  id: randomServerId(),
  name: `S-${randomServerId()}`,
  ...overrides,
});

async function changesOf(recordId: string) {
  return raw.select<Record<string, unknown>>('SELECT * FROM sync_log WHERE record_id = ? ORDER BY created_at', [
    recordId,
  ]);
}

/** A queued change of a new subject; returns its change id and record. */
async function queued(overrides: Record<string, unknown> = {}) {
  const record = subject(overrides);
  await db.put('subjects', record, true);
  const [change] = await changesOf(record.id);
  return { changeId: change.id as string, record };
}

describe('appending', () => {
  it("merges two offline edits into one change with the first edit's base", async () => {
    const record = subject({ updatedAt: '2026-01-01T00:00:00.000Z' });
    await db.put('subjects', record, false);
    await db.put('subjects', { id: record.id, name: 'Renamed' }, true);
    await db.put('subjects', { id: record.id, category: 'SCIENCE' }, true);
    const changes = await changesOf(record.id);
    expect(changes).toHaveLength(1);
    expect(changes[0].base_updated_at).toBe('2026-01-01T00:00:00.000Z');
    expect(JSON.parse(changes[0].payload as string)).toEqual({ id: record.id, name: 'Renamed', category: 'SCIENCE' });
  });

  it('gives an edit after the change was handed to the server a change of its own', async () => {
    const { changeId, record } = await queued();
    await db.markSyncing([changeId]);
    await db.put('subjects', { id: record.id, name: 'Again' }, true);
    expect(await changesOf(record.id)).toHaveLength(2);
  });

  it('queues nothing for a write without a flag while online, and nothing when the row write fails', async () => {
    const record = subject();
    await db.put('subjects', record);
    expect(await changesOf(record.id)).toEqual([]);
    await expect(db.put('subjects', { id: record.id, nowhere: 1 }, true)).rejects.toThrow(/nowhere/);
    expect(await changesOf(record.id)).toEqual([]);
  });

  it('seals payloads and server copies of encrypted stores', async () => {
    const record = student({ firstName: 'Secretia' });
    await db.put('students', record, true);
    const [stored] = await changesOf(record.id);
    expect(String(stored.payload).startsWith('{"$sealed"')).toBe(true);
    expect(String(stored.payload)).not.toContain('Secretia');
    const [pending] = (await db.getPendingChanges('students')).filter((c) => c.recordId === record.id);
    expect(pending.payload).toMatchObject({ firstName: 'Secretia' });
    await db.markFailed(pending.changeId, 'conflict', 'CONFLICT', { serverCopy: { firstName: 'ServerSecret' } });
    const [failed] = await changesOf(record.id);
    expect(String(failed.server_copy)).not.toContain('ServerSecret');
    expect((await db.getSyncChange(pending.changeId))?.serverCopy).toEqual({ firstName: 'ServerSecret' });
  });
});

describe('failures and the retry schedule', () => {
  it.each([1, 2, 3, 4, 5, 6])('failure number %i schedules the next attempt by the table', async (failures) => {
    const { changeId } = await queued();
    await raw.execute('UPDATE sync_log SET retry_count = ? WHERE id = ?', [failures - 1, changeId]);
    const before = Date.now();
    await db.markFailed(changeId, new Error('offline'));
    const change = (await db.getSyncChange(changeId))!;
    const delay = (Date.parse(change.nextAttemptAt!) - before) / 1000;
    expect(delay).toBeGreaterThan(retryDelaySeconds(failures - 1) - 5);
    expect(delay).toBeLessThan(retryDelaySeconds(failures - 1) + 5);
    expect([60, 120, 300, 900, 3600, 3600][failures - 1]).toBe(retryDelaySeconds(failures - 1));
    expect(change).toMatchObject({ status: 'failed', kind: 'TRANSIENT', retryCount: failures, lastError: 'offline' });
    const attention = (await db.getSyncQueue('attention')).some((c) => c.changeId === changeId);
    expect(attention).toBe(failures >= 5);
    const due = async () => (await db.getPendingChanges('subjects', 500)).some((c) => c.changeId === changeId);
    expect(await due()).toBe(false);
    await raw.execute("UPDATE sync_log SET next_attempt_at = '2000-01-01T00:00:00.000Z' WHERE id = ?", [changeId]);
    expect(await due()).toBe(true);
  });

  it.each([
    { clock: 'unchanged', wallMs: 30_000, steadyMs: 30_000, due: false },
    { clock: 'unchanged', wallMs: 61_000, steadyMs: 61_000, due: true },
    { clock: 'set back a day', wallMs: -86_400_000, steadyMs: 1_000, due: true },
    { clock: 'set back 30 s', wallMs: 20_000, steadyMs: 50_000, due: false },
    { clock: 'set back 30 s', wallMs: 31_000, steadyMs: 61_000, due: true },
    { clock: 'set a day ahead', wallMs: 86_400_000, steadyMs: 1_000, due: true },
  ])('a retry with the clock $clock is due $due after $steadyMs ms (wall clock moved $wallMs ms)', async (c) => {
    const { changeId } = await queued();
    let steady = 1_000_000;
    vi.spyOn(retryTimer, 'now').mockImplementation(() => steady);
    const failedAt = Date.now();
    vi.useFakeTimers({ toFake: ['Date'], now: failedAt });
    try {
      await db.markFailed(changeId, new Error('offline'));
      vi.setSystemTime(failedAt + c.wallMs);
      steady += c.steadyMs;
      const due = (await db.getPendingChanges('subjects', 500)).some((x) => x.changeId === changeId);
      expect(due).toBe(c.due);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    { clock: 'unchanged', wallMs: 20_000, steadyMs: 20_000, waitMs: 40_000 },
    { clock: 'set back a day', wallMs: -86_400_000, steadyMs: 20_000, waitMs: 0 },
    { clock: 'set back 30 s', wallMs: -10_000, steadyMs: 20_000, waitMs: 0 },
    { clock: 'set back 10 s', wallMs: 10_000, steadyMs: 20_000, waitMs: 40_000 },
    { clock: 'set a day ahead', wallMs: 86_400_000, steadyMs: 20_000, waitMs: 0 },
  ])('the engine is told to wake for a retry within its wait, with the clock $clock', async (c) => {
    const { changeId } = await queued();
    let steady = 5_000_000;
    vi.spyOn(retryTimer, 'now').mockImplementation(() => steady);
    const failedAt = Date.now();
    vi.useFakeTimers({ toFake: ['Date'], now: failedAt });
    try {
      await raw.execute("UPDATE sync_log SET status = 'synced' WHERE store_name = 'subjects' AND id != ?", [changeId]);
      await db.markFailed(changeId, new Error('offline'));
      vi.setSystemTime(failedAt + c.wallMs);
      steady += c.steadyMs;
      const wait = (await db.nextRetryDelayMs('subjects'))!;
      expect(wait).toBeGreaterThanOrEqual(c.waitMs - 1_000);
      expect(wait).toBeLessThanOrEqual(c.waitMs);
    } finally {
      vi.useRealTimers();
    }
  });

  it('keeps a CONFLICT out of the queue, needing attention at once, and cuts long errors to 500', async () => {
    const { changeId } = await queued();
    await db.markFailed([changeId], 'x'.repeat(600), 'CONFLICT', { serverCopy: { name: 'server' } });
    const change = (await db.getSyncChange(changeId))!;
    expect(change).toMatchObject({ kind: 'CONFLICT', nextAttemptAt: null, serverCopy: { name: 'server' } });
    expect(change.lastError).toHaveLength(500);
    expect((await db.getPendingChanges('subjects', 500)).some((c) => c.changeId === changeId)).toBe(false);
    expect((await db.getSyncQueue('attention')).some((c) => c.changeId === changeId)).toBe(true);
  });

  it('leaves a deferred change pending and due', async () => {
    const { changeId } = await queued();
    await db.markDeferred([changeId]);
    expect(await db.getSyncChange(changeId)).toMatchObject({
      status: 'pending',
      kind: 'DEFERRED',
      lastError: 'Waiting for a related record.',
    });
    expect((await db.getPendingChanges('subjects', 500)).some((c) => c.changeId === changeId)).toBe(true);
  });

  it('sets aside a change whose payload cannot be read as REJECTED instead of blocking the store', async () => {
    const broken = await queued();
    const fine = await queued();
    await raw.execute("UPDATE sync_log SET payload = '{not json' WHERE id = ?", [broken.changeId]);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const pending = await db.getPendingChanges('subjects', 500);
    expect(pending.some((c) => c.changeId === fine.changeId)).toBe(true);
    expect(pending.some((c) => c.changeId === broken.changeId)).toBe(false);
    expect(await db.getSyncChange(broken.changeId)).toMatchObject({
      status: 'failed',
      kind: 'REJECTED',
      payload: null,
    });
  });
});

describe('requeue, discard and cancel', () => {
  it('requeues a failed change with a new payload, keeping its sent count', async () => {
    const { changeId, record } = await queued();
    await db.markSyncing([changeId]);
    await db.markFailed(changeId, 'nope', 'REJECTED');
    await db.requeueChange(changeId, { payload: { name: 'fixed' }, baseVersion: 3 });
    // A refused change goes out under a new id: the server may know the old one.
    expect(await db.getSyncChange(changeId)).toBeNull();
    const [requeued] = await changesOf(record.id);
    expect(requeued.id).not.toBe(changeId);
    expect(await db.getSyncChange(requeued.id as string)).toMatchObject({
      status: 'pending',
      kind: null,
      lastError: null,
      retryCount: 0,
      sentCount: 1,
      payload: { name: 'fixed' },
      baseVersion: 3,
    });
  });

  it('keeps the id of a change that failed for a passing reason, so the server can answer a resend', async () => {
    const { changeId } = await queued();
    await db.markSyncing([changeId]);
    await db.markFailed(changeId, 'timeout', 'TRANSIENT');
    await db.requeueChange(changeId);
    expect(await db.getSyncChange(changeId)).toMatchObject({ status: 'pending', kind: null, sentCount: 1 });
  });

  it('requeues as a new record without id, _id and version, under a new change id', async () => {
    const { changeId, record } = await queued();
    await db.requeueChange(changeId, { payload: { id: record.id, _id: record.id, version: 4, name: record.name } });
    await db.markFailed(changeId, 'gone', 'DELETED');
    const newId = await db.requeueAsNewRecord(changeId);
    expect(newId).toMatch(/^local_[0-9a-f-]{36}$/);
    expect(await db.getSyncChange(changeId)).toBeNull();
    const [row] = await changesOf(newId!);
    expect(row.id).not.toBe(changeId);
    const change = (await db.getSyncChange(row.id as string))!;
    expect(change).toMatchObject({
      operation: 'create',
      recordId: newId,
      status: 'pending',
      baseVersion: null,
      sentCount: 0,
    });
    expect(change.payload).toEqual({ name: record.name });
    expect(await db.requeueAsNewRecord('missing')).toBeNull();
  });

  it('discards only failed changes, marking a server record clean', async () => {
    const { changeId, record } = await queued();
    await db.discardFailedChange(changeId);
    expect(await db.getSyncChange(changeId)).not.toBeNull();
    await db.markFailed(changeId, 'no', 'REJECTED');
    await db.discardFailedChange(changeId);
    expect(await db.getSyncChange(changeId)).toBeNull();
    const [row] = await raw.select<{ is_dirty: number }>('SELECT is_dirty FROM subjects WHERE id = ?', [record.id]);
    expect(row.is_dirty).toBe(0);
  });

  it('cancels the unsent changes of a temporary record, but not once one was sent', async () => {
    const first = await queued({ id: `local_${randomServerId()}` });
    expect(await db.cancelUnsentTempRecord('subjects', first.record.id)).toBe(true);
    expect(await db.getSyncChange(first.changeId)).toMatchObject({ status: 'synced', kind: 'CANCELLED' });
    const second = await queued({ id: `local_${randomServerId()}` });
    await db.markSyncing([second.changeId]);
    await db.markFailed(second.changeId, 'offline');
    expect(await db.cancelUnsentTempRecord('subjects', second.record.id)).toBe(false);
    expect(await db.getSyncChange(second.changeId)).toMatchObject({ status: 'failed' });
  });

  it('keeps synced changes 7 days in the sent list; only purgeSyncLog deletes them', async () => {
    const recent = await queued();
    const old = await queued();
    await db.markSynced([recent.changeId, old.changeId]);
    const eightDaysAgo = new Date(Date.now() - 8 * 86_400_000).toISOString();
    await raw.execute('UPDATE sync_log SET synced_at = ? WHERE id = ?', [eightDaysAgo, old.changeId]);
    const sent = (await db.getSyncQueue('sent', 10_000)).map((c) => c.changeId);
    expect(sent).toContain(recent.changeId);
    expect(sent).not.toContain(old.changeId);
    const { purged } = await db.purgeSyncLog();
    expect(purged).toBeGreaterThanOrEqual(1);
    expect(await db.getSyncChange(old.changeId)).toBeNull();
    expect(await db.getSyncChange(recent.changeId)).not.toBeNull();
  });

  it('tells queue listeners the store, and goes on past one that throws', async () => {
    const heard: (string | null)[] = [];
    const offA = db.onQueueChange(() => {
      throw new Error('boom');
    });
    const offB = db.onQueueChange((store) => heard.push(store));
    const { changeId } = await queued();
    await db.markSynced([changeId]);
    offA();
    offB();
    expect(heard).toEqual(['subjects', null]);
  });
});

describe('temporary ids', () => {
  it.each([
    ['a'.repeat(24), false],
    ['ABCDEF0123456789abcdef01', false],
    ['local_123', true],
    ['a'.repeat(23), true],
    ['a'.repeat(25), true],
    ['', false],
    [42, false],
    [null, false],
  ])('isLocalId(%j) is %s', (id, expected) => {
    expect(isLocalId(id)).toBe(expected);
  });

  it('moves a record to its server id with its changes and every reference, re-sealing encrypted children', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const tempId = `local_${randomServerId()}`;
    const serverId = randomServerId();
    await db.put('students', student({ id: tempId, firstName: 'Temp' }), true);
    const payment = { id: randomServerId(), studentId: tempId, amount: 500, feeBreakdown: [{ for: tempId }] };
    await db.put('payments', payment, false);
    const attendance = { id: randomServerId(), studentId: tempId, date: '2026-03-02', status: 'PRESENT' };
    await db.put('attendance', attendance, true);
    const [attendanceChange] = await changesOf(attendance.id);
    await db.markSynced([attendanceChange.id as string]);

    const stores = await db.replaceTempId('students', tempId, serverId);

    expect(stores).toEqual(new Set(['attendance']));
    expect(await raw.select('SELECT id FROM students WHERE id = ?', [tempId])).toEqual([]);
    expect(await db.get('students', serverId)).toMatchObject({ id: serverId, firstName: 'Temp', isDirty: false });
    const [own] = await changesOf(serverId);
    expect(own).toMatchObject({ base_updated_at: null, base_version: null });
    expect((await db.getSyncChange(own.id as string))?.payload).toMatchObject({ id: serverId });
    expect(await db.get('payments', payment.id)).toMatchObject({
      studentId: serverId,
      feeBreakdown: [{ for: serverId }],
    });
    const [paymentRow] = await raw.select<{ student_id: string }>('SELECT student_id FROM payments WHERE id = ?', [
      payment.id,
    ]);
    expect(paymentRow.student_id).toBe(serverId);
    expect(await db.get('attendance', attendance.id)).toMatchObject({ studentId: serverId });
    expect(await db.getSyncChange(attendanceChange.id as string)).toMatchObject({
      status: 'pending',
      payload: { student: serverId },
    });
  });

  it('still moves the references of every other table when one table refuses its update', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const tempId = `local_${randomServerId()}`;
    const serverId = randomServerId();
    await db.put('students', student({ id: tempId, firstName: 'Temp' }), true);
    const attendance = { id: randomServerId(), studentId: tempId, date: '2026-03-03', status: 'PRESENT' };
    await db.put('attendance', attendance, false);
    const note = subject({ name: `Extra lessons for ${tempId}` });
    await db.put('subjects', note, false);
    await raw.execute(
      "CREATE TRIGGER attendance_refuses BEFORE UPDATE ON attendance BEGIN SELECT RAISE(ABORT, 'refused'); END",
    );
    try {
      await db.replaceTempId('students', tempId, serverId);
    } finally {
      await raw.execute('DROP TRIGGER attendance_refuses');
    }
    expect(await db.get('subjects', note.id)).toMatchObject({ name: `Extra lessons for ${serverId}` });
    expect(await db.get('attendance', attendance.id)).toMatchObject({ studentId: tempId });
    expect(await db.get('students', serverId)).toMatchObject({ firstName: 'Temp' });
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('replaceTempId: attendance.'), expect.anything());
  });

  describe('when a copy is already stored under the server id, or the row is gone', () => {
    /** A new student whose creation was sent; answers the temporary id and the sent change. */
    async function sentStudent(firstName: string) {
      const tempId = `local_${randomServerId()}`;
      await db.put('students', student({ id: tempId, firstName }), true);
      const [change] = await changesOf(tempId);
      await db.markSyncing([change.id as string]);
      return { tempId, changeId: change.id as string };
    }

    it('keeps the stored copy, not the row as first created, when nothing changed here since', async () => {
      const { tempId, changeId } = await sentStudent('First');
      const serverId = randomServerId();
      await db.put('students', student({ id: serverId, firstName: 'Newer' }), false);
      await db.settleNewRecord('students', tempId, serverId, [changeId]);
      expect(await db.get('students', tempId)).toBeNull();
      expect(await db.get('students', serverId)).toMatchObject({ firstName: 'Newer', isDirty: false });
      expect(await db.getSyncChange(changeId)).toMatchObject({ recordId: serverId, status: 'synced' });
    });

    it('keeps the local row, still dirty, when it was edited here after the creation was sent', async () => {
      const { tempId, changeId } = await sentStudent('First');
      await db.put('students', student({ id: tempId, firstName: 'Edited here' }), true);
      const serverId = randomServerId();
      await db.put('students', student({ id: serverId, firstName: 'First' }), false);
      await db.settleNewRecord('students', tempId, serverId, [changeId]);
      expect(await db.get('students', serverId)).toMatchObject({ firstName: 'Edited here', isDirty: true });
      const open = (await changesOf(serverId)).filter((c) => c.status === 'pending');
      expect(open).toHaveLength(1);
    });

    it('makes no row for a record deleted here, and its queued deletion follows the server id', async () => {
      const { tempId, changeId } = await sentStudent('Gone');
      await db.remove('students', tempId);
      const serverId = randomServerId();
      await db.settleNewRecord('students', tempId, serverId, [changeId]);
      expect(await db.get('students', serverId)).toBeNull();
      const changes = await changesOf(serverId);
      expect(changes.map((c) => [c.operation, c.status])).toEqual([
        ['update', 'synced'],
        ['delete', 'pending'],
      ]);
    });
  });

  it('leaves everything as it was for an unknown temporary id', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await db.replaceTempId('students', 'local_nothing', randomServerId())).toEqual(new Set());
    expect(warn).toHaveBeenCalledWith('[DB] replaceTempId: local_nothing not found in students');
  });
});
