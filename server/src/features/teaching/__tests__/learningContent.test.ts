import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const FIELDS = `id type title isPublished reviewStatus reviewNote isMine authorName itemCount
  items { id title } gradeFrom gradeTo tags mediaUrl viewCount likeCount`;
const LIST = `query($filter: LearningContentListFilter, $cursor: String, $limit: Int, $search: String) {
  myLearningContent(filter: $filter, cursor: $cursor, limit: $limit, search: $search) {
    items { ${FIELDS} } nextCursor hasMore } }`;
const CREATE = `mutation($input: LearningContentInput!) { createLearningContent(input: $input) { ${FIELDS} } }`;
const UPDATE = `mutation($id: ID!, $input: LearningContentInput!) { updateLearningContent(id: $id, input: $input) { ${FIELDS} } }`;
const PUBLISH = `mutation($id: ID!, $on: Boolean!) { setLearningContentPublished(id: $id, isPublished: $on) {
  id isPublished reviewStatus } }`;
const SUBMIT = `mutation($id: ID!) { submitLearningContent(id: $id) { id reviewStatus reviewNote } }`;
const REJECT = `mutation($id: ID!, $note: String!) { rejectLearningContent(id: $id, note: $note) { id reviewStatus reviewNote } }`;
const DELETE = `mutation($id: ID!) { deleteLearningContent(id: $id) { success message } }`;

type Who = { token: string; id: string };
type Item = {
  id: string;
  title: string;
  isPublished: boolean;
  reviewStatus: string;
  type: string;
  isMine: boolean;
  itemCount: number;
};
let h: Harness;
let admin: Who;
let teacher: Who;
let otherTeacher: Who;

async function ok(query: string, variables: Record<string, unknown>, who: Who) {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

const fact = (title: string, extra: Record<string, unknown> = {}) => ({ type: 'FACT', title, tags: [], ...extra });
const create = async (who: Who, input: Record<string, unknown>): Promise<Item> =>
  (await ok(CREATE, { input }, who)).createLearningContent;
const list = async (who: Who, variables: Record<string, unknown>): Promise<Item[]> =>
  (await ok(LIST, variables, who)).myLearningContent.items;

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  otherTeacher = await h.signIn('teacher2');
});

afterAll(() => h?.close());

describe('a piece through review', () => {
  it('goes from draft to waiting, back with a note, waiting again and published', async () => {
    const draft = await create(teacher, fact('Zero is even', { category: 'mathematics', gradeFrom: 2, gradeTo: 4 }));
    expect(draft).toMatchObject({ isPublished: false, reviewStatus: 'DRAFT', isMine: true });
    expect((await ok(SUBMIT, { id: draft.id }, teacher)).submitLearningContent.reviewStatus).toBe('PENDING');
    expect(codeOf(await h.gql(SUBMIT, { id: draft.id }, teacher.token))).toBe('BAD_USER_INPUT');
    expect((await list(admin, { filter: 'PENDING_REVIEW' })).map((i) => i.id)).toContain(draft.id);

    expect(codeOf(await h.gql(REJECT, { id: draft.id, note: '   ' }, admin.token))).toBe('BAD_USER_INPUT');
    const back = (await ok(REJECT, { id: draft.id, note: ' Add an example. ' }, admin)).rejectLearningContent;
    expect(back).toMatchObject({ reviewStatus: 'REJECTED', reviewNote: 'Add an example.' });

    await ok(SUBMIT, { id: draft.id }, teacher);
    expect((await ok(PUBLISH, { id: draft.id, on: true }, admin)).setLearningContentPublished).toMatchObject({
      isPublished: true,
      reviewStatus: 'APPROVED',
    });
    // What students see must have been approved: a teacher's edit takes it down until it is again.
    const edited = (await ok(UPDATE, { id: draft.id, input: fact('Zero is an even number') }, teacher))
      .updateLearningContent;
    expect(edited).toMatchObject({ isPublished: false, reviewStatus: 'PENDING', title: 'Zero is an even number' });
  });
});

