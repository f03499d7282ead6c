import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { signalOf, taughtOf, type SignalFacts } from '../topicSignals.js';
import { isOverdue } from '../qualityActions.js';

type Who = { token: string; id: string };
type Data = Record<string, any>;
let h: Harness;
let admin: Who;
let teacher1: Who;
let teacher2: Who;
let staff: Who;

const demo = () => h.server.demo!;
const subjectId = (name: string) =>
  h.server.services.storage
    .listLive({ collection: 'subjects', schoolId: demo().schoolId, where: [], offset: 0, limit: 100 })
    .items.find((s) => s.data.name === name)!.id;

async function ok(query: string, variables: Data, who: Who): Promise<Data> {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors, query).toBeUndefined();
  return answer.data;
}
const code = async (query: string, variables: Data, who: Who) => codeOf(await h.gql(query, variables, who.token));

const ACCESS = `{ myTeachingQualityAccess { isLead isTeacher canOpen } }`;
const COVERAGE = `query($termId: ID) { teachingCoverage(termId: $termId) { termId terms { id current sessionLabel }
  rows { classSectionId classLabel subjectName plannedWeeks dueWeeks taught partly notTaught notMarked reading } } }`;
const WEEKS = `query($c: ID!, $s: ID!) { teachingWeeks(classSectionId: $c, subjectId: $s) { canMark currentWeek
  weeks { id weekNumber planned due mark { status taughtOn note markedByName } } } }`;
const MARK = `mutation($input: MarkWeekTaughtInput!) { markWeekTaught(input: $input) { weekNumber mark { status taughtOn note } } }`;
const OBS = `id status aboutMe canEdit canShare canDelete canReply teacherReply ratings { key level levelLabel }`;
const LIST_OBS = `{ lessonObservations { ${OBS} topicText } }`;
const SAVE_OBS = `mutation($input: LessonObservationInput!) { saveLessonObservation(input: $input) { ${OBS} } }`;
const SHARE_OBS = `mutation($id: ID!) { shareLessonObservation(id: $id) { ${OBS} } }`;
const REPLY = `mutation($id: ID!, $text: String!) { replyToLessonObservation(id: $id, text: $text) { ${OBS} } }`;
const RUBRIC = `name levels criteria { key label } custom`;
const SAVE_RUBRIC = `mutation($input: ObservationRubricInput!) { saveObservationRubric(input: $input) { ${RUBRIC} } }`;
const RESET_RUBRIC = `mutation { resetObservationRubric { ${RUBRIC} } }`;
const ACTION = `id title status overdue outcome ownerId mine canClose canReopen contextLabel`;
const ACTIONS = `query($status: [QualityActionStatus!]) { qualityActions(status: $status) { ${ACTION} } }`;
const SAVE_ACTION = `mutation($input: QualityActionInput!) { saveQualityAction(input: $input) { ${ACTION} } }`;
const CLOSE = `mutation($id: ID!, $status: QualityActionStatus!, $outcome: String) { closeQualityAction(id: $id, status: $status, outcome: $outcome) { ${ACTION} } }`;
const REOPEN = `mutation($id: ID!) { reopenQualityAction(id: $id) { ${ACTION} } }`;
const EVIDENCE = `query($c: ID!, $s: ID!) { topicEvidence(classSectionId: $c, subjectId: $s) { unlinkedQuestions
  topics { topicId title weeks taught questions marks classPercent signal } } }`;
const LINK = `mutation($id: ID!, $q: String!, $t: ID) { linkQuestionTopic(sourceKind: ASSIGNMENT, sourceId: $id, questionId: $q, topicId: $t) }`;

const today = () => new Date().toISOString().slice(0, 10);
const dayAfter = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2, staff] = await Promise.all([
    h.signIn('admin'),
    h.signIn('teacher1'),
    h.signIn('teacher2'),
    h.signIn('staff'),
  ]);
});
afterAll(() => h.close());

