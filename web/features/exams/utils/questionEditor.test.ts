import { describe, expect, it } from 'vitest';
import {
  clampElectiveCount,
  deleteSection,
  detailsReady,
  emptyDetails,
  mergeSubjectEntries,
  newQuestion,
  newSection,
  placeQuestion,
  questionNumber,
  questionSetInput,
  saveProblem,
  type EditorDetails,
} from './questionEditor';
import { NOTHING_FITS_TEXT, cleanGeneratedSections, mergeGenerated } from './generatedSections';
import { draftKey, readDraftSections, writeDraft } from './questionDraft';
import type { QuestionItem, QuestionSection } from './questionSet';

const q = (id: string, section: string, questionType = 'MCQ', extra: Partial<QuestionItem> = {}): QuestionItem => ({
  id,
  section,
  questionType,
  question: `<p>${id}</p>`,
  points: 1,
  ...extra,
});
const s = (id: string, type: string, questions: QuestionItem[] = [], extra: Partial<QuestionSection> = {}) => ({
  id,
  type,
  name: '',
  instructions: '',
  questions,
  ...extra,
});

describe('new sections and questions', () => {
  it('makes ids of the S…a… and Q…a… forms and a question of the section’s type', () => {
    const section = newSection(true);
    expect(section.id).toMatch(/^S\d{1,6}a\d{1,6}$/);
    expect(section).toMatchObject({ type: 'MCQ', questions: [], passage: '' });
    expect(newQuestion({ id: 'S1', type: 'ESSAY' })).toMatchObject({
      id: expect.stringMatching(/^Q\d{1,6}a\d{1,6}$/),
      section: 'S1',
      questionType: 'ESSAY',
      options: ['', '', '', ''],
      points: 1,
      difficulty: 'EASY',
    });
    expect(newQuestion({ id: 'S2', type: 'ANY' }).questionType).toBe('MCQ');
  });

  it('numbers questions through the whole set, and a new one after the last', () => {
    const sections = [s('A', 'ANY', [q('q1', 'A'), q('q2', 'A')]), s('B', 'ANY', [q('q3', 'B')])];
    expect(['q1', 'q3', 'new'].map((id) => questionNumber(sections, id))).toEqual([1, 3, 4]);
  });
});

describe('placing a saved question', () => {
  const sections = [s('A', 'MCQ', [q('q1', 'A')]), s('B', 'MCQ', [q('q2', 'B')]), s('C', 'ESSAY'), s('D', 'ANY')];
  it.each([
    ['a new question appended to its section', q('q9', 'B'), { A: ['q1'], B: ['q2', 'q9'], C: [], D: [] }],
    ['an edited one replaced in place', q('q2', 'B', 'MCQ', { topic: 'x' }), { A: ['q1'], B: ['q2'], C: [], D: [] }],
    [
      'one moved to a section of the same type leaves the first',
      q('q1', 'B'),
      { A: [], B: ['q2', 'q1'], C: [], D: [] },
    ],
    ['a section of any type takes every type', q('q1', 'D', 'ESSAY'), { A: [], B: ['q2'], C: [], D: ['q1'] }],
  ])('%s', (_, question, ids) => {
    const placed = placeQuestion(sections, question);
    expect(placed.refused).toBe(false);
    expect(Object.fromEntries(placed.sections.map((x) => [x.id, (x.questions ?? []).map((y) => y.id)]))).toEqual(ids);
  });

  it.each([
    ['an MCQ moved to an essay section', q('q1', 'C')],
    ['a question naming no section of the set', q('q1', 'Z')],
  ])('refuses %s and leaves the sections as they were', (_, question) => {
    const placed = placeQuestion(sections, question);
    expect(placed.refused).toBe(true);
    expect(placed.sections).toEqual(sections);
  });
});

describe('sections', () => {
  it.each([
    ['a number within range', '2', 3, 2],
    ['above the electives', '7', 3, 3],
    ['below zero', '-1', 3, 0],
    ['not a number', 'abc', 3, 0],
    ['a fraction', '2.7', 3, 2],
    ['no electives at all', '1', 0, 0],
  ])('holds the elective count: %s', (_, typed, electives, held) => {
    expect(clampElectiveCount(typed, electives)).toBe(held);
  });

  it('deletes a section, but replaces the last one with a new section', () => {
    expect(deleteSection([s('A', 'MCQ'), s('B', 'MCQ')], 'A').map((x) => x.id)).toEqual(['B']);
    const [only] = deleteSection([s('A', 'MCQ', [q('q1', 'A')])], 'A');
    expect(only.id).not.toBe('A');
    expect(only.questions).toEqual([]);
  });

  it('merges subject entries of the same subject, their classes in first-seen order', () => {
    expect(
      mergeSubjectEntries([
        { subject: { id: 'm', name: 'Maths' }, classes: [2, 0] },
        { subject: { id: 'e', name: 'English' }, classes: [1] },
        { subject: { id: 'm', name: 'Maths' }, classes: [0, 1] },
        null,
      ]),
    ).toEqual([
      { subject: { id: 'm', name: 'Maths' }, classes: [2, 0, 1] },
      { subject: { id: 'e', name: 'English' }, classes: [1] },
    ]);
  });
});