describe('who may do what', () => {
  it('lets a teacher take down but never publish their own, and touch no one else’s', async () => {
    const mine = await create(teacher, fact('Ants never sleep'));
    expect(codeOf(await h.gql(PUBLISH, { id: mine.id, on: true }, teacher.token))).toBe('FORBIDDEN');
    await ok(PUBLISH, { id: mine.id, on: true }, admin);
    expect((await ok(PUBLISH, { id: mine.id, on: false }, teacher)).setLearningContentPublished.isPublished).toBe(
      false,
    );
    const theirs = await create(otherTeacher, fact('A draft of someone else'));
    for (const [query, variables] of [
      [UPDATE, { id: theirs.id, input: fact('Taken over') }],
      [DELETE, { id: theirs.id }],
      [SUBMIT, { id: theirs.id }],
    ] as const) {
      expect(codeOf(await h.gql(query, variables, teacher.token))).toBe('NOT_FOUND');
    }
    expect((await list(teacher, { filter: 'ALL', limit: 50 })).map((i) => i.id)).not.toContain(theirs.id);
    expect(codeOf(await h.gql(REJECT, { id: theirs.id, note: 'x' }, teacher.token))).toBe('FORBIDDEN');
  });

  it('refuses server-owned fields in the input', async () => {
    const answer = await h.gql(CREATE, { input: { ...fact('Sneaky'), isPublished: true } }, teacher.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });
});

describe('the form’s input', () => {
  it.each([
    ['a blank title', fact('   ')],
    ['from above to', fact('Grades', { gradeFrom: 6, gradeTo: 3 })],
    ['a grade past 12', fact('Grades', { gradeTo: 13 })],
    ['a script link', fact('Link', { mediaUrl: 'javascript:alert(1)' })],
    ['a module without items', { type: 'MODULE', title: 'Empty module', items: [] }],
    ['an unknown type', { type: 'POSTER', title: 'Poster' }],
  ])('refuses %s', async (_, input) => {
    expect(codeOf(await h.gql(CREATE, { input }, teacher.token))).toBe('BAD_USER_INPUT');
  });

  it('keeps a module to 50 items of other kinds, never itself', async () => {
    const pieces: Item[] = [];
    for (let i = 0; i < 51; i += 1) pieces.push(await create(teacher, fact(`Piece ${i}`)));
    const ids = pieces.map((p) => p.id);
    const module = (
      await ok(CREATE, { input: { type: 'MODULE', title: 'Big module', items: ids.slice(0, 50) } }, teacher)
    ).createLearningContent;
    expect(module.itemCount).toBe(50);
    for (const items of [ids, [...ids.slice(0, 2), module.id], [ids[0], ids[0]]]) {
      const answer = await h.gql(
        UPDATE,
        { id: module.id, input: { type: 'MODULE', title: 'Big', items } },
        teacher.token,
      );
      expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    }
    const nested = await h.gql(
      CREATE,
      { input: { type: 'MODULE', title: 'Nested', items: [module.id] } },
      teacher.token,
    );
    expect(codeOf(nested)).toBe('BAD_USER_INPUT');
    const options = await list(teacher, { filter: 'MODULE_ITEMS', limit: 50, search: 'module' });
    expect(options.map((o) => o.type)).not.toContain('MODULE');
  });
});

describe('the list', () => {
  it('pages with a cursor, newest first, and deletes', async () => {
    const first = await list(admin, { filter: 'ALL', limit: 2 });
    const answer = (await ok(LIST, { filter: 'ALL', limit: 2 }, admin)).myLearningContent;
    expect(answer.hasMore).toBe(true);
    const next = await list(admin, { filter: 'ALL', limit: 2, cursor: answer.nextCursor });
    expect(next.map((i) => i.id)).not.toContain(first[0].id);
    expect(codeOf(await h.gql(LIST, { cursor: '-4' }, admin.token))).toBe('BAD_USER_INPUT');

    const gone = await create(teacher, fact('Short-lived'));
    expect((await ok(DELETE, { id: gone.id }, teacher)).deleteLearningContent.success).toBe(true);
    expect((await list(teacher, { filter: 'MINE', limit: 50, search: 'Short-lived' })).length).toBe(0);
  });

  it('shows the demo school’s content by filter', async () => {
    const numbers = await list(admin, { filter: 'ALL', limit: 50, search: 'numbers around' });
    expect(numbers.map((i) => [i.title, i.itemCount])).toEqual([['Numbers Around Us', 2]]);
    const waiting = await list(admin, { filter: 'PENDING_REVIEW', limit: 50, search: 'Proverbs' });
    expect(waiting.map((i) => i.title)).toEqual(['Proverbs and Their Meanings']);
  });
});