describe('the signal of a topic', () => {
  const facts = (over: Partial<SignalFacts>): SignalFacts => ({
    taught: 'TAUGHT',
    due: true,
    questions: 0,
    classPercent: null,
    thin: false,
    ...over,
  });
  it.each<[string, Partial<SignalFacts>, string]>([
    ['taught, tested and understood', { questions: 3, classPercent: 80 }, 'OK'],
    ['scored under half on enough marks', { questions: 3, classPercent: 40 }, 'REVISIT'],
    ['under half on few marks is not enough to revisit', { questions: 1, classPercent: 40, thin: true }, 'OK'],
    ['tested but never marked taught', { taught: 'NOT_MARKED', questions: 2, classPercent: 70 }, 'TESTED_NOT_TAUGHT'],
    ['tested though not in the scheme', { taught: 'NOT_PLANNED', questions: 2, classPercent: 70 }, 'TESTED_NOT_TAUGHT'],
    ['partly taught and tested', { taught: 'PARTLY', questions: 2, classPercent: 70 }, 'OK'],
    ['marked not taught, untested', { taught: 'NOT_TAUGHT' }, 'SKIPPED'],
    ['due and not marked', { taught: 'NOT_MARKED' }, 'DUE_NOT_MARKED'],
    ['not due yet and not marked', { taught: 'NOT_MARKED', due: false }, 'OK'],
    ['a low score outranks everything', { taught: 'NOT_MARKED', questions: 4, classPercent: 20 }, 'REVISIT'],
  ])('%s', (_, over, signal) => {
    expect(signalOf(facts(over))).toBe(signal);
  });

  it.each<[Array<string | null>, boolean, string]>([
    [['NOT_TAUGHT', 'TAUGHT'], true, 'TAUGHT'],
    [['NOT_TAUGHT', 'PARTLY'], true, 'PARTLY'],
    [['NOT_TAUGHT', null], true, 'NOT_TAUGHT'],
    [[null], true, 'NOT_MARKED'],
    [[], false, 'NOT_PLANNED'],
  ])('weeks marked %j read as %s', (statuses, planned, taught) => {
    expect(taughtOf(statuses, planned)).toBe(taught);
  });

  it.each([
    ['OPEN', '2020-01-01T12:00:00.000Z', true],
    ['OPEN', new Date().toISOString(), false],
    ['DONE', '2020-01-01T12:00:00.000Z', false],
    ['OPEN', null, false],
  ])('a follow-up %s to look at on %s is overdue: %s', (status, day, overdue) => {
    expect(isOverdue(status, day, Date.now())).toBe(overdue);
  });
});

describe('who may open teaching quality', () => {
  it.each<[string, () => Who, Data]>([
    ['the administrator leads', () => admin, { isLead: true, isTeacher: false, canOpen: true }],
    ['a teacher opens', () => teacher1, { isLead: false, isTeacher: true, canOpen: true }],
    ['a teacher holding ACADEMIC_QUALITY leads', () => teacher2, { isLead: true, isTeacher: true, canOpen: true }],
    ['staff without the key cannot open', () => staff, { isLead: false, isTeacher: false, canOpen: false }],
  ])('%s', async (_, who, access) => {
    expect((await ok(ACCESS, {}, who())).myTeachingQualityAccess).toEqual(access);
  });

  it('refuses staff without the key every operation', async () => {
    for (const query of [COVERAGE, LIST_OBS, `{ observationRubric { name } }`, `{ qualityActions { id } }`]) {
      expect(await code(query, {}, staff), query).toBe('FORBIDDEN');
    }
  });
});

