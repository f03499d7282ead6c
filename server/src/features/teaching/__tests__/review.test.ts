import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { saveDocument } from '../../../sync/saveDocument.js';
import { unreadCount } from '../../../shared/feed.js';

const NOTE = `id reviewStatus reviewNote hasOpenFlag flags { comment resolved } teacher { id }`;
const NOTES = `query($input: LessonNoteQueryInput!) { lessonNotes(input: $input) { total items { ${NOTE} updatedAt } } }`;
const FLAG = `mutation($input: FlagLessonNoteInput!) { flagLessonNote(input: $input) { ${NOTE} } }`;
const APPROVE_NOTES = `mutation($ids: [ID!]!) { approveLessonNotes(ids: $ids) { ${NOTE} } }`;
const RETURN = `mutation($id: ID!, $note: String!) { returnLessonNote(id: $id, note: $note) { ${NOTE} } }`;
const SCHEME = `id status openConflictCount coAuthors { signedOff } revisionNotes { week comment resolved }`;
const SCHEMES = `query($input: SchemeOfWorkQueryInput!) { schemeOfWorks(input: $input) { total items { id status } } }`;
const WEEK = `id weekNumber version syncStatus objective activities resources status topic { id title } topics { strand topic { id title status } } conflictVersions { objective }`;
const WEEKS = `query($input: SchemeOfWorkWeekQueryInput!) { schemeOfWorkWeeks(input: $input) { total items { ${WEEK} } } }`;
const APPROVE = `mutation($id: ID!) { approveSchemeOfWork(id: $id) { ${SCHEME} } }`;
const APPROVE_MANY = `mutation($ids: [ID!]!) { approveSchemesOfWork(ids: $ids) { approved { id status displayName } failed { id reason } } }`;
const REVISE = `mutation($input: RequestSchemeOfWorkRevisionInput!) { requestSchemeOfWorkRevision(input: $input) { ${SCHEME} } }`;
const RESOLVE = `mutation($input: ResolveSchemeOfWorkWeekConflictInput!) { resolveSchemeOfWorkWeekConflict(input: $input) { ${WEEK} } }`;

type Who = { token: string; id: string };
type Data = Record<string, unknown>;
let h: Harness;
let admin: Who;
let teacher1: Who;

const schoolId = () => h.server.demo!.schoolId;
const storage = () => h.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const record = (collection: string, id: string) => storage().getRecord(collection, id)!;
const put = (collection: string, data: Data) =>
  saveDocument(h.server.services, { collection, schoolId: schoolId(), data: { schoolId: schoolId(), ...data } });

async function ok(query: string, variables: Data, who: Who = admin) {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

/** A note of teacher1's, waiting for review. */
const newNote = (data: Data = {}) =>
  put('lesson_notes', {
    teacherId: teacher1.id,
    subjectId: live('subjects')[0].id,
    termId: h.server.demo!.termIds[0],
    classSectionId: h.server.demo!.classSectionIds[0],
    weekNumber: 9,
    content: '<p>Plan</p>',
    flags: [],
    hasOpenFlag: false,
    reviewStatus: 'PENDING',
    ...data,
  });

const topic = (title: string, status = 'APPROVED') =>
  put('curriculum_topics', { title, status, classGrade: 0, subjectId: live('subjects')[0].id, source: 'TEACHER' });
const topicEntry = (t: { id: string; data: Data }) => ({
  strand: null,
  topic: { id: t.id, title: t.data.title, objective: null, status: t.data.status },
});

/** A scheme signed off by teacher1, waiting for approval, with three weeks. */
function newScheme(weekData: (n: number) => Data = () => ({})) {
  const scheme = put('schemes_of_work', {
    subjectId: live('subjects')[0].id,
    termId: h.server.demo!.termIds[0],
    classGrade: 0,
    displayName: `Scheme ${Math.random().toString(36).slice(2, 7)}`,
    status: 'PENDING_ADMIN_APPROVAL',
    totalWeeks: 3,
    coAuthors: [{ id: 'a1', signedOff: true, signedOffAt: '2026-01-01T00:00:00.000Z', teacher: { id: teacher1.id } }],
    revisionNotes: [],
  });
  const weeks = [1, 2, 3].map((n) =>
    put('scheme_of_work_weeks', {
      schemeOfWorkId: scheme.id,
      weekNumber: n,
      topics: [],
      resources: [],
      status: 'DRAFT',
      syncStatus: 'SYNCED',
      ...weekData(n),
    }),
  );
  return { scheme, weeks };
}

const version = (over: Data) => ({
  objective: 'A objective',
  activities: 'A activities',
  resources: ['A book'],
  status: 'DRAFT',
  topic: null,
  topics: [],
  editedBy: { id: teacher1.id },
  ...over,
});

/** A week in conflict between two versions (two or as many as given). */
function conflictWeek(versions: Data[]) {
  const { weeks } = newScheme((n) =>
    n === 2 ? { syncStatus: 'CONFLICT', conflictVersions: versions, objective: 'stored' } : {},
  );
  return weeks[1];
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
});
afterAll(() => h.close());

