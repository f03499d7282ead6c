import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { DEMO_MEMORY_THREADS } from '../../../seed/demoMemory.js';

const FIELDS = `id kind kindLabel title body excerpt tags result threadKey collected visibility pinned canEdit
  author { model name } links { model id label } history { byName title body }`;
const Q = {
  access: `query MyMemoryAccess { myMemoryAccess { isAdmin isLead } }`,
  entries: `query MemoryEntries($search: String, $kind: MemoryEntryKind, $tag: String, $limit: Int) {
    memoryEntries(search: $search, kind: $kind, tag: $tag, limit: $limit) { ${FIELDS} } }`,
  tags: `query MemoryTags { memoryTags }`,
  threads: `query MemoryThreads { memoryThreads { key title count occurrences tried firstAt lastAt latestResult } }`,
  thread: `query MemoryThread($key: String!) { memoryThread(key: $key) { key title note entries { id kind } } }`,
  forItem: `query MemoryForItem($model: String!, $id: ID!) { memoryForItem(model: $model, id: $id) {
    key title note entries { id title } } }`,
  save: `mutation SaveMemoryEntry($input: SaveMemoryEntryInput!) { saveMemoryEntry(input: $input) { ${FIELDS} } }`,
  remove: `mutation DeleteMemoryEntry($id: ID!) { deleteMemoryEntry(id: $id) }`,
  pin: `mutation PinMemoryEntry($id: ID!, $pinned: Boolean!) { pinMemoryEntry(id: $id, pinned: $pinned) { id pinned } }`,
  visibility: `mutation SetMemoryEntryVisibility($id: ID!, $visibility: MemoryVisibility!) {
    setMemoryEntryVisibility(id: $id, visibility: $visibility) { id visibility } }`,
};

type Who = 'admin' | 'teacher1' | 'teacher2' | 'staff';
let h: Harness;
const tokens = {} as Record<Who, string>;

const gql = async (who: Who, query: string, variables: Record<string, unknown> = {}) =>
  h.gql(query, variables, tokens[who]);
const ok = async (who: Who, query: string, variables: Record<string, unknown> = {}) => {
  const answer = await gql(who, query, variables);
  expect(answer.errors).toBeUndefined();
  return answer.data;
};
const save = async (who: Who, input: Record<string, unknown>) =>
  (await ok(who, Q.save, { input: { kind: 'NOTE', title: 'A note', ...input } })).saveMemoryEntry;
const titles = async (who: Who, variables: Record<string, unknown> = {}) =>
  ((await ok(who, Q.entries, variables)).memoryEntries as Array<{ title: string }>).map((e) => e.title);

beforeAll(async () => {
  h = await startHarness();
  for (const who of ['admin', 'teacher1', 'teacher2', 'staff'] as const) tokens[who] = (await h.signIn(who)).token;
});
afterAll(() => h.close());