describe('coverage and marking weeks', () => {
  const jss3b = () => demo().classSectionIds[5];
  const weeksOf = async (who: Who, section: string, subject = 'Mathematics') =>
    (await ok(WEEKS, { c: section, s: subjectId(subject) }, who)).teachingWeeks;
  const rowOf = async (who: Who, label: string) =>
    (await ok(COVERAGE, {}, who)).teachingCoverage.rows.find(
      (r: Data) => `${r.classLabel} · ${r.subjectName}` === label,
    );

  it('shows a teacher only the classes and subjects they teach, and a lead all of them', async () => {
    const mine = (await ok(COVERAGE, {}, teacher1)).teachingCoverage;
    expect(new Set(mine.rows.map((r: Data) => r.subjectName))).toEqual(new Set(['Mathematics']));
    expect(mine.terms.filter((t: Data) => t.current)).toHaveLength(1);
    const all = (await ok(COVERAGE, {}, admin)).teachingCoverage.rows;
    expect(all.length).toBeGreaterThan(mine.rows.length);
    expect(await rowOf(admin, 'JSS 1 B · Mathematics')).toMatchObject({ notTaught: 1, taught: 2 });
  });

  it('lets the class’s own teacher mark a week, and the counts follow', async () => {
    const before = await rowOf(teacher1, 'JSS 3 B · Mathematics');
    const { weeks, canMark } = await weeksOf(teacher1, jss3b());
    expect(canMark).toBe(true);
    const week1 = weeks.find((w: Data) => w.weekNumber === 1);
    const input = { schemeOfWorkWeekId: week1.id, classSectionId: jss3b() };
    const marked = await ok(
      MARK,
      { input: { ...input, status: 'TAUGHT', taughtOn: `${today()}T12:00:00.000Z` } },
      teacher1,
    );
    expect(marked.markWeekTaught.mark).toMatchObject({ status: 'TAUGHT', taughtOn: `${today()}T12:00:00.000Z` });
    expect(await rowOf(teacher1, 'JSS 3 B · Mathematics')).toMatchObject({ taught: before.taught + 1 });
    expect(await rowOf(teacher1, 'JSS 3 A · Mathematics')).toMatchObject({ taught: 3 });

    const notTaught = await ok(
      MARK,
      { input: { ...input, status: 'NOT_TAUGHT', taughtOn: `${today()}T12:00:00.000Z` } },
      teacher1,
    );
    expect(notTaught.markWeekTaught.mark).toMatchObject({ status: 'NOT_TAUGHT', taughtOn: null });
    const cleared = await ok(MARK, { input: { ...input, status: null } }, teacher1);
    expect(cleared.markWeekTaught.mark).toBeNull();
  });

  it.each<[string, () => Who, (weeks: Data[]) => Data, string]>([
    [
      'a teacher who does not teach that class',
      () => teacher2,
      (w) => ({ id: w[0].id, status: 'TAUGHT' }),
      'FORBIDDEN',
    ],
    ['the administrator, who teaches no class', () => admin, (w) => ({ id: w[0].id, status: 'TAUGHT' }), 'FORBIDDEN'],
    [
      'a day after today',
      () => teacher1,
      (w) => ({ id: w[0].id, status: 'TAUGHT', taughtOn: `${dayAfter(2)}T12:00:00.000Z` }),
      'BAD_USER_INPUT',
    ],
    [
      'a week with nothing planned',
      () => teacher1,
      (w) => ({ id: w.find((x) => !x.planned)!.id, status: 'TAUGHT' }),
      'BAD_USER_INPUT',
    ],
    ['an unknown status', () => teacher1, (w) => ({ id: w[0].id, status: 'DONE' }), 'BAD_USER_INPUT'],
  ])('refuses a mark by %s', async (_, who, pick, expected) => {
    const { weeks } = await weeksOf(teacher1, jss3b());
    const { id, ...rest } = pick(weeks);
    expect(await code(MARK, { input: { schemeOfWorkWeekId: id, classSectionId: jss3b(), ...rest } }, who())).toBe(
      expected,
    );
  });

  it('refuses a week of one class’s scheme marked for another class', async () => {
    const { weeks } = await weeksOf(teacher1, jss3b());
    const input = { schemeOfWorkWeekId: weeks[0].id, classSectionId: demo().classSectionIds[0], status: 'TAUGHT' };
    expect(await code(MARK, { input }, teacher1)).toBe('BAD_USER_INPUT');
  });
});

