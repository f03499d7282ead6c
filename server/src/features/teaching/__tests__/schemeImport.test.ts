import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { saveDocument } from '../../../sync/saveDocument.js';

const WEEK = 'id weekNumber status version objective topics { strand topic { id title objective status } }';
const OPEN = `mutation($input: GetOrCreateSchemeOfWorkInput!) { getOrCreateSchemeOfWork(input: $input) { id coAuthors { id } } }`;
const IMPORT = `mutation($input: ApplySchemeOfWorkImportInput!) { applySchemeOfWorkImport(input: $input) { ${WEEK} } }`;
const TEMPLATE = `mutation($id: ID!) { applyNationalCurriculumTemplate(schemeOfWorkId: $id) { id } }`;

type Who = { token: string; id: string };
let h: Harness;
let admin: Who;
let teacher: Who;
let seq = 0;

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;

async function ok(query: string, variables: Record<string, unknown>, who: Who) {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

/** A fresh, empty Basic Science scheme at JSS 2, in a term of its own, opened by the administrator. */
async function emptyScheme(): Promise<string> {
  const term = saveDocument(h.server.services, {
    collection: 'terms',
    schoolId: schoolId(),
    data: { sessionId: h.server.demo!.sessionId, name: `Import term ${++seq}`, start: '2026-01-05', end: '2026-02-13' },
  });
  const input = { subject: subjectId('Basic Science'), classGrade: 1, term: term.id };
  return (await ok(OPEN, { input }, admin)).getOrCreateSchemeOfWork.id;
}

const importInto = (schemeOfWorkId: string, weeks: unknown[], who = admin) =>
  h.gql(IMPORT, { input: { schemeOfWorkId, weeks } }, who.token);

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
});

afterAll(() => h?.close());

describe('importing a scheme of work', () => {
  it('fills an empty scheme, matching titles to the level’s topics in any case and adding the rest approved', async () => {
    const known = saveDocument(h.server.services, {
      collection: 'curriculum_topics',
      schoolId: schoolId(),
      data: {
        subjectId: subjectId('Basic Science'),
        classGrade: 1,
        title: 'States of Matter',
        objective: 'compare solids, liquids and gases',
        status: 'APPROVED',
        source: 'SCHOOL',
      },
    });
    const schemeId = await emptyScheme();
    const answer = await importInto(schemeId, [
      { weekNumber: 1, topics: [{ strand: 'Physics', title: ' states of MATTER ', objective: 'Name three states' }] },
      { weekNumber: 2, topics: [{ strand: null, title: 'Photosynthesis' }] },
      // Two review rows of one week are written together; a blank title and a week past the term are passed over.
      { weekNumber: 2, topics: [{ strand: '  ', title: 'Respiration', objective: 'Tell it from breathing' }] },
      { weekNumber: 3, topics: [{ strand: null, title: '   ' }] },
      { weekNumber: 99, topics: [{ strand: null, title: 'Nowhere' }] },
    ]);
    expect(answer.errors).toBeUndefined();
    const weeks = answer.data.applySchemeOfWorkImport;
    expect(weeks.map((w: { weekNumber: number }) => w.weekNumber)).toEqual([1, 2]);
    expect(weeks[0]).toMatchObject({
      status: 'DRAFT',
      objective: 'Name three states',
      topics: [{ strand: 'Physics', topic: { id: known.id, title: 'States of Matter' } }],
    });
    expect(weeks[1].objective).toBe('Tell it from breathing');
    expect(weeks[1].topics).toMatchObject([
      { strand: null, topic: { title: 'Photosynthesis', status: 'APPROVED' } },
      { strand: null, topic: { title: 'Respiration', status: 'APPROVED', objective: 'Tell it from breathing' } },
    ]);
    const added = live('curriculum_topics').find((t) => t.id === weeks[1].topics[0].topic.id)!;
    expect(added.data).toMatchObject({ classGrade: 1, subjectId: subjectId('Basic Science'), status: 'APPROVED' });
  });

  it('answers nothing, writing nothing, once the scheme has content', async () => {
    const schemeId = await emptyScheme();
    await importInto(schemeId, [{ weekNumber: 1, topics: [{ title: 'Living things' }] }]);
    const before = live('scheme_of_work_weeks').filter((w) => w.data.schemeOfWorkId === schemeId);
    const again = await importInto(schemeId, [{ weekNumber: 2, topics: [{ title: 'Energy' }] }]);
    expect(again.data.applySchemeOfWorkImport).toEqual([]);
    expect(live('scheme_of_work_weeks').filter((w) => w.data.schemeOfWorkId === schemeId)).toEqual(before);
  });

  it('lets the administrator open a scheme without joining it, and try the template on it', async () => {
    const term = live('terms')[0].id;
    const opened = await ok(OPEN, { input: { subject: subjectId('French'), classGrade: 1, term } }, admin);
    expect(opened.getOrCreateSchemeOfWork.coAuthors.length).toBeGreaterThan(0);
    const template = await ok(TEMPLATE, { id: opened.getOrCreateSchemeOfWork.id }, admin);
    expect(template.applyNationalCurriculumTemplate).toEqual([]);
  });

  it('finds the demo school’s empty Basic Science JSS 2 scheme of this term, and its imported English one', async () => {
    const session = live('sessions').find((s) => s.data.isActive)!.data as { termIds: string[]; currentTerm: number };
    const input = { subject: subjectId('Basic Science'), classGrade: 1, term: session.termIds[session.currentTerm] };
    const id = (await ok(OPEN, { input }, admin)).getOrCreateSchemeOfWork.id;
    const weeksOf = (schemeId: string) =>
      live('scheme_of_work_weeks')
        .filter((w) => w.data.schemeOfWorkId === schemeId)
        .sort((a, b) => Number(a.data.weekNumber) - Number(b.data.weekNumber));
    expect(weeksOf(id).every((w) => w.data.status === 'EMPTY')).toBe(true);
    const english = live('schemes_of_work').find(
      (s) =>
        s.data.subjectId === subjectId('English Language') && s.data.classGrade === 1 && s.data.status === 'APPROVED',
    )!;
    expect(weeksOf(english.id).map((w) => (w.data.topics as unknown[]).length)).toEqual([
      2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 0, 0,
    ]);
  });

  it.each([
    ['a teacher', () => importInto('any', [], teacher), 'FORBIDDEN'],
    [
      'another school’s or no scheme',
      () => importInto('no-such-scheme', [{ weekNumber: 1, topics: [{ title: 'x' }] }]),
      'NOT_FOUND',
    ],
    [
      'seven topics in a week',
      async () =>
        importInto(await emptyScheme(), [
          { weekNumber: 1, topics: Array.from({ length: 7 }, (_, i) => ({ title: `Topic ${i}` })) },
        ]),
      'BAD_USER_INPUT',
    ],
    [
      'a title past the limit',
      async () => importInto(await emptyScheme(), [{ weekNumber: 1, topics: [{ title: 'x'.repeat(201) }] }]),
      'BAD_USER_INPUT',
    ],
    [
      'a class level the school does not have',
      () =>
        h.gql(
          OPEN,
          { input: { subject: subjectId('French'), classGrade: 40, term: live('terms')[0].id } },
          admin.token,
        ),
      'BAD_USER_INPUT',
    ],
  ])('refuses %s', async (_, send, code) => {
    expect(codeOf(await send())).toBe(code);
  });
});
