import { createClient } from 'graphql-ws';
import WebSocket from 'ws';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, waitFor, type Harness } from '../../../testing/harness.js';
import { saveDocument } from '../../../sync/saveDocument.js';

const SCHEME = `id status displayName totalWeeks openConflictCount allSignedOff completedWeeks
  coAuthors { signedOff teacher { id firstName } } subject { id name } school { id }`;
const WEEK = `id weekNumber version status syncStatus topic { id title } topics { strand topic { id title status } }
  objective lockedBy { id } conflictVersions { objective baseVersion editedBy { id } }`;
const OPEN = `mutation($input: GetOrCreateSchemeOfWorkInput!) { getOrCreateSchemeOfWork(input: $input) { ${SCHEME} } }`;
const SIGN_OFF = `mutation($id: ID!, $teacherId: ID!) { signOffSchemeOfWork(id: $id, teacherId: $teacherId) { ${SCHEME} } }`;
const UPDATE = `mutation($input: UpdateSchemeOfWorkWeekInput!) { updateSchemeOfWorkWeek(input: $input) { ${WEEK} } }`;
const LOCK = `mutation($id: ID!) { acquireWeekLock(id: $id) { ${WEEK} } }`;
const TEMPLATE = `mutation($id: ID!) { applyNationalCurriculumTemplate(schemeOfWorkId: $id) { ${WEEK} } }`;
const TOPICS = `query($input: CurriculumTopicQueryInput!) { curriculumTopics(input: $input) { total items { id title status } } }`;
const NEW_TOPIC = `mutation($input: CreateCurriculumTopicInput!) { createCurriculumTopic(input: $input) { id title status } }`;
const WEEK_SUB = `subscription($id: ID!) { schemeOfWorkWeekUpdated(schemeOfWorkId: $id) { id objective } }`;

type Who = { token: string; id: string };
let h: Harness;
let teacher1: Who;
let teacher2: Who;
let admin: Who;
let otherSchool: string;
let seq = 0;

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const maths = () => live('subjects').find((s) => s.data.name === 'Mathematics')!.id;
const english = () => live('subjects').find((s) => s.data.name === 'English Language')!.id;