describe('topic results', () => {
  const jss1a = () => demo().classSectionIds[0];

  it('links questions through their assignment’s week, and by hand only to the class’s own topics', async () => {
    const evidence = (await ok(EVIDENCE, { c: jss1a(), s: subjectId('Mathematics') }, teacher1)).topicEvidence;
    const week3 = evidence.topics.filter((t: Data) => t.weeks.includes(3));
    expect(week3.length).toBeGreaterThan(0);
    for (const topic of week3) expect(topic).toMatchObject({ taught: 'TAUGHT', questions: 4 });
    expect(week3[0].classPercent).toBeGreaterThan(0);

    const assignment = h.server.services.storage
      .listLive({ collection: 'assignments', schoolId: demo().schoolId, where: [], offset: 0, limit: 1000 })
      .items.find((a) => a.data.classId === jss1a() && a.data.status === 'PUBLISHED')!;
    const questionId = (assignment.data.questions as Data[])[0].id;
    const otherClass = (await ok(EVIDENCE, { c: demo().classSectionIds[4], s: subjectId('Mathematics') }, teacher1))
      .topicEvidence.topics[0].topicId;
    expect(await code(LINK, { id: assignment.id, q: questionId, t: otherClass }, teacher1)).toBe('BAD_USER_INPUT');
    const target = evidence.topics.find((t: Data) => t.weeks.includes(1)).topicId;
    await ok(LINK, { id: assignment.id, q: questionId, t: target }, teacher1);
    const after = (await ok(EVIDENCE, { c: jss1a(), s: subjectId('Mathematics') }, teacher1)).topicEvidence;
    expect(after.topics.find((t: Data) => t.topicId === target).questions).toBe(1);
    expect(await code(EVIDENCE, { c: jss1a(), s: subjectId('English Language') }, teacher1)).toBe('FORBIDDEN');
  });
});

describe('lesson observations', () => {
  const input = (over: Data = {}) => ({
    teacherId: teacher1.id,
    date: `${today()}T12:00:00.000Z`,
    topicText: `Observed ${Math.random().toString(36).slice(2, 8)}`,
    ratings: [{ key: 'purpose', level: 2, note: '' }],
    ...over,
  });

  it('keeps a draft to its author, shares it unchangeable, and takes the teacher’s reply', async () => {
    const draft = (await ok(SAVE_OBS, { input: input() }, admin)).saveLessonObservation;
    expect(draft).toMatchObject({
      status: 'DRAFT',
      canEdit: true,
      canShare: true,
      ratings: expect.arrayContaining([expect.objectContaining({ key: 'purpose', level: 2 })]),
    });
    const seen = async (who: Who) => (await ok(LIST_OBS, {}, who)).lessonObservations.map((o: Data) => o.id);
    expect(await seen(teacher1)).not.toContain(draft.id);
    expect(await seen(teacher2)).not.toContain(draft.id);

    const shared = (await ok(SHARE_OBS, { id: draft.id }, admin)).shareLessonObservation;
    expect(shared).toMatchObject({ status: 'SHARED', canEdit: false, canDelete: false });
    expect(await code(SAVE_OBS, { input: input({ id: draft.id }) }, admin)).toBe('BAD_USER_INPUT');
    const mine = (await ok(LIST_OBS, {}, teacher1)).lessonObservations;
    expect(mine.every((o: Data) => o.status === 'SHARED' && o.aboutMe)).toBe(true);
    expect(mine.find((o: Data) => o.id === draft.id)).toMatchObject({ canReply: true });
    expect(await seen(teacher2)).toContain(draft.id);

    expect(await code(REPLY, { id: draft.id, text: 'Not mine' }, teacher2)).toBe('FORBIDDEN');
    expect(await code(REPLY, { id: draft.id, text: '   ' }, teacher1)).toBe('BAD_USER_INPUT');
    const replied = (await ok(REPLY, { id: draft.id, text: 'Thank you.' }, teacher1)).replyToLessonObservation;
    expect(replied.teacherReply).toBe('Thank you.');
  });

  it.each<[string, () => Who, () => Data, string]>([
    ['a teacher who does not lead', () => teacher1, () => input({ teacherId: teacher2.id }), 'FORBIDDEN'],
    ['a lesson after today', () => admin, () => input({ date: `${dayAfter(3)}T12:00:00.000Z` }), 'BAD_USER_INPUT'],
    [
      'a level outside the rubric',
      () => admin,
      () => input({ ratings: [{ key: 'purpose', level: 9 }] }),
      'BAD_USER_INPUT',
    ],
    ['an item not in the rubric', () => admin, () => input({ ratings: [{ key: 'nope', level: 0 }] }), 'BAD_USER_INPUT'],
    ['someone who is not a teacher', () => admin, () => input({ teacherId: staff.id }), 'BAD_USER_INPUT'],
  ])('refuses an observation by or with %s', async (_, who, data, expected) => {
    expect(await code(SAVE_OBS, { input: data() }, who())).toBe(expected);
  });

  it('saves the school’s own rubric, refuses a bad one, and resets to the default', async () => {
    const rubric = { name: 'Ours', levels: ['Not seen', 'Seen'], criteria: [{ label: 'Students took part' }] };
    expect(await code(SAVE_RUBRIC, { input: rubric }, teacher1)).toBe('FORBIDDEN');
    expect(await code(SAVE_RUBRIC, { input: { ...rubric, levels: ['Only'] } }, admin)).toBe('BAD_USER_INPUT');
    const saved = (await ok(SAVE_RUBRIC, { input: rubric }, teacher2)).saveObservationRubric;
    expect(saved).toMatchObject({ name: 'Ours', custom: true, criteria: [{ key: 'students-took-part' }] });
    const reset = (await ok(RESET_RUBRIC, {}, admin)).resetObservationRubric;
    expect(reset.custom).toBe(false);
    expect(reset.levels[0]).toBe('Not seen in this lesson');
  });
});

