import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { generateKeyPointCards, generateSummaryHtml } from '../lessonAidGeneration.js';

const KP_FIELDS = `id weekNumber source createdAt updatedAt keyPoints { front back order } classSection { id section class { id name } }`;
const SAVE_KP = `mutation($input: SaveLessonKeyPointsInput!) { saveLessonKeyPoints(input: $input) { ${KP_FIELDS} } }`;
const SAVE_SUMMARY = `mutation($input: SaveLessonSummaryInput!) { saveLessonSummary(input: $input) { id weekNumber content source } }`;
const DELETE_KP = `mutation($id: ID!) { deleteLessonKeyPoints(id: $id) { success message id } }`;
const GEN_KP = `mutation($input: GenerateLessonKeyPointsInput!) { generateLessonKeyPoints(input: $input) { keyPoints { front back } } }`;
const GEN_SUMMARY = `mutation($input: GenerateLessonSummaryInput!) { generateLessonSummary(input: $input) { content } }`;
const ATTEMPTS = `query($classSection: ID!, $subject: ID!, $term: ID!, $weekNumber: Int) {
  classSelfQuizAttempts(classSection: $classSection, subject: $subject, term: $term, weekNumber: $weekNumber) {
    id weekNumber source score totalQuestions student { firstName lastName } questions { isCorrect } } }`;

type Who = { token: string; id: string };
let h: Harness;
let teacher1: Who;
let teacher2: Who;
let admin: Who;
const demo = () => h.server.demo!;
const storage = () => h.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: demo().schoolId, where: [], offset: 0, limit: 10_000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;
const jss2a = () => demo().classSectionIds[2];
let term: string;

const NOTE =
  '<p><strong>Whole numbers</strong></p><p>Introduction: revise last week&#39;s work.</p>' +
  '<ul><li>A factor is a number that divides another exactly.</li><li>Multiples of 3 go up in threes.</li></ul>';

beforeAll(async () => {
  h = await startHarness();
  [teacher1, teacher2, admin] = await Promise.all([h.signIn('teacher1'), h.signIn('teacher2'), h.signIn('admin')]);
  term = demo().termIds.find((t) => !live('lesson_key_points').some((k) => k.data.termId === t))!;
});
afterAll(() => h.close());

describe('generating study aids from a note', () => {
  it('makes the same cards and recap from the same note, and nothing from a note without text', async () => {
    const cards = [
      { front: 'Introduction', back: '<p>revise last week&#39;s work.</p>' },
      { front: 'What is A factor?', back: '<p>A factor is a number that divides another exactly.</p>' },
      { front: 'Multiples of 3 go up…', back: '<p>Multiples of 3 go up in threes.</p>' },
    ];
    expect(generateKeyPointCards(NOTE)).toEqual(cards);
    const answer = await h.gql(GEN_KP, { input: { content: NOTE, classLevel: 1 } }, teacher1.token);
    expect(answer.data.generateLessonKeyPoints.keyPoints).toEqual(cards);
    expect(generateSummaryHtml(NOTE)).toBe(
      '<p>In this lesson we learnt:</p><ul><li>Introduction: revise last week&#39;s work.</li>' +
        '<li>A factor is a number that divides another exactly.</li><li>Multiples of 3 go up in threes.</li></ul>',
    );
    const summary = await h.gql(GEN_SUMMARY, { input: { content: '<p></p>' } }, teacher1.token);
    expect(summary.data.generateLessonSummary.content).toBe('');
    expect(generateKeyPointCards('')).toEqual([]);
  });
});