describe('the details’ save checks', () => {
  const full: EditorDetails = {
    ...emptyDetails({ subject: { id: 'm', name: 'Maths' }, classes: [0, 1] }),
    exam: { id: 'x', name: 'Mid-term' },
    type: { id: 't', type: 'Paper 1' },
    examClass: 0,
    status: 'SUBMITTED',
  };
  it.each([
    ['no exam', { exam: null, type: null, subject: null, examClass: null }, 'Select exam.'],
    ['no exam type', { type: null, subject: null }, 'Select exam type.'],
    ['no subject', { subject: null, examClass: null }, 'Select subject.'],
    ['"— None —" as class', { examClass: null }, 'Select class.'],
    ['no paper', { paper: '' }, 'Select paper.'],
    ['the first class level', { examClass: 0 }, null],
  ] as Array<[string, Partial<EditorDetails>, string | null]>)('%s', (_, patch, message) => {
    const details = { ...full, ...patch };
    expect(saveProblem(details, { skipForDraft: true })).toBe(message);
    expect(detailsReady(details)).toBe(message === null || message === 'Select paper.');
  });

  it('lets a draft skip the checks of a new set, but not of a modified one', () => {
    const draft = { ...emptyDetails(), status: 'DRAFT' };
    expect(detailsReady(draft)).toBe(true);
    expect(saveProblem(draft, { skipForDraft: true })).toBeNull();
    expect(saveProblem(draft, { skipForDraft: false })).toBe('Select exam.');
  });

  it('sends a new set normalised, with its totals and the teacher only when given', () => {
    const sections = [
      s('A', 'short answer', [q('q1', 'A', 'Short-Answer', { difficulty: 'hard', points: 3 })]),
      s('B', 'MCQ', [q('q2', 'B', 'MCQ', { points: 2, compulsory: false })], { electiveAnswerCount: 1 }),
    ];
    const input = questionSetInput(full, sections, { school: 'sch', teacher: 'tea' });
    expect(input).toMatchObject({
      class: 0,
      exam: 'x',
      examType: 't',
      subject: 'm',
      school: 'sch',
      teacher: 'tea',
      status: 'SUBMITTED',
      totalPoints: 5,
      totalQuestions: 2,
    });
    expect(input.sections[0]).toMatchObject({ type: 'SHORT_ANSWER' });
    expect(input.sections[0].questions?.[0]).toMatchObject({ questionType: 'SHORT_ANSWER', difficulty: 'HARD' });
    expect('teacher' in questionSetInput(full, sections, { school: 'sch' })).toBe(false);
    expect(questionSetInput(full, sections, { id: 'set1', school: 'sch' }).sections).toEqual(sections);
  });
});

describe('the draft of a new set', () => {
  const memory = () => {
    const items = new Map<string, string>();
    return {
      getItem: (k: string) => items.get(k) ?? null,
      setItem: (k: string, v: string) => void items.set(k, v),
      items,
    };
  };

  it('is kept per user, with instructions and totals beside the sections', () => {
    const storage = memory();
    const sections = [s('A', 'MCQ', [q('q1', 'A', 'MCQ', { points: 4 })])];
    writeDraft(storage, 'u1', sections, 'Answer all');
    expect([...storage.items.keys()]).toEqual([draftKey('u1')]);
    expect(JSON.parse(storage.items.get('questionDraft:u1')!)).toMatchObject({
      instructions: 'Answer all',
      totalPoints: 4,
      totalQuestions: 1,
    });
    expect(readDraftSections(storage, 'u1')).toEqual(sections);
    expect(readDraftSections(storage, 'u2')).toBeNull();
    expect(readDraftSections(storage, null)).toBeNull();
  });

  it.each([
    ['not JSON', '{sections:'],
    ['no sections', '{"instructions":"x"}'],
    ['sections not a list', '{"sections":"S1"}'],
    ['an empty list', '{"sections":[]}'],
    ['sections without ids', '{"sections":[null, 3, {"name":"x"}]}'],
  ])('ignores a corrupt draft: %s', (_, stored) => {
    const storage = memory();
    storage.setItem('questionDraft:u1', stored);
    expect(readDraftSections(storage, 'u1')).toBeNull();
  });
});

