import { describe, expect, it, vi } from 'vitest';
import { refreshTeacherScope, type ScopeDatabase } from './useTeacherScopeRefresh';
import { teacherScopeKey } from './teacherScope';

const NOW = Date.parse('2026-03-10T12:00:00Z');

describe('teacherScopeKey', () => {
  it('is the same for the same assignments in another order', () => {
    const a = teacherScopeKey({
      classSectionId: 'c1',
      subjects: [
        { subject: { id: 's1' }, classes: ['k2', 'k1'] },
        { subject: 's2', classes: ['k3'] },
      ],
    });
    const b = teacherScopeKey({
      class: { id: 'c1' },
      subjects: [
        { subject: 's2', classes: ['k3'] },
        { subject: { id: 's1' }, classes: ['k1', 'k2'] },
      ],
    });
    expect(a).toBe('c1#s1:k1,k2|s2:k3');
    expect(b).toBe(a);
  });

  it.each([
    [{}, '#'],
    [{ subjects: 'none' }, '#'],
    [{ class: 'c9', subjects: [null, { classes: ['k1'] }] }, 'c9#:|:k1'],
    [{ class: 'c9', classSectionId: 'c2' }, 'c2#'],
    [{ class: { id: 'c3' }, classSectionId: 'c2' }, 'c3#'],
  ])('reads the incomplete record %j', (record, key) => {
    expect(teacherScopeKey(record)).toBe(key);
  });
});

function fakeDb(meta: Record<string, string | null>) {
  const db = {
    TEACHER_SCOPED_STORES: ['students', 'attendance'],
    getMeta: vi.fn(async (key: string) => meta[key] ?? null),
    setMeta: vi.fn(async (key: string, value: unknown) => void (meta[key] = String(value))),
    resetSyncCursors: vi.fn(async () => undefined),
  } satisfies ScopeDatabase;
  return db;
}

describe('refreshTeacherScope', () => {
  it.each([
    ['a first run on a new database', {}, 'k', true],
    [
      'a changed scope',
      { teacherScopeKey: 'old', teacherScopeFullPullAt: new Date(NOW - 1000).toISOString() },
      'k',
      true,
    ],
    [
      'a pull more than a day old',
      { teacherScopeKey: 'k', teacherScopeFullPullAt: new Date(NOW - 86_400_001).toISOString() },
      'k',
      true,
    ],
    ['an unreadable pull time', { teacherScopeKey: 'k', teacherScopeFullPullAt: 'yesterday' }, 'k', true],
    [
      'the same scope pulled today',
      { teacherScopeKey: 'k', teacherScopeFullPullAt: new Date(NOW - 1000).toISOString() },
      'k',
      false,
    ],
  ])('%s re-pulls: %s', async (_case, meta, key, repulls) => {
    const db = fakeDb({ ...meta });
    const engine = { isOnline: () => true, syncOne: vi.fn(async (_store: string) => true) };
    await refreshTeacherScope(db, engine, key, () => false, NOW);
    expect(db.setMeta).toHaveBeenCalledWith('teacherScopeKey', key);
    expect(db.resetSyncCursors).toHaveBeenCalledTimes(repulls ? 1 : 0);
    expect(engine.syncOne.mock.calls.map(([store]) => store)).toEqual(repulls ? ['students', 'attendance'] : []);
  });

  it('offline resets the cursors and leaves the pull to the next full sync; one failing store does not stop the next', async () => {
    const offline = { isOnline: () => false, syncOne: vi.fn() };
    const db = fakeDb({});
    await refreshTeacherScope(db, offline, 'k', () => false, NOW);
    expect(db.resetSyncCursors).toHaveBeenCalledWith(['students', 'attendance']);
    expect(offline.syncOne).not.toHaveBeenCalled();

    const flaky = {
      isOnline: () => true,
      syncOne: vi.fn().mockRejectedValueOnce(new Error('unknown store')).mockResolvedValue(true),
    };
    await refreshTeacherScope(fakeDb({}), flaky, 'k', () => false, NOW);
    expect(flaky.syncOne).toHaveBeenCalledTimes(2);
  });

  it('stops before writing when cancelled meanwhile', async () => {
    const db = fakeDb({});
    await refreshTeacherScope(db, { isOnline: () => true, syncOne: vi.fn() }, 'k', () => true, NOW);
    expect(db.setMeta).not.toHaveBeenCalled();
  });
});