async function ok(query: string, variables: Record<string, unknown>, who: Who) {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

/** A fresh scheme (the subject at a level, in a term of its own) with both teachers as co-authors. */
const newTerm = () =>
  saveDocument(h.server.services, {
    collection: 'terms',
    schoolId: schoolId(),
    data: { sessionId: h.server.demo!.sessionId, name: `Term ${++seq}`, start: '2026-01-05', end: '2026-02-13' },
  });

async function freshScheme(subject: () => string, classGrade: number) {
  const term = newTerm();
  const data = await ok(OPEN, { input: { subject: subject(), classGrade, term: term.id } }, teacher1);
  const scheme = data.getOrCreateSchemeOfWork;
  const weeks = live('scheme_of_work_weeks')
    .filter((w) => w.data.schemeOfWorkId === scheme.id)
    .sort((a, b) => Number(a.data.weekNumber) - Number(b.data.weekNumber));
  return { scheme, weeks, termId: term.id };
}

async function push(who: Who, change: Record<string, unknown>) {
  const data = await ok(
    pushDoc('syncTeacherSchemeOfWorkWeek'),
    {
      input: {
        storeName: 'scheme_of_work_weeks',
        changes: [{ changeId: `sw-${++seq}`, operation: 'update', ...change }],
      },
    },
    who,
  );
  return data.syncTeacherSchemeOfWorkWeek as {
    syncedIds: string[];
    conflicts: Array<{ kind: string; reason: string }>;
  };
}

beforeAll(async () => {
  h = await startHarness();
  teacher1 = await h.signIn('teacher1');
  teacher2 = await h.signIn('teacher2');
  admin = await h.signIn('admin');
  // teacher2 takes Mathematics at JSS 3 beside teacher1, so both write that scheme.
  saveDocument(h.server.services, {
    collection: 'subject_assignments',
    schoolId: schoolId(),
    data: { subjectId: maths(), teacherId: teacher2.id, classes: [2] },
  });
  const signup = await h.gql('mutation { signup(email: "schemes@example.test", password: "schemes-pass") { token } }');
  otherSchool = signup.data.signup.token;
});

afterAll(() => h?.close());

describe('opening and signing off a scheme', () => {
  it('makes the scheme once with its weeks and the level’s teachers as co-authors', async () => {
    const input = { subject: maths(), classGrade: 2, term: newTerm().id };
    const first = (await ok(OPEN, { input }, teacher1)).getOrCreateSchemeOfWork;
    const again = (await ok(OPEN, { input }, teacher2)).getOrCreateSchemeOfWork;
    expect(again.id).toBe(first.id);
    expect(first).toMatchObject({ status: 'DRAFT', displayName: 'Mathematics · JSS 3', openConflictCount: 0 });
    expect(first.totalWeeks).toBeGreaterThan(0);
    expect(first.coAuthors.map((a: { teacher: { id: string } }) => a.teacher.id).sort()).toEqual(
      [teacher1.id, teacher2.id].sort(),
    );
    // Not a teacher of English at JSS 3.
    expect(codeOf(await h.gql(OPEN, { input: { ...input, subject: english() } }, teacher1.token))).toBe('FORBIDDEN');
  });

  it('waits for every co-author, refuses signing for someone else, then awaits the administrator', async () => {
    const { scheme } = await freshScheme(maths, 2);
    const forOther = await h.gql(SIGN_OFF, { id: scheme.id, teacherId: teacher2.id }, teacher1.token);
    expect(codeOf(forOther)).toBe('FORBIDDEN');
    const one = (await ok(SIGN_OFF, { id: scheme.id, teacherId: teacher1.id }, teacher1)).signOffSchemeOfWork;
    expect(one).toMatchObject({ status: 'DRAFT', allSignedOff: false });
    const both = (await ok(SIGN_OFF, { id: scheme.id, teacherId: teacher2.id }, teacher2)).signOffSchemeOfWork;
    expect(both).toMatchObject({ status: 'PENDING_ADMIN_APPROVAL', allSignedOff: true });
    const late = await h.gql(SIGN_OFF, { id: scheme.id, teacherId: teacher1.id }, teacher1.token);
    expect(codeOf(late)).toBe('BAD_USER_INPUT');
  });
});

describe('writing weeks', () => {
  it('stores EMPTY with a topic as DRAFT, raises the version and refuses an unknown topic', async () => {
    const { scheme, weeks } = await freshScheme(maths, 2);
    const topic = (await ok(NEW_TOPIC, { input: { subject: maths(), classGrade: 2, title: ' Fractions ' } }, teacher1))
      .createCurriculumTopic;
    expect(topic).toMatchObject({ title: 'Fractions', status: 'PENDING_REVIEW' });
    const same = await ok(NEW_TOPIC, { input: { subject: maths(), classGrade: 2, title: 'fractions' } }, teacher2);
    expect(same.createCurriculumTopic.id).toBe(topic.id);
    const saved = (
      await ok(
        UPDATE,
        { input: { id: weeks[0].id, topics: [{ strand: null, topic: topic.id }], status: 'EMPTY', baseVersion: 1 } },
        teacher1,
      )
    ).updateSchemeOfWorkWeek;
    expect(saved).toMatchObject({ status: 'DRAFT', version: 2, topic: { title: 'Fractions' } });
    const unknown = await h.gql(
      UPDATE,
      { input: { id: weeks[1].id, topics: [{ strand: null, topic: 'nope' }], baseVersion: 1 } },
      teacher1.token,
    );
    expect(codeOf(unknown)).toBe('BAD_USER_INPUT');
    const found = (await ok(TOPICS, { input: { subject: maths(), classGrade: 2, search: 'FRAC' } }, teacher2))
      .curriculumTopics;
    expect(found.items.map((t: { id: string }) => t.id)).toContain(topic.id);
    expect(scheme.status).toBe('DRAFT');
  });

  it('keeps two saves from one version as a conflict, then refuses saves and the sign-off', async () => {
    const { scheme, weeks } = await freshScheme(maths, 2);
    const week = weeks[1].id;
    await ok(UPDATE, { input: { id: week, objective: 'From A', baseVersion: 1 } }, teacher1);
    const second = (await ok(UPDATE, { input: { id: week, objective: 'From B', baseVersion: 1 } }, teacher2))
      .updateSchemeOfWorkWeek;
    expect(second).toMatchObject({ syncStatus: 'CONFLICT', objective: 'From A' });
    expect(second.conflictVersions).toEqual([
      expect.objectContaining({ objective: 'From A', editedBy: { id: teacher1.id } }),
      expect.objectContaining({ objective: 'From B', baseVersion: 1, editedBy: { id: teacher2.id } }),
    ]);
    const refused = await h.gql(UPDATE, { input: { id: week, objective: 'C', baseVersion: 3 } }, teacher1.token);
    expect(refused.errors?.[0]?.message).toMatch(/two versions waiting for the administrator/);
    const signOff = await h.gql(SIGN_OFF, { id: scheme.id, teacherId: teacher1.id }, teacher1.token);
    expect(signOff.errors?.[0]?.message).toMatch(/^Resolve 1 conflict first/);
  });

  it('takes a lock without moving the version', async () => {
    const { weeks } = await freshScheme(maths, 2);
    const locked = (await ok(LOCK, { id: weeks[0].id }, teacher2)).acquireWeekLock;
    expect(locked).toMatchObject({ lockedBy: { id: teacher2.id }, version: 1 });
    // The administrator is no co-author.
    expect(codeOf(await h.gql(LOCK, { id: weeks[0].id }, admin.token))).toBe('FORBIDDEN');
  });
});

describe('pushing weeks', () => {
  it.each([
    ['an unknown status', { status: 'APPROVED' }, /A week's status is one of/],
    ['a conflict mark', { syncStatus: 'CONFLICT' }, /Only the server sets syncStatus/],
    ['another scheme', { schemeOfWorkId: 'elsewhere' }, /Only the server sets schemeOfWorkId/],
    ['someone else’s lock', { lockedBy: { id: 'someone' } }, /lock only for themselves/],
  ])('refuses a push setting %s', async (_what, data, reason) => {
    const { weeks } = await freshScheme(maths, 2);
    const answer = await push(teacher1, { id: weeks[0].id, baseVersion: 1, data: { objective: 'x', ...data } });
    expect(answer.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: expect.stringMatching(reason) }),
    ]);
  });

  it('takes the status the week editor gives, as the save online does', async () => {
    const { weeks } = await freshScheme(maths, 2);
    const id = weeks[1].id;
    expect(
      (await push(teacher1, { id, baseVersion: 1, data: { objective: 'x', status: 'COMPLETE' } })).syncedIds,
    ).toEqual([id]);
    expect(storage().getRecord('scheme_of_work_weeks', id)!.data.status).toBe('COMPLETE');
  });

  it('applies a stale push as a conflict and refuses the next one', async () => {
    const { weeks } = await freshScheme(maths, 2);
    const id = weeks[2].id;
    expect((await push(teacher1, { id, baseVersion: 1, data: { objective: 'A' } })).syncedIds).toEqual([id]);
    expect((await push(teacher2, { id, baseVersion: 1, data: { objective: 'B' } })).syncedIds).toEqual([id]);
    const stored = storage().getRecord('scheme_of_work_weeks', id)!;
    expect(stored.data).toMatchObject({ syncStatus: 'CONFLICT', objective: 'A' });
    expect((stored.data.conflictVersions as Array<{ objective: string }>).map((v) => v.objective)).toEqual(['A', 'B']);
    const next = await push(teacher1, { id, baseVersion: stored.version, data: { objective: 'C' } });
    expect(next.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
  });
});