describe('saving key points and summaries', () => {
  const place = () => ({ classSection: jss2a(), subject: subjectId('Mathematics'), term, weekNumber: 2 });

  it('keeps one set a section, subject, term and week, for its teacher only', async () => {
    const first = await h.gql(
      SAVE_KP,
      {
        input: {
          ...place(),
          keyPoints: [{ front: ' Factor ', back: '<p>Divides exactly</p>', order: 0 }],
          source: 'AI',
        },
      },
      teacher1.token,
    );
    expect(first.errors).toBeUndefined();
    expect(first.data.saveLessonKeyPoints).toMatchObject({
      weekNumber: 2,
      source: 'AI',
      keyPoints: [{ front: 'Factor', order: 0 }],
      classSection: { id: jss2a(), section: 'A', class: { name: 'JSS 2' } },
    });
    const again = await h.gql(
      SAVE_KP,
      { input: { ...place(), keyPoints: [{ front: 'HCF', back: 'b', order: 2 }] } },
      teacher1.token,
    );
    expect(again.data.saveLessonKeyPoints).toMatchObject({ id: first.data.saveLessonKeyPoints.id, source: 'MANUAL' });

    const summary = await h.gql(SAVE_SUMMARY, { input: { ...place(), content: '' } }, teacher1.token);
    expect(summary.data.saveLessonSummary).toMatchObject({ content: '', source: 'MANUAL' });

    const deleted = await h.gql(DELETE_KP, { id: first.data.saveLessonKeyPoints.id }, teacher2.token);
    expect(codeOf(deleted)).toBe('FORBIDDEN');
    const own = await h.gql(DELETE_KP, { id: first.data.saveLessonKeyPoints.id }, teacher1.token);
    expect(own.data.deleteLessonKeyPoints).toMatchObject({ success: true, message: 'Key points deleted' });
  });

  it.each([
    ['another teacher’s subject', () => teacher2, {}, 'BAD_USER_INPUT'],
    ['the administrator', () => admin, {}, 'FORBIDDEN'],
    ['an unknown source', () => teacher1, { source: 'ROBOT' }, 'BAD_USER_INPUT'],
    [
      'a front past its limit',
      () => teacher1,
      { keyPoints: [{ front: 'x'.repeat(501), back: 'b' }] },
      'BAD_USER_INPUT',
    ],
  ])('refuses %s', async (_, who, input, code) => {
    const answer = await h.gql(
      SAVE_KP,
      { input: { ...place(), keyPoints: [{ front: 'f', back: 'b', order: 0 }], ...input } },
      who().token,
    );
    expect(codeOf(answer)).toBe(code);
  });

  it('takes an offline summary push as the teacher’s own, and refuses one at a place the teacher does not teach', async () => {
    const push = (data: Record<string, unknown>, tempId: string) =>
      h.gql(
        pushDoc('syncTeacherLessonSummary'),
        {
          input: {
            storeName: 'lesson_summaries',
            changes: [{ changeId: tempId, tempId, operation: 'create', data }],
            auth: { id: teacher1.id, type: 'teacher' },
          },
        },
        teacher1.token,
      );
    const base = {
      classSectionId: jss2a(),
      subjectId: subjectId('Mathematics'),
      termId: term,
      content: '<p>Recap</p>',
    };
    const ok = await push({ ...base, weekNumber: 7, teacherId: teacher1.id, source: 'MANUAL' }, 'local_1');
    expect(ok.data.syncTeacherLessonSummary.conflicts).toEqual([]);
    const realId = ok.data.syncTeacherLessonSummary.idMappings[0].realId;
    expect(storage().getRecord('lesson_summaries', realId)!.data).toMatchObject({
      teacherId: teacher1.id,
      schoolId: demo().schoolId,
      weekNumber: 7,
    });
    const refused = await push(
      { ...base, subjectId: subjectId('English Language'), weekNumber: 8, teacherId: teacher1.id },
      'local_2',
    );
    expect(refused.data.syncTeacherLessonSummary.conflicts).toMatchObject([
      { kind: 'REJECTED', reason: 'You do not take this subject in this class.' },
    ]);
  });
});

describe('self-quiz results', () => {
  it('lists a section’s attempts for a term, one week when asked, with the students named', async () => {
    const student = live('students').find((s) => s.data.classId === jss2a())!;
    const control = await fetch(`${h.server.controlUrl}/__test/self-quiz-attempt`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({
        studentId: student.id,
        subjectId: subjectId('Mathematics'),
        termId: term,
        weekNumber: 3,
        source: 'KEY_POINTS',
        questions: [
          { question: 'q1', correctAnswer: 'a', studentAnswer: 'a', isCorrect: true },
          { question: 'q2', correctAnswer: 'b', studentAnswer: 'c', isCorrect: false },
        ],
      }),
    });
    expect(control.status).toBe(200);
    const ask = (weekNumber: number | null, who = teacher1) =>
      h.gql(
        ATTEMPTS,
        { classSection: jss2a(), subject: subjectId('Mathematics'), term, ...(weekNumber ? { weekNumber } : {}) },
        who.token,
      );
    const all = await ask(null);
    expect(all.data.classSelfQuizAttempts).toMatchObject([
      {
        weekNumber: 3,
        source: 'KEY_POINTS',
        score: 1,
        totalQuestions: 2,
        student: { firstName: student.data.firstName, lastName: student.data.lastName },
      },
    ]);
    expect((await ask(4)).data.classSelfQuizAttempts).toEqual([]);
    expect((await ask(3, admin)).data.classSelfQuizAttempts).toHaveLength(1);
    expect(codeOf(await ask(null, teacher2))).toBe('BAD_USER_INPUT');
  });
});

describe('the demo school', () => {
  it('has study aids for weeks 1 to 3 and ten students’ self-quizzes on weeks 1 and 2, one of 7 of 9', async () => {
    const term = live('lesson_key_points')[0].data.termId as string;
    const seeded = (collection: string) =>
      live(collection).filter((k) => k.data.teacherId === teacher1.id && k.data.termId === term);
    const ofTeacher = seeded('lesson_key_points');
    expect(new Set(ofTeacher.map((k) => k.data.weekNumber))).toEqual(new Set([1, 2, 3]));
    expect(seeded('lesson_summaries')).toHaveLength(ofTeacher.length);
    const answer = await h.gql(
      ATTEMPTS,
      { classSection: demo().classSectionIds[0], subject: subjectId('Mathematics'), term },
      teacher1.token,
    );
    const attempts = answer.data.classSelfQuizAttempts as Array<{
      weekNumber: number;
      score: number;
      totalQuestions: number;
    }>;
    expect(attempts).toHaveLength(20);
    expect(
      attempts.filter((a) => a.score === 7 && a.totalQuestions === 9 && a.weekNumber === 1).length,
    ).toBeGreaterThan(0);
  });
});