describe('who may review', () => {
  it('refuses a teacher every review operation', async () => {
    const note = newNote();
    const { scheme, weeks } = newScheme();
    const calls: Array<[string, Data]> = [
      [NOTES, { input: {} }],
      [FLAG, { input: { id: note.id, comment: 'x', flaggedById: teacher1.id, flaggedByModel: 'Teacher' } }],
      [APPROVE_NOTES, { ids: [note.id] }],
      [RETURN, { id: note.id, note: 'x' }],
      [SCHEMES, { input: {} }],
      [WEEKS, { input: { schemeOfWork: scheme.id } }],
      [APPROVE, { id: scheme.id }],
      [APPROVE_MANY, { ids: [scheme.id] }],
      [REVISE, { input: { id: scheme.id, week: 1, comment: 'x' } }],
      [RESOLVE, { input: { id: weeks[0].id, choice: 'FIRST', resolvedById: teacher1.id, resolvedByModel: 'Teacher' } }],
    ];
    for (const [query, variables] of calls) {
      expect(codeOf(await h.gql(query, variables, teacher1.token)), query).toBe('FORBIDDEN');
    }
    expect(record('lesson_notes', note.id).data.reviewStatus).toBe('PENDING');
    expect(record('schemes_of_work', scheme.id).data.status).toBe('PENDING_ADMIN_APPROVAL');
  });

  it.each([
    ['another id', () => ({ id: teacher1.id, model: 'School' })],
    ['another model', (a: Who) => ({ id: a.id, model: 'Teacher' })],
  ])('refuses an actor naming %s', async (_, actor) => {
    const note = newNote();
    const who = actor(admin);
    const flagged = await h.gql(
      FLAG,
      { input: { id: note.id, comment: 'Check it', flaggedById: who.id, flaggedByModel: who.model } },
      admin.token,
    );
    expect(codeOf(flagged)).toBe('FORBIDDEN');
    expect(record('lesson_notes', note.id).data.flags).toEqual([]);
    const week = conflictWeek([version({}), version({ objective: 'B' })]);
    const resolved = await h.gql(
      RESOLVE,
      { input: { id: week.id, choice: 'FIRST', resolvedById: who.id, resolvedByModel: who.model } },
      admin.token,
    );
    expect(codeOf(resolved)).toBe('FORBIDDEN');
    expect(record('scheme_of_work_weeks', week.id).data.syncStatus).toBe('CONFLICT');
  });
});