describe('access', () => {
  it.each([
    ['admin', { isAdmin: true, isLead: true }],
    ['teacher1', { isAdmin: false, isLead: false }],
    ['teacher2', { isAdmin: false, isLead: true }],
    ['staff', { isAdmin: false, isLead: false }],
  ] as const)('%s', async (who, access) => {
    expect((await ok(who, Q.access)).myMemoryAccess).toEqual(access);
  });

  it('refuses a caller without a token', async () => {
    const answer = await h.gql(Q.entries, {}, null);
    expect(answer.errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
  });
});

describe('the demo school', () => {
  it('lists pinned entries first, keeps the leads-only entry from others, and has two recurring problems', async () => {
    const adminList = (await ok('admin', Q.entries)).memoryEntries as Array<{ pinned: boolean; visibility: string }>;
    expect(adminList.length).toBeGreaterThanOrEqual(12);
    expect(adminList.slice(0, 2).every((e) => e.pinned)).toBe(true);
    expect(adminList.filter((e) => e.visibility === 'LEADS')).toHaveLength(1);
    const teacherList = (await ok('teacher1', Q.entries)).memoryEntries as Array<{ visibility: string }>;
    expect(teacherList.some((e) => e.visibility === 'LEADS')).toBe(false);
    const threads = (await ok('teacher1', Q.threads)).memoryThreads as Array<Record<string, unknown>>;
    expect(threads.map((t) => t.key).sort()).toEqual(DEMO_MEMORY_THREADS.map((t) => t.key).sort());
    const late = threads.find((t) => t.key === 'late-registers-jss2a')!;
    expect(late).toMatchObject({ count: 4, occurrences: 2, tried: 2, latestResult: 'No late register since.' });
  });

  it('answers a thread oldest first and refuses an unknown one', async () => {
    const thread = (await ok('staff', Q.thread, { key: 'exam-week-absences' })).memoryThread;
    expect(thread.entries.map((e: { kind: string }) => e.kind)).toEqual(['PROBLEM', 'INTERVENTION', 'INCIDENT']);
    const answer = await gql('staff', Q.thread, { key: 'no-such-thing' });
    expect(answer.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });
});

describe('searching', () => {
  it.each([
    ['a word of the title, any case', { search: 'GENERATOR' }, 'Generator fuel ran out during the inter-house sports'],
    [
      'a word only in the body',
      { search: 'form-room computer' },
      'Class rep marks the register in the form room at 8:00',
    ],
    ['a tag', { tag: 'reading' }, 'Reading club raised JSS 1 comprehension scores'],
    ['a kind', { kind: 'OUTCOME' }, 'Reading club raised JSS 1 comprehension scores'],
  ])('finds by %s', async (_, variables, title) => {
    expect(await titles('teacher1', variables)).toContain(title);
  });

  it('does not find what the caller may not see, whatever the search', async () => {
    expect(await titles('teacher1', { search: 'office safe' })).toEqual([]);
    expect(await titles('teacher2', { search: 'office safe' })).toHaveLength(1);
  });

  it('lists the tags of what the caller sees', async () => {
    const tags = (await ok('teacher1', Q.tags)).memoryTags as string[];
    expect(tags).toEqual([...tags].sort((a, b) => a.localeCompare(b)));
    expect(tags).toEqual(expect.arrayContaining(['attendance', 'exams']));
    expect(tags).not.toContain('staff');
  });
});

describe('writing an entry', () => {
  it('keeps the author from the token, sanitises the body, and makes the excerpt from its text', async () => {
    const entry = await save('teacher1', {
      title: '  Fire drill  ',
      body: '<p>Assemble <b>on the field</b><script>alert(1)</script><img src="x" onerror="alert(2)"></p>',
      tags: [' drills ', '', 'drills', 'safety'],
      result: '   ',
      about: { model: 'OpsItem', id: 'ops-1', label: 'Fire drill' },
    });
    expect(entry).toMatchObject({
      title: 'Fire drill',
      excerpt: 'Assemble on the field',
      tags: ['drills', 'safety'],
      result: null,
      visibility: 'ALL_STAFF',
      pinned: false,
      canEdit: true,
      author: { model: 'Teacher' },
      links: [{ model: 'OpsItem', id: 'ops-1', label: 'Fire drill' }],
    });
    expect(entry.body).not.toMatch(/script|onerror/);
    expect(entry.body).toContain('<b>on the field</b>');
    const item = (await ok('admin', Q.forItem, { model: 'OpsItem', id: 'ops-1' })).memoryForItem;
    expect(item.entries.map((e: { id: string }) => e.id)).toEqual([entry.id]);
  });

  it('ignores visibility and pinning from someone who does not lead, and takes them from a lead', async () => {
    expect(await save('teacher1', { visibility: 'LEADS', pinned: true })).toMatchObject({
      visibility: 'ALL_STAFF',
      pinned: false,
    });
    expect(await save('teacher2', { visibility: 'LEADS', pinned: true })).toMatchObject({
      visibility: 'LEADS',
      pinned: true,
    });
  });

  it('adds to a recurring problem, and never moves a changed entry to another record or thread', async () => {
    const entry = await save('teacher1', {
      kind: 'INTERVENTION',
      threadKey: 'exam-week-absences',
      title: 'Calls home',
    });
    expect(entry.threadKey).toBe('exam-week-absences');
    const changed = await save('teacher1', {
      id: entry.id,
      kind: 'INTERVENTION',
      title: 'Calls home the evening before',
      body: '<p>Called</p>',
      threadKey: 'late-registers-jss2a',
      about: { model: 'OpsItem', id: 'other' },
    });
    expect(changed).toMatchObject({ threadKey: 'exam-week-absences', links: [] });
    expect(changed.history).toEqual([expect.objectContaining({ title: 'Calls home', body: '' })]);
    expect(changed.history[0].byName).toMatch(/Grace/);
  });

  it('tells a record about its recurring problem: the thread note and every entry of it, newest first', async () => {
    const about = { model: 'ContinuityIncident', id: 'inc-7', label: 'Registers down' };
    const own = await save('admin', {
      kind: 'INCIDENT',
      title: 'Registers late again',
      threadKey: 'late-registers-jss2a',
      about,
    });
    const item = (await ok('teacher1', Q.forItem, { model: about.model, id: about.id })).memoryForItem;
    const late = DEMO_MEMORY_THREADS.find((t) => t.key === 'late-registers-jss2a')!;
    expect(item).toMatchObject({ key: late.key, title: late.title, note: late.note });
    expect(item.entries[0].id).toBe(own.id);
    expect(item.entries.length).toBeGreaterThan(4);
    const none = (await ok('teacher1', Q.forItem, { model: 'OpsItem', id: 'nothing-here' })).memoryForItem;
    expect(none.entries).toEqual([]);
  });

  it.each([
    ['a blank title', { title: '   ' }],
    ['a 201-character title', { title: 'x'.repeat(201) }],
    ['a 501-character result', { result: 'x'.repeat(501) }],
    ['an unknown kind', { kind: 'GOSSIP' }],
    ['a record of a model it does not know', { about: { model: 'Student', id: 's1' } }],
    ['a recurring problem that does not exist', { threadKey: 'made-up' }],
  ])('refuses %s', async (_, input) => {
    const answer = await gql('teacher1', Q.save, { input: { kind: 'NOTE', title: 'A note', ...input } });
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
  });

  it('takes a 200-character title and a 500-character result', async () => {
    const entry = await save('staff', { kind: 'OUTCOME', title: 'x'.repeat(200), result: 'y'.repeat(500) });
    expect(entry.title).toHaveLength(200);
    expect(entry.result).toHaveLength(500);
  });
});

describe('edit rights', () => {
  it.each([
    ['the author', 'teacher1', true],
    ['the administrator', 'admin', true],
    ['a lead who did not write it', 'teacher2', false],
    ['another member of staff', 'staff', false],
  ] as const)('%s may change and remove it: %s', async (_, who, allowed) => {
    const { id } = await save('teacher1', { title: 'Written by Grace' });
    const listed = (
      (await ok(who, Q.entries, { search: 'Written by Grace' })).memoryEntries as Array<{
        id: string;
        canEdit: boolean;
      }>
    ).find((e) => e.id === id)!;
    expect(listed.canEdit).toBe(allowed);
    const changed = await gql(who, Q.save, { input: { id, kind: 'NOTE', title: 'Changed' } });
    const removed = await gql(who, Q.remove, { id });
    if (allowed) {
      expect(changed.errors).toBeUndefined();
      expect(removed.data.deleteMemoryEntry).toBe(true);
      expect(await titles('admin', { search: 'Changed' })).not.toContain('Changed');
    } else {
      expect(changed.errors?.[0].extensions?.code).toBe('FORBIDDEN');
      expect(removed.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    }
  });
});

describe('pinning and visibility', () => {
  it('are for leads only', async () => {
    const { id } = await save('teacher1', { title: 'Pin me' });
    for (const [query, variables] of [
      [Q.pin, { id, pinned: true }],
      [Q.visibility, { id, visibility: 'LEADS' }],
    ] as const) {
      expect((await gql('teacher1', query, variables)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
    }
    expect((await ok('teacher2', Q.pin, { id, pinned: true })).pinMemoryEntry.pinned).toBe(true);
    expect((await titles('staff'))[0]).toBe('Pin me');
  });

  it('an entry kept to leads is gone for everyone else, also by its id', async () => {
    const { id } = await save('teacher1', { title: 'Soon kept to leads' });
    await ok('admin', Q.visibility, { id, visibility: 'LEADS' });
    expect(await titles('teacher1', { search: 'Soon kept' })).toEqual([]);
    expect(await titles('teacher2', { search: 'Soon kept' })).toEqual(['Soon kept to leads']);
    const changed = await gql('teacher1', Q.save, { input: { id, kind: 'NOTE', title: 'Mine again' } });
    expect(changed.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });
});