describe('a scheme sent back for revision', () => {
  it('opens only the weeks a note names, and a save of such a week answers its note', async () => {
    const { scheme, weeks } = await freshScheme(maths, 2);
    const stored = storage().getRecord('schemes_of_work', scheme.id)!;
    saveDocument(h.server.services, {
      collection: 'schemes_of_work',
      schoolId: schoolId(),
      id: scheme.id,
      data: {
        ...stored.data,
        status: 'REVISION_REQUESTED',
        revisionNotes: [{ id: 'n1', week: 2, comment: 'Too thin', resolved: false }],
      },
    });
    const refused = await push(teacher1, { id: weeks[2].id, baseVersion: 1, data: { objective: 'x' } });
    expect(refused.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
    expect((await push(teacher1, { id: weeks[1].id, baseVersion: 1, data: { objective: 'More' } })).syncedIds).toEqual([
      weeks[1].id,
    ]);
    const notes = storage().getRecord('schemes_of_work', scheme.id)!.data.revisionNotes as Array<{ resolved: boolean }>;
    expect(notes).toEqual([expect.objectContaining({ resolved: true })]);
  });
});

describe('the national curriculum template', () => {
  it('fills an empty scheme and is refused once it has content', async () => {
    const { scheme } = await freshScheme(maths, 0);
    const filled = (await ok(TEMPLATE, { id: scheme.id }, teacher1)).applyNationalCurriculumTemplate;
    expect(filled.length).toBeGreaterThan(0);
    expect(filled[0]).toMatchObject({ weekNumber: 1, status: 'DRAFT', topic: { title: 'Whole numbers' } });
    const again = await h.gql(TEMPLATE, { id: scheme.id }, teacher1.token);
    expect(again.errors?.[0]?.message).toMatch(/already has content/);
  });
});

describe('following a scheme', () => {
  it('tells the scheme’s school of a week saved, and refuses another school', async () => {
    const { scheme, weeks } = await freshScheme(maths, 2);
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${teacher2.token}` },
      retryAttempts: 0,
    });
    const got: Array<{ id: string; objective: string }> = [];
    client.subscribe(
      { query: WEEK_SUB, variables: { id: scheme.id } },
      {
        next: (r) => got.push((r.data as any).schemeOfWorkWeekUpdated),
        error: () => undefined,
        complete: () => undefined,
      },
    );
    try {
      let version = 1;
      await waitFor(async () => {
        const saved = await h.gql(
          UPDATE,
          { input: { id: weeks[0].id, objective: 'Live', baseVersion: version } },
          teacher1.token,
        );
        version = saved.data?.updateSchemeOfWorkWeek?.version ?? version;
        return got.length > 0;
      });
      expect(got[0]).toMatchObject({ id: weeks[0].id, objective: 'Live' });
    } finally {
      await client.dispose();
    }
    const other = await h.ws(WEEK_SUB, { id: scheme.id }, otherSchool);
    expect(codeOf(other)).toBe('NOT_FOUND');
  });
});