describe('merging generated questions', () => {
  const generated = (sections: Array<{ type: string; types: string[] }>) =>
    cleanGeneratedSections(
      sections.map(({ type, types }) => ({
        __typename: 'GeneratedSection',
        type,
        questions: types.map((t, i) => ({ __typename: 'GeneratedQuestion', questionType: t, question: `<p>${i}</p>` })),
      })),
    );

  it('cleans what the server sent: fresh ids, normalised types, defaults for what is missing', () => {
    const [section] = cleanGeneratedSections([
      {
        __typename: 'X',
        id: 'server',
        type: 'short answer',
        questions: [{ __typename: 'Y', id: 'sq', questionType: 'Short-Answer', difficulty: null, points: 2 }],
      },
    ]);
    expect(section).not.toHaveProperty('__typename');
    expect(section.id).toMatch(/^S\d+a\d+$/);
    expect(section).toMatchObject({ type: 'SHORT_ANSWER', name: '', instructions: '', passage: '' });
    const [question] = section.questions!;
    expect(question).not.toHaveProperty('__typename');
    expect(question).toMatchObject({
      section: section.id,
      questionType: 'SHORT_ANSWER',
      difficulty: 'MEDIUM',
      options: [],
      answer: '',
      explanation: '',
      topic: '',
      image: '',
      video: '',
      points: 2,
    });
    expect(question.id).toMatch(/^Q\d+a\d+$/);
    expect(cleanGeneratedSections([{ questions: 'x' }])[0]).toMatchObject({ type: 'ANY', questions: [] });
    const [odd] = cleanGeneratedSections([
      {
        type: 'Multiple choice',
        questions: [{ questionType: 'matching' }, { questionType: ' true-false ' }, null, { questionType: 'ESSAY' }],
      },
    ]);
    expect(odd.type).toBe('ANY');
    expect(odd.questions!.map((x) => x.questionType)).toEqual(['TRUE_FALSE', 'ESSAY']);
    expect(cleanGeneratedSections(null)).toEqual([]);
  });

  it('keeps only the questions that fit a section, and says how many were left out', () => {
    const sections = [s('A', 'MCQ', [q('q1', 'A')]), s('B', 'ESSAY')];
    const merged = mergeGenerated(sections, generated([{ type: 'MIXED', types: ['MCQ', 'ESSAY', 'MCQ'] }]), 'A');
    expect(merged).toMatchObject({
      ok: true,
      message: 'Added 2 questions to the section. 1 of another type were left out.',
    });
    if (!merged.ok) return;
    expect(merged.sections[0].questions!.map((x) => x.questionType)).toEqual(['MCQ', 'MCQ', 'MCQ']);
    expect(merged.sections[0].questions!.every((x) => x.section === 'A')).toBe(true);
    expect(merged.sections[1]).toBe(sections[1]);
  });

  it('refuses an all-essay answer for an MCQ section', () => {
    const sections = [s('A', 'MCQ')];
    expect(mergeGenerated(sections, generated([{ type: 'ESSAY', types: ['ESSAY', 'ESSAY'] }]), 'A')).toEqual({
      ok: false,
      message: NOTHING_FITS_TEXT,
    });
  });

  it.each([
    ['an untouched first section is replaced', [s('A', 'MCQ', [], { passage: '<p>&nbsp;</p>' })], []],
    ['a named section stays', [s('A', 'MCQ', [], { name: 'Part A' })], ['A']],
    ['a section with a passage image stays', [s('A', 'MCQ', [], { passageImage: 'data:x' })], ['A']],
    ['a section with questions stays', [s('A', 'MCQ', [q('q1', 'A')])], ['A']],
  ])('whole-set generation: %s', (_, sections, kept) => {
    const merged = mergeGenerated(
      sections,
      generated([
        { type: 'MCQ', types: ['MCQ'] },
        { type: 'ESSAY', types: ['ESSAY', 'ESSAY'] },
      ]),
    );
    expect(merged).toMatchObject({ ok: true, message: 'Added 3 questions in new sections.' });
    if (merged.ok) expect(merged.sections.slice(0, kept.length).map((x) => x.id)).toEqual(kept);
    if (merged.ok) expect(merged.sections).toHaveLength(kept.length + 2);
  });

  it('words a single section and question in the singular, and refuses an empty answer', () => {
    expect(mergeGenerated([], generated([{ type: 'MCQ', types: ['MCQ'] }]))).toMatchObject({
      message: 'Added 1 question in new section.',
    });
    expect(mergeGenerated([], generated([{ type: 'MCQ', types: [] }]))).toMatchObject({ ok: false });
  });
});