describe('lesson-note review', () => {
  it('lists by filter, newest first', async () => {
    const older = newNote({ reviewStatus: 'RETURNED' });
    const newer = newNote({ reviewStatus: 'RETURNED', flags: [{ id: 'f', comment: 'Look', resolved: false }] });
    const returned = (await ok(NOTES, { input: { reviewStatus: 'RETURNED', sortBy: 'updatedAt', sortOrder: 'DESC' } }))
      .lessonNotes.items as Data[];
    expect(returned.map((n) => n.id).slice(0, 2)).toEqual([newer.id, older.id]);
    const flagged = (await ok(NOTES, { input: { hasOpenFlag: true, limit: 100 } })).lessonNotes.items as Data[];
    expect(flagged.every((n) => n.hasOpenFlag)).toBe(true);
    expect(flagged.map((n) => n.id)).toContain(newer.id);
    const limited = (await ok(NOTES, { input: { limit: 2 } })).lessonNotes;
    expect(limited.items).toHaveLength(2);
    expect(limited.total).toBeGreaterThan(2);
  });

  it('approves a note and publishes the draft assignments made from it, leaving an approved note as it was', async () => {
    const note = newNote();
    const draft = put('assignments', {
      lessonNoteId: note.id,
      status: 'DRAFT',
      title: 'Week 9',
      teacherId: teacher1.id,
    });
    const other = put('assignments', { lessonNoteId: 'elsewhere', status: 'DRAFT', title: 'Other' });
    const [approved] = (await ok(APPROVE_NOTES, { ids: [note.id] })).approveLessonNotes;
    expect(approved).toMatchObject({ id: note.id, reviewStatus: 'APPROVED' });
    expect(record('assignments', draft.id).data.status).toBe('PUBLISHED');
    expect(record('assignments', other.id).data.status).toBe('DRAFT');
    const before = record('lesson_notes', note.id).updatedMs;
    const [again] = (await ok(APPROVE_NOTES, { ids: [note.id] })).approveLessonNotes;
    expect(again.reviewStatus).toBe('APPROVED');
    expect(record('lesson_notes', note.id).updatedMs).toBe(before);
  });

  it('flags a note and tells its teacher the comment', async () => {
    const note = newNote();
    const unread = unreadCount(storage(), teacher1.id);
    const flagged = (
      await ok(FLAG, {
        input: { id: note.id, comment: '  Objective is missing.  ', flaggedById: admin.id, flaggedByModel: 'School' },
      })
    ).flagLessonNote;
    expect(flagged).toMatchObject({
      hasOpenFlag: true,
      flags: [{ comment: 'Objective is missing.', resolved: false }],
    });
    expect(unreadCount(storage(), teacher1.id)).toBe(unread + 1);
  });

  it('sends a note back with its reason, and refuses a blank reason or comment', async () => {
    const note = newNote();
    expect(codeOf(await h.gql(RETURN, { id: note.id, note: '   ' }, admin.token))).toBe('BAD_USER_INPUT');
    const blankFlag = await h.gql(
      FLAG,
      { input: { id: note.id, comment: ' ', flaggedById: admin.id, flaggedByModel: 'School' } },
      admin.token,
    );
    expect(codeOf(blankFlag)).toBe('BAD_USER_INPUT');
    const returned = (await ok(RETURN, { id: note.id, note: 'Add the homework.' })).returnLessonNote;
    expect(returned).toMatchObject({ reviewStatus: 'RETURNED', reviewNote: 'Add the homework.' });
  });

  it('refuses a note of no school of the caller, changing nothing', async () => {
    const note = newNote();
    const answer = await h.gql(APPROVE_NOTES, { ids: [note.id, 'missing'] }, admin.token);
    expect(codeOf(answer)).toBe('NOT_FOUND');
    expect(record('lesson_notes', note.id).data.reviewStatus).toBe('PENDING');
  });
});

describe('scheme-of-work review', () => {
  it('lists schemes by status and weeks by scheme or in conflict', async () => {
    const { scheme } = newScheme();
    const week = conflictWeek([version({}), version({})]);
    const pending = (await ok(SCHEMES, { input: { status: 'PENDING_ADMIN_APPROVAL', limit: 50 } })).schemeOfWorks;
    expect(pending.items.map((s: Data) => s.id)).toContain(scheme.id);
    expect(pending.items.every((s: Data) => s.status === 'PENDING_ADMIN_APPROVAL')).toBe(true);
    const weeks = (await ok(WEEKS, { input: { schemeOfWork: scheme.id, limit: 100 } })).schemeOfWorkWeeks.items;
    expect(weeks.map((w: Data) => w.weekNumber)).toEqual([1, 2, 3]);
    const conflicts = (await ok(WEEKS, { input: { syncStatus: 'CONFLICT', limit: 50 } })).schemeOfWorkWeeks.items;
    expect(conflicts.map((w: Data) => w.id)).toContain(week.id);
    expect(conflicts.every((w: Data) => w.syncStatus === 'CONFLICT')).toBe(true);
  });

  it('approves a scheme: its pending topics join the library and the co-authors are told', async () => {
    const fresh = topic('Fresh topic', 'PENDING_REVIEW');
    const { scheme, weeks } = newScheme((n) => (n === 1 ? { topics: [topicEntry(fresh)] } : {}));
    const unread = unreadCount(storage(), teacher1.id);
    const approved = (await ok(APPROVE, { id: scheme.id })).approveSchemeOfWork;
    expect(approved.status).toBe('APPROVED');
    expect(record('curriculum_topics', fresh.id).data.status).toBe('APPROVED');
    expect(record('scheme_of_work_weeks', weeks[0].id).data.topics).toMatchObject([{ topic: { status: 'APPROVED' } }]);
    expect(unreadCount(storage(), teacher1.id)).toBe(unread + 1);
    expect(codeOf(await h.gql(APPROVE, { id: scheme.id }, admin.token))).toBe('BAD_USER_INPUT');
  });

  it('answers a bulk approval with the conflicted scheme among the failed', async () => {
    const good = newScheme().scheme;
    const week = conflictWeek([version({}), version({})]);
    const conflicted = String(week.data.schemeOfWorkId);
    const answer = (await ok(APPROVE_MANY, { ids: [good.id, conflicted] })).approveSchemesOfWork;
    expect(answer.approved).toEqual([{ id: good.id, status: 'APPROVED', displayName: good.data.displayName }]);
    expect(answer.failed).toEqual([{ id: conflicted, reason: expect.stringMatching(/^Resolve 1 week conflict/) }]);
    expect(record('schemes_of_work', conflicted).data.status).toBe('PENDING_ADMIN_APPROVAL');
    expect(codeOf(await h.gql(APPROVE, { id: conflicted }, admin.token))).toBe('BAD_USER_INPUT');
  });

  it.each([
    ['week 0', { week: 0, comment: 'Fix it' }],
    ['a week past the last', { week: 4, comment: 'Fix it' }],
    ['a blank comment', { week: 2, comment: '  ' }],
  ])('refuses a revision request for %s', async (_, input) => {
    const { scheme } = newScheme();
    expect(codeOf(await h.gql(REVISE, { input: { id: scheme.id, ...input } }, admin.token))).toBe('BAD_USER_INPUT');
    expect(record('schemes_of_work', scheme.id).data.status).toBe('PENDING_ADMIN_APPROVAL');
  });

  it('sends one week back: a revision note, sign-offs reset, REVISION_REQUESTED', async () => {
    const { scheme } = newScheme();
    const sent = (await ok(REVISE, { input: { id: scheme.id, week: 3, comment: ' Add resources. ' } }))
      .requestSchemeOfWorkRevision;
    expect(sent).toMatchObject({
      status: 'REVISION_REQUESTED',
      coAuthors: [{ signedOff: false }],
      revisionNotes: [{ week: 3, comment: 'Add resources.', resolved: false }],
    });
  });
});

