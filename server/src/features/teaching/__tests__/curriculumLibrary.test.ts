import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const TOPIC = 'id title objective status source classGrade classGradeName usageCount approvedBy subject { id name }';
const TOPICS = `query($input: CurriculumTopicQueryInput!) { curriculumTopics(input: $input) { total items { ${TOPIC} } } }`;
const CREATE = `mutation($input: CreateCurriculumTopicInput!) { createCurriculumTopic(input: $input) { ${TOPIC} } }`;
const APPROVE = `mutation($id: ID!, $approverId: ID!, $approverModel: String!) {
  approveCurriculumTopic(id: $id, approverId: $approverId, approverModel: $approverModel) { ${TOPIC} } }`;
const REJECT = `mutation($id: ID!) { rejectCurriculumTopic(id: $id) { ${TOPIC} } }`;
const BULK = `mutation($input: BulkImportCurriculumTopicsInput!) { bulkImportCurriculumTopics(input: $input) { ${TOPIC} } }`;
const NATIONAL = `mutation($input: ImportNationalCurriculumTopicsInput!) {
  importNationalCurriculumTopics(input: $input) { ${TOPIC} } }`;

type Who = { token: string; id: string };
let h: Harness;
let admin: Who;
let teacher: Who;

const schoolId = () => h.server.demo!.schoolId;
const subjectId = (name: string) =>
  h.server.services.storage
    .listLive({ collection: 'subjects', schoolId: schoolId(), where: [], offset: 0, limit: 1000 })
    .items.find((s) => s.data.name === name)!.id;

async function ok(query: string, variables: Record<string, unknown>, who: Who) {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

async function topics(input: Record<string, unknown>) {
  return (await ok(TOPICS, { input: { limit: 100, ...input } }, admin)).curriculumTopics.items as Array<{
    id: string;
    title: string;
    status: string;
    usageCount: number;
  }>;
}

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
});

afterAll(() => h?.close());

describe('the library list', () => {
  it('filters by status, subject, class level and a search over title and objective, and counts uses in weeks', async () => {
    const pending = await topics({ status: 'PENDING_REVIEW' });
    expect(pending.map((t) => t.title).sort()).toEqual(['Phrasal verbs', 'Renewable energy', 'Sets and Venn diagrams']);
    const jss3Maths = await topics({ subject: subjectId('Mathematics'), classGrade: 2 });
    // Weeks 1 to 6 of the JSS 3 Mathematics scheme each name one library topic.
    expect(jss3Maths.find((t) => t.title === 'Number bases')?.usageCount).toBe(1);
    expect(jss3Maths.find((t) => t.title === 'Revision')?.usageCount).toBe(0);
    const byObjective = await topics({ search: 'VENN DIAGRAM' });
    expect(byObjective.map((t) => t.title)).toEqual(['Sets and Venn diagrams']);
  });
});

describe('adding topics', () => {
  it('makes the administrator’s topic approved and a teacher’s pending', async () => {
    const input = { subject: subjectId('Mathematics'), classGrade: 0, title: 'Indices' };
    const mine = (await ok(CREATE, { input: { ...input, objective: 'use the laws of indices' } }, admin))
      .createCurriculumTopic;
    expect(mine).toMatchObject({ status: 'APPROVED', approvedBy: { id: admin.id, model: 'School' } });
    const theirs = (await ok(CREATE, { input: { ...input, title: 'Number lines' } }, teacher)).createCurriculumTopic;
    expect(theirs.status).toBe('PENDING_REVIEW');
  });

  it('imports rows as approved topics, all or none', async () => {
    const place = { subject: subjectId('Basic Science'), classGrade: 1 };
    const rows = [{ title: 'Habitats', objective: 'describe where animals live' }, { title: 'Food chains' }];
    const made = (await ok(BULK, { input: { ...place, topics: rows } }, admin)).bulkImportCurriculumTopics;
    expect(made.map((t: { title: string; status: string }) => [t.title, t.status])).toEqual([
      ['Habitats', 'APPROVED'],
      ['Food chains', 'APPROVED'],
    ]);
    const refused = await h.gql(
      BULK,
      { input: { ...place, topics: [{ title: 'Soil' }, { title: '  ' }] } },
      admin.token,
    );
    expect(codeOf(refused)).toBe('BAD_USER_INPUT');
    expect((await topics({ search: 'Soil' })).length).toBe(0);
  });

  it.each([
    ['Mathematics', 1, 6],
    ['Basic Science', 1, 0],
  ])('imports the national topics of %s at level %i (%i topics)', async (subject, classGrade, count) => {
    const input = { subject: subjectId(subject), classGrade, classLabel: 'ignored', subjectName: 'ignored' };
    const made = (await ok(NATIONAL, { input }, admin)).importNationalCurriculumTopics;
    expect(made).toHaveLength(count);
    for (const topic of made) expect(topic).toMatchObject({ status: 'APPROVED', source: 'NATIONAL' });
  });
});

describe('reviewing topics', () => {
  it.each([
    ['a teacher approving', () => teacher, () => ({ approverId: teacher.id, approverModel: 'School' }), 'FORBIDDEN'],
    [
      'an approver naming someone else',
      () => admin,
      () => ({ approverId: teacher.id, approverModel: 'School' }),
      'FORBIDDEN',
    ],
    [
      'an approver of another model',
      () => admin,
      () => ({ approverId: admin.id, approverModel: 'Teacher' }),
      'FORBIDDEN',
    ],
  ])('refuses %s', async (_, who, approver, code) => {
    const [pending] = await topics({ status: 'PENDING_REVIEW' });
    const answer = await h.gql(APPROVE, { id: pending.id, ...approver() }, who().token);
    expect(codeOf(answer)).toBe(code);
    expect((await topics({ status: 'PENDING_REVIEW' })).map((t) => t.id)).toContain(pending.id);
  });

  it('approves and rejects a waiting topic once, and the weeks naming it show the outcome', async () => {
    const [phrasal] = await topics({ search: 'Phrasal verbs' });
    const approved = (await ok(APPROVE, { id: phrasal.id, approverId: admin.id, approverModel: 'School' }, admin))
      .approveCurriculumTopic;
    expect(approved.status).toBe('APPROVED');
    const week = h.server.services.storage
      .listLive({ collection: 'scheme_of_work_weeks', schoolId: schoolId(), where: [], offset: 0, limit: 10_000 })
      .items.find((w) => JSON.stringify(w.data.topics).includes(phrasal.id))!;
    expect((week.data.topics as Array<{ topic: { status: string } }>)[0].topic.status).toBe('APPROVED');
    expect(codeOf(await h.gql(REJECT, { id: phrasal.id }, admin.token))).toBe('BAD_USER_INPUT');

    const [energy] = await topics({ search: 'Renewable energy' });
    expect(codeOf(await h.gql(REJECT, { id: energy.id }, teacher.token))).toBe('FORBIDDEN');
    expect((await ok(REJECT, { id: energy.id }, admin)).rejectCurriculumTopic.status).toBe('REJECTED');
  });
});
