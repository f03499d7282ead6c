import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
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

function quiet() {
  for (const level of ['info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
}

const aClass = () => `class-${randomServerId()}`;

async function queueSize() {
  const [{ n }] = await raw.select<{ n: number }>('SELECT COUNT(*) AS n FROM sync_log');
  return n;
}

describe('writes', () => {
  it('keeps stored fields of an encrypted record on a partial local edit; a pulled copy replaces them', async () => {
    const record = student();
    await db.put('students', record, false);
    await db.put('students', { id: record.id, lastName: 'Byron' }, true);
    expect(await db.get('students', record.id)).toMatchObject({
      firstName: 'Ada',
      lastName: 'Byron',
      address: record.address,
      isDirty: true,
    });
    await db.bulkPutAtomic(
      'students',
      [{ id: record.id, studentId: record.studentId, firstName: 'Augusta', lastName: 'King' }],
      false,
    );
    const pulled = await db.get('students', record.id);
    expect(pulled).toMatchObject({ firstName: 'Augusta', isDirty: false });
    expect(pulled).not.toHaveProperty('address');
  });

  it.each([
    ['a plain store', 'subjects', () => ({ id: randomServerId(), name: `Plain ${randomServerId()}` })],
    ['a sealed store', 'students', () => student()],
  ])(
    'bulkPutAtomic leaves out the fields never stored, in %s, without changing the records given',
    async (_name, store, make) => {
      const plain = make();
      const withSecrets = { ...make(), password: 'hunter2', __typename: 'Thing' };
      const given = structuredClone(withSecrets);
      await db.bulkPutAtomic(store, [plain, withSecrets], false);
      expect(withSecrets).toEqual(given);
      for (const record of [plain, withSecrets]) {
        const stored = await db.get(store, record.id);
        expect(stored).toMatchObject({ id: record.id });
        expect(stored).not.toHaveProperty('password');
        expect(stored).not.toHaveProperty('__typename');
      }
    },
  );

  it("bulkPutAtomic writes each record's own fields, whatever the first record carries", async () => {
    const kept = { id: randomServerId(), name: `Art ${randomServerId()}`, category: 'ARTS' };
    await db.put('subjects', kept, false);
    const many = Array.from({ length: 400 }, (_, i) => ({
      id: randomServerId(),
      name: `Bulk ${i} ${randomServerId()}`,
      ...(i % 2 ? { category: 'SCIENCE' } : {}),
    }));
    await db.bulkPutAtomic('subjects', [{ id: kept.id, name: kept.name }, ...many], false);
    const rows = await raw.select<{ id: string; category: string }>(
      `SELECT id, category FROM subjects WHERE id IN (${[kept.id, ...many.map((m) => m.id)].map(() => '?').join(', ')})`,
      [kept.id, ...many.map((m) => m.id)],
    );
    const category = new Map(rows.map((r) => [r.id, r.category]));
    expect(category.get(kept.id)).toBe('ARTS');
    expect(many.filter((m, i) => category.get(m.id) !== (i % 2 ? 'SCIENCE' : 'ALL'))).toEqual([]);
  });

  it('bulkPutAtomic keeps the later copy of a record given twice in one call, both copies in one statement', async () => {
    for (const offline of [false, true]) {
      const id = randomServerId();
      const fillers = Array.from({ length: 30 }, (_, i) => ({ id: randomServerId(), name: `Filler ${i} ${id}` }));
      await db.bulkPutAtomic(
        'subjects',
        [{ id, name: `First ${id}` }, ...fillers, { id, name: `Second ${id}` }],
        offline,
      );
      expect(await db.get('subjects', id)).toMatchObject({ name: `Second ${id}`, isDirty: offline ? 1 : 0 });
      expect(
        await db.getMany(
          'subjects',
          fillers.map((f) => f.id),
        ),
      ).toHaveLength(fillers.length);
    }
  });

  it('bulkPutAtomic writes all of a call or nothing: rows and their queued changes alike', async () => {
    const poison = `Poison ${randomServerId()}`;
    await raw.execute(
      `CREATE TRIGGER refuse_poison BEFORE INSERT ON subjects WHEN new.name = '${poison}'
       BEGIN SELECT RAISE(ABORT, 'refused by the test'); END`,
    );
    try {
      const page = [`Before ${randomServerId()}`, poison, `After ${randomServerId()}`].map((name) => ({
        id: randomServerId(),
        name,
      }));
      const queued = await queueSize();
      for (const offline of [false, true]) {
        await expect(db.bulkPutAtomic('subjects', page, offline)).rejects.toThrow('refused by the test');
        expect(
          await db.getMany(
            'subjects',
            page.map((r) => r.id),
          ),
        ).toEqual([]);
        expect(await queueSize()).toBe(queued);
      }
    } finally {
      await raw.execute('DROP TRIGGER refuse_poison');
    }
  });

  it.each([
    ['a pulled page', false],
    ['a local write', true],
  ])(
    'bulkPutAtomic of %s after an earlier write that failed writes nothing and fails as it did',
    async (_, offline) => {
      const earlier = Promise.reject(new Error('the page before was refused'));
      earlier.catch(() => {}); // as the pull does: the failure is read where the write waits for it
      const records = [student(), student()];
      const queued = await queueSize();
      await expect(db.bulkPutAtomic('students', records, offline, { after: earlier })).rejects.toThrow(
        'the page before was refused',
      );
      expect(
        await db.getMany(
          'students',
          records.map((r) => r.id),
        ),
      ).toEqual([]);
      expect(await queueSize()).toBe(queued);
    },
  );

  it('bulkPutAtomic after an earlier write lands after it', async () => {
    const record = student();
    const earlier = db.bulkPutAtomic('students', [{ ...record, firstName: 'Earlier' }], false);
    await db.bulkPutAtomic('students', [{ ...record, firstName: 'Later' }], false, { after: earlier });
    expect(await db.get('students', record.id)).toMatchObject({ firstName: 'Later' });
  });

  it('bulkPutAtomic leaving out records deleted here reads the deletions once the earlier write has landed', async () => {
    const [before, during, answered, other] = [student(), student(), student(), student()];
    for (const record of [before, during, answered]) await db.put('students', record, false);
    await db.remove('students', before.id);
    await db.remove('students', answered.id);
    await raw.execute(`UPDATE sync_log SET status = 'synced' WHERE record_id = ?`, [answered.id]);
    let land!: () => void;
    const earlier = new Promise<void>((resolve) => (land = resolve));
    const pulled = [before, during, answered, other].map((r) => ({ ...r, firstName: 'Pulled' }));
    const writing = db.bulkPutAtomic('students', pulled, false, { after: earlier, leaveOutDeletedHere: true });
    // Deleted here while the page waits for the one before it.
    await db.remove('students', during.id);
    land();
    await writing;
    const written = await db.getMany(
      'students',
      pulled.map((r) => r.id),
    );
    expect(written.map((r) => r.id).sort()).toEqual([answered.id, other.id].sort());
  });

  it('stores the change base of a local edit only over a clean row', async () => {
    const record = { id: randomServerId(), name: `Base ${randomServerId()}`, updatedAt: '2026-02-02T00:00:00.000Z' };
    await db.put('subjects', record, false);
    await db.bulkPutAtomic('subjects', [{ id: record.id, name: 'Edited' }], true);
    const [change] = await raw.select<{ base_updated_at: string | null }>(
      'SELECT base_updated_at FROM sync_log WHERE record_id = ?',
      [record.id],
    );
    expect(change.base_updated_at).toBe('2026-02-02T00:00:00.000Z');
  });

  it.each([
    [
      'a record without id',
      () => db.put('subjects', { name: 'x' }, true),
      "put(subjects): object must have an 'id' field",
    ],
    ['a view store', () => db.put('students_with_class', student(), true), 'Store "students_with_class" is read-only'],
    ['a removal from a view store', () => db.remove('staff', randomServerId()), 'is read-only'],
    ['an unknown store', () => db.put('nowhere', { id: 'x' }, true), 'Unknown store: "nowhere"'],
    [
      'a missing required field',
      () => db.put('students', { id: randomServerId(), firstName: 'A' }, true),
      'missing required fields: lastName',
    ],
  ])('refuses %s with a clear error and writes nothing', async (_name, write, message) => {
    const before = await queueSize();
    await expect(write()).rejects.toThrow(message);
    expect(await queueSize()).toBe(before);
  });

  it('removeMany with remoteDelete fails unsent edits as DELETED and completes unsent deletions', async () => {
    const edited = { id: randomServerId(), name: `E ${randomServerId()}` };
    const removed = { id: randomServerId(), name: `R ${randomServerId()}` };
    await db.bulkPut('subjects', [edited, removed], true);
    await db.remove('subjects', removed.id);
    await db.removeMany('subjects', [edited.id, removed.id], { remoteDelete: true });
    const changes = await raw.select<Record<string, unknown>>(
      'SELECT record_id, operation, status, failure_kind, last_error FROM sync_log WHERE record_id IN (?, ?) ORDER BY operation',
      [edited.id, removed.id],
    );
    expect(changes).toEqual(
      expect.arrayContaining([
        {
          record_id: edited.id,
          operation: 'update',
          status: 'failed',
          failure_kind: 'DELETED',
          last_error: 'This record was deleted on another computer.',
        },
        expect.objectContaining({ record_id: removed.id, operation: 'delete', status: 'synced' }),
      ]),
    );
    expect(await db.getMany('subjects', [edited.id, removed.id])).toEqual([]);
  });

  it.each([
    { deletion: 'none', edit: ['failed', 'DELETED'] },
    { deletion: 'queued', edit: ['synced', 'MERGED'] },
    { deletion: 'accepted', edit: ['synced', 'MERGED'] },
    { deletion: 'sent, answer lost', edit: ['synced', 'MERGED'] },
  ])('a tombstone settles an edit that waits for its retry by whose deletion it answers: $deletion', async (c) => {
    const record = { id: randomServerId(), name: `W ${randomServerId()}` };
    await db.put('subjects', record, false);
    await db.put('subjects', { ...record, name: `${record.name} edited` }, true);
    const [edit] = await db
      .getPendingChanges('subjects', 500)
      .then((all) => all.filter((x) => x.recordId === record.id));
    await db.markSyncing([edit.changeId]);
    await db.markFailed(edit.changeId, 'Failed to fetch');
    if (c.deletion !== 'none') {
      await db.remove('subjects', record.id);
      const [deletion] = (await db.getPendingChanges('subjects', 500)).filter((x) => x.recordId === record.id);
      if (c.deletion !== 'queued') await db.markSyncing([deletion.changeId]);
      if (c.deletion === 'accepted') await db.markSynced([deletion.changeId]);
      if (c.deletion === 'sent, answer lost') await db.markFailed(deletion.changeId, 'Failed to fetch');
    }
    await db.removeMany('subjects', [record.id], { remoteDelete: true });
    expect(await db.getSyncChange(edit.changeId)).toMatchObject({ status: c.edit[0], kind: c.edit[1] });
    const deletedElsewhere = (await db.getSyncQueue('attention')).filter((x) => x.recordId === record.id);
    expect(deletedElsewhere).toHaveLength(c.deletion === 'none' ? 1 : 0);
  });
});

describe('reads', () => {
  it('returns getMany in the order asked, skipping unknown ids', async () => {
    const [a, b] = [student(), student()];
    await db.bulkPutAtomic('students', [a, b], false);
    expect((await db.getMany('students', [b.id, 'unknown', a.id, b.id])).map((r) => r.id)).toEqual([b.id, a.id, b.id]);
  });

  it('sorts by updated_at DESC when the sort order is not one column and a direction', async () => {
    await db.getAll('subjects', 'name; DROP TABLE subjects');
    await db.getAll('subjects', 'name, id');
    expect(await raw.select("SELECT name FROM sqlite_master WHERE name = 'subjects'")).toHaveLength(1);
    const ordered = await db.getAll('subjects', 'name asc');
    expect(ordered.map((r) => r.name)).toEqual([...ordered.map((r) => r.name)].sort());
  });

  it('refuses a column outside the getByField list', async () => {
    await expect(db.getByField('students', 'first_name = 1 OR 1', 'x')).rejects.toThrow(
      '[DB] Invalid column for getByField: "first_name = 1 OR 1" on table "students"',
    );
    expect(await db.getByField('students', 'class_id', null)).toEqual([]);
  });

  it('pages past undecryptable rows without showing a row twice', async () => {
    quiet();
    const classId = aClass();
    const records = Array.from({ length: 6 }, (_, i) => student({ classId, lastName: `L${i}` }));
    await db.bulkPutAtomic('students', records, false);
    await raw.execute(`UPDATE students SET dek_cipher = ? WHERE id IN (?, ?)`, [
      JSON.stringify(Array(48).fill(1)),
      records[0].id,
      records[1].id,
    ]);
    const where = { clause: 'class_id = ?', params: [classId] };
    const first = await db.getPage('students', 3, 0, where, 'last_name ASC');
    expect(first).toMatchObject({ total: 6, hasMore: true, consumed: 3 });
    expect(first.items.map((r) => r.lastName)).toEqual(['L2']);
    const second = await db.getPage('students', 3, first.consumed, where, 'last_name ASC');
    expect(second.items.map((r) => r.lastName)).toEqual(['L3', 'L4', 'L5']);
    expect(second.hasMore).toBe(false);
    expect(await db.getPage('students', 3, 6, where)).toEqual({ items: [], total: 6, hasMore: false, consumed: 0 });
  });

  it.each([
    ['the default order', undefined, 'updated_at DESC, rowid DESC'],
    ['a column that ties', 'last_name ASC', 'last_name ASC, rowid ASC'],
  ])('pages rows that tie on %s in one order, each row once', async (_, orderBy, sqlOrder) => {
    const classId = aClass();
    const records = Array.from({ length: 7 }, (_, i) => student({ classId, lastName: `Tie${i % 2}` }));
    await db.bulkPutAtomic('students', records, false);
    await raw.execute('UPDATE students SET updated_at = ? WHERE class_id = ?', ['2026-03-01T08:00:00.000Z', classId]);
    const expected = await raw.select<{ id: string }>(
      `SELECT id FROM students WHERE class_id = ? ORDER BY ${sqlOrder}`,
      [classId],
    );
    const where = { clause: 'class_id = ?', params: [classId] };
    const paged: unknown[] = [];
    for (let offset = 0; offset < 7; offset += 3) {
      paged.push(...(await db.getPage('students', 3, offset, where, orderBy)).items.map((r) => r.id));
    }
    expect(paged).toEqual(expected.map((r) => r.id));
  });

  it('gives a pull its merge facts without opening clean sealed rows; edited ones open, damaged ones stay out', async () => {
    quiet();
    const [clean, edited, damaged] = [student(), student(), student()];
    await db.bulkPutAtomic('students', [clean, edited, damaged], false);
    // A version the table has no column for lives in the sealed payload only.
    await db.put('students', { id: edited.id, lastName: 'Byron', version: 3 }, true);
    await db.put('students', { id: damaged.id, lastName: 'King' }, true);
    await raw.execute('UPDATE students SET dek_cipher = ? WHERE id = ?', [
      JSON.stringify(Array(48).fill(1)),
      damaged.id,
    ]);

    const facts = new Map((await db.getMergeFacts('students')).map((fact) => [fact.id, fact]));
    expect(facts.get(clean.id)).toEqual({ id: clean.id, isDirty: 0, updatedAt: expect.any(String) });
    expect(facts.get(edited.id)).toMatchObject({ lastName: 'Byron', version: 3, isDirty: true });
    expect(facts.has(damaged.id)).toBe(false);

    // A catch-up pull reads the rows its page names, and those made here under a temporary id.
    const madeHere = student({ id: 'local_made-here' });
    await db.put('students', madeHere, true);
    const ids = async (scope: Parameters<typeof db.getMergeFacts>[1]) =>
      (await db.getMergeFacts('students', scope)).map((fact) => fact.id).sort();
    expect(await ids({ ids: [clean.id, edited.id, 'f'.repeat(24)] })).toEqual([clean.id, edited.id].sort());
    expect(await ids({ temporary: true })).toEqual([madeHere.id]);
  });

  it("reads in one statement a sync step's start: its marks, its open changes and whether a row was made here", async () => {
    const facts = () => db.getSyncStepFacts('classes', ['lastSync_classes', 'pullResume_classes']);
    await db.setMetaEntries({ lastSync_classes: 'OLD', pullResume_classes: 'R' });
    // One write sets one value and deletes another.
    await db.setMetaEntries({ lastSync_classes: 'MARK', pullResume_classes: null });
    const fair = { id: randomServerId(), name: 'Fair' };
    await db.put('classes', fair, false);
    expect(await facts()).toEqual({
      meta: { lastSync_classes: 'MARK', pullResume_classes: null },
      openChanges: 0,
      temporaryRows: false,
    });

    await db.put('classes', { ...fair, name: 'Fete' }, true);
    await db.put('classes', { id: `local_${randomServerId()}`, name: 'Made here' }, true);
    expect(await facts()).toMatchObject({ openChanges: 2, temporaryRows: true });
    await raw.execute("UPDATE sync_log SET status = 'failed', failure_kind = 'CONFLICT' WHERE store_name = 'classes'");
    expect((await facts()).openChanges).toBe(2);
    await raw.execute("UPDATE sync_log SET status = 'synced' WHERE store_name = 'classes'");
    expect((await facts()).openChanges).toBe(0);
  });

  it('counts live rows and gives null for an unknown store', async () => {
    const classId = aClass();
    await db.bulkPutAtomic('students', [student({ classId }), student({ classId })], false);
    const before = await db.countLocal('students');
    await raw.execute('UPDATE students SET _deleted = 1 WHERE class_id = ?', [classId]);
    expect(await db.countLocal('students')).toBe(before! - 2);
    expect(await db.countLocal('nowhere')).toBeNull();
  });

  it('fills full-text rows that are missing', async () => {
    const record = student({ firstName: 'Backfilled' });
    await db.put('students', record, false);
    await raw.execute('DELETE FROM students_fts WHERE id = ?', [record.id]);
    const added = await db.populateFts();
    expect(added.students).toBe(1);
    expect((await db.searchPage('students', 'backfill')).items.map((r) => r.id)).toEqual([record.id]);
  });
});

describe('searchPage', () => {
  let classId: string;
  const people = [
    { firstName: 'Siobhan', lastName: "O'Brien", email: 'sio@school.test' },
    { firstName: 'John', lastName: 'Mail', email: 'john@x.com' },
    { firstName: 'Andrea', lastName: 'Bell', email: 'andrea@school.test' },
    { firstName: 'Adaeze', lastName: 'Lovell', email: 'adaeze@school.test' },
  ];

  beforeAll(async () => {
    classId = aClass();
    await db.bulkPutAtomic(
      'students',
      people.map((p) => student({ ...p, classId })),
      false,
    );
  });

  const inClass = () => ({ clause: 'class_id = ?', params: [classId] });

  it.each([
    ["O'Brien", ["O'Brien"]],
    ['john@x.com', ['Mail']],
    ['x.com', ['Mail']],
    ['AND', ['Bell']],
    ['ada lov', ['Lovell']],
  ])('finds %j as text', async (text, lastNames) => {
    const page = await db.searchPage('students', text, null, 20, 0, null, inClass());
    expect(page.items.map((r) => r.lastName).sort()).toEqual(lastNames);
    expect(page.total).toBe(lastNames.length);
  });

  it('gives an empty page when no word is left to search for', async () => {
    expect(await db.searchPage('students', '*** --', null, 20, 0, null, inClass())).toEqual({
      items: [],
      total: 0,
      hasMore: false,
      consumed: 0,
    });
  });

  it('applies the filter before counting and paging', async () => {
    const otherClass = aClass();
    await db.bulkPutAtomic(
      'students',
      Array.from({ length: 25 }, () => student({ firstName: 'Zelda', classId: otherClass })),
      false,
    );
    await db.bulkPutAtomic(
      'students',
      Array.from({ length: 3 }, () => student({ firstName: 'Zelda', classId })),
      false,
    );
    const first = await db.searchPage('students', 'zel', null, 2, 0, null, inClass());
    expect(first).toMatchObject({ total: 3, hasMore: true, consumed: 2 });
    expect(first.items).toHaveLength(2);
    const second = await db.searchPage('students', 'zel', null, 2, 2, null, inClass());
    expect(second.items).toHaveLength(1);
    expect(new Set([...first.items, ...second.items].map((r) => r.id)).size).toBe(3);
  });

  it('pages a search with a filter in rank order over the matches the filter keeps', async () => {
    const otherClass = aClass();
    await db.bulkPutAtomic(
      'students',
      Array.from({ length: 12 }, (_, i) =>
        student({ firstName: 'Quillon', lastName: `Quill${'a'.repeat(i % 3)}`, classId: i % 2 ? classId : otherClass }),
      ),
      false,
    );
    // Every match joined to its row and then filtered: what the page must agree with.
    const expected = await raw.select<{ id: string }>(
      `SELECT t.id FROM students AS t JOIN (SELECT id, rank FROM students_fts WHERE students_fts MATCH ?) AS m
       ON m.id = t.id WHERE class_id = ? ORDER BY m.rank, t.rowid`,
      ['"quill"*', classId],
    );
    expect(expected).toHaveLength(6);
    const paged: unknown[] = [];
    for (const offset of [0, 4]) {
      const page = await db.searchPage('students', 'quill', null, 4, offset, null, inClass());
      expect(page).toMatchObject({ total: 6, hasMore: offset === 0 });
      paged.push(...page.items.map((r) => r.id));
    }
    expect(paged).toEqual(expected.map((r) => r.id));
    expect(await db.searchPage('students', 'quill', null, 4, 8, null, inClass())).toEqual({
      items: [],
      total: 6,
      hasMore: false,
      consumed: 0,
    });
  });

  it("searches a view store through its source store's full-text table", async () => {
    const page = await db.searchPage('students_with_class', 'siob', null, 20, 0, 'students', inClass());
    expect(page.items.map((r) => r.lastName)).toEqual(["O'Brien"]);
  });

  it('treats text made of spaces as a plain page', async () => {
    expect(await db.searchPage('students', '   ', null, 2, 1, null, inClass())).toEqual(
      await db.getPage('students', 2, 1, inClass()),
    );
  });

  it('falls back to LIKE on the given fields with the filter, and refuses a field that is not a name', async () => {
    const wardId = randomServerId();
    await db.bulkPut(
      'rooms',
      [
        { id: randomServerId(), wardId, roomNumber: 'A-101' },
        { id: randomServerId(), wardId, roomNumber: 'A-102' },
        { id: randomServerId(), wardId: randomServerId(), roomNumber: 'A-103' },
      ],
      false,
    );
    const page = await db.searchPage('rooms', 'a-10', ['room_number'], 20, 0, null, {
      clause: 'ward_id = ?',
      params: [wardId],
    });
    expect(page.items.map((r) => r.roomNumber).sort()).toEqual(['A-101', 'A-102']);
    await expect(db.searchPage('rooms', 'a', ['room_number) OR (1=1'])).rejects.toThrow('invalid search field');
    quiet();
    expect(await db.searchPage('rooms', 'a')).toEqual({ items: [], total: 0, hasMore: false, consumed: 0 });
  });
});