describe('resolving a week conflict', () => {
  const a = () => version({ topics: [topicEntry(topicA)], topic: { id: topicA.id, title: 'Topic A' } });
  const b = () =>
    version({
      objective: 'B objective',
      activities: 'B activities',
      resources: ['B book'],
      status: 'COMPLETE',
      topics: [topicEntry(topicB)],
      topic: { id: topicB.id, title: 'Topic B' },
    });
  let topicA: ReturnType<typeof topic>;
  let topicB: ReturnType<typeof topic>;
  beforeAll(() => {
    topicA = topic('Topic A');
    topicB = topic('Topic B');
  });

  it.each([
    ['version B whole', 'SECOND', undefined, ['Topic B', 'B objective', 'B activities', ['B book'], 'COMPLETE']],
    ['version A whole', 'FIRST', undefined, ['Topic A', 'A objective', 'A activities', ['A book'], 'DRAFT']],
    [
      'B with A’s objective',
      'SECOND',
      { objective: 'FIRST' },
      ['Topic B', 'A objective', 'B activities', ['B book'], 'COMPLETE'],
    ],
    ['A with B’s topic', 'FIRST', { topic: 'SECOND' }, ['Topic B', 'A objective', 'A activities', ['A book'], 'DRAFT']],
    [
      'A with B’s topics',
      'FIRST',
      { topics: 'SECOND' },
      ['Topic B', 'A objective', 'A activities', ['A book'], 'DRAFT'],
    ],
  ])('writes %s', async (_, choice, fieldChoices, [title, objective, activities, resources, status]) => {
    const week = conflictWeek([a(), b()]);
    const before = record('scheme_of_work_weeks', week.id).version!;
    const out = (
      await ok(RESOLVE, {
        input: { id: week.id, choice, fieldChoices, resolvedById: admin.id, resolvedByModel: 'School' },
      })
    ).resolveSchemeOfWorkWeekConflict;
    expect(out).toMatchObject({ syncStatus: 'SYNCED', objective, activities, resources, status, conflictVersions: [] });
    expect(out.topics).toMatchObject([{ topic: { title, status: 'APPROVED' } }]);
    expect(out.version).toBe(before + 1);
  });

  it.each([
    ['one stored version', 'one', 'FIRST', undefined],
    ['an unknown choice', null, 'THIRD', undefined],
    ['an unknown field', null, 'FIRST', { colour: 'SECOND' }],
    ['a field choice that is not a side', null, 'FIRST', { objective: 'BOTH' }],
  ])('refuses %s, keeping the conflict', async (_, versions, choice, fieldChoices) => {
    const week = conflictWeek(versions === 'one' ? [version({})] : [version({}), version({ objective: 'B' })]);
    const answer = await h.gql(
      RESOLVE,
      { input: { id: week.id, choice, fieldChoices, resolvedById: admin.id, resolvedByModel: 'School' } },
      admin.token,
    );
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(record('scheme_of_work_weeks', week.id).data.syncStatus).toBe('CONFLICT');
  });
});