describe('follow-ups', () => {
  const action = (over: Data = {}) => ({
    title: 'Re-teach fractions',
    reviewDate: `${dayAfter(7)}T12:00:00.000Z`,
    ...over,
  });

  it.each<[string, () => Who, () => Data, string]>([
    ['a blank title', () => teacher1, () => action({ title: '  ' }), 'BAD_USER_INPUT'],
    ['no day to look again', () => teacher1, () => action({ reviewDate: null }), 'BAD_USER_INPUT'],
    [
      'another owner, given by a teacher who does not lead',
      () => teacher1,
      () => action({ ownerId: teacher2.id }),
      'FORBIDDEN',
    ],
    [
      'an owner who is not of the school',
      () => admin,
      () => action({ ownerId: '0123456789abcdef01234567' }),
      'BAD_USER_INPUT',
    ],
  ])('refuses %s', async (_, who, data, expected) => {
    expect(await code(SAVE_ACTION, { input: data() }, who())).toBe(expected);
  });

  it('is done without a word, dropped only with a reason, and reopened', async () => {
    const added = (await ok(SAVE_ACTION, { input: action({ ownerId: teacher1.id }) }, admin)).saveQualityAction;
    expect(added).toMatchObject({ status: 'OPEN', ownerId: teacher1.id, overdue: false });
    const seen = (await ok(ACTIONS, { status: ['OPEN'] }, teacher1)).qualityActions;
    expect(seen.find((a: Data) => a.id === added.id)).toMatchObject({ mine: true, canClose: true });
    expect(seen.some((a: Data) => a.overdue)).toBe(true);

    expect(await code(CLOSE, { id: added.id, status: 'DROPPED', outcome: ' ' }, teacher1)).toBe('BAD_USER_INPUT');
    const done = (await ok(CLOSE, { id: added.id, status: 'DONE', outcome: '' }, teacher1)).closeQualityAction;
    expect(done).toMatchObject({ status: 'DONE', canClose: false, canReopen: true });
    const reopened = (await ok(REOPEN, { id: added.id }, admin)).reopenQualityAction;
    expect(reopened.status).toBe('OPEN');
    const dropped = (await ok(CLOSE, { id: added.id, status: 'DROPPED', outcome: 'Not needed' }, admin))
      .closeQualityAction;
    expect(dropped).toMatchObject({ status: 'DROPPED', outcome: 'Not needed' });
  });

  it('keeps another teacher’s follow-ups from a teacher who does not lead', async () => {
    const theirs = (await ok(SAVE_ACTION, { input: action() }, teacher2)).saveQualityAction;
    const seen = (await ok(ACTIONS, {}, teacher1)).qualityActions.map((a: Data) => a.id);
    expect(seen).not.toContain(theirs.id);
    expect(await code(CLOSE, { id: theirs.id, status: 'DONE' }, teacher1)).toBe('NOT_FOUND');
  });
});
