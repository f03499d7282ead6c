// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { importQuestionsFromText } from './textImport';
import {
  deleteReviewedQuestion,
  importDraftKey,
  readImportDraft,
  removeImportDraft,
  replaceReviewedQuestion,
  reviewSummary,
  sectionsForImport,
  writeImportDraft,
} from './importReview';

/** Two sections; the multiple choice of the second lacks its answer among the options. */
const TAGGED = [
  '[SECTION: Maths | type: short_answer]',
  '[Q1]',
  'What is 2+2?',
  '[ANSWER: 4]',
  '[SECTION: Science]',
  '[Q2]',
  'Which is a gas?',
  '[OPTIONS]',
  'A) Oxygen',
  'B) Iron',
  'C) Salt',
  'D) Sand',
  '[ANSWER: Helium]',
].join('\n');

const review = () => importQuestionsFromText(TAGGED);

describe('the review', () => {
  it('sums up what was found and what needs attention', () => {
    expect(reviewSummary(review())).toEqual({
      found: '2 questions found across 2 sections.',
      attention: '1 needs attention before import.',
      count: 2,
    });
  });

  it('correcting a question checks it again and the count needing attention drops', () => {
    const result = review();
    const wrong = result.sections[1].questions[0];
    expect(wrong.__importIssues).toContain('Options must include the correct answer');
    const fixed = replaceReviewedQuestion(result, { ...wrong, answer: 'Oxygen' });
    expect(fixed.sections[1].questions[0]).toMatchObject({
      __importIssues: [],
      __sourceTier: 2,
      __lowConfidence: false,
    });
    expect(reviewSummary(fixed).attention).toBe('All items look valid.');
  });

  it('deleting every question of a section hides it; deleting all leaves nothing to import', () => {
    let result = review();
    result = deleteReviewedQuestion(result, result.sections[0].questions[0].id);
    expect(reviewSummary(result).found).toBe('1 question found across 1 section.');
    result = deleteReviewedQuestion(result, result.sections[1].questions[0].id);
    expect(reviewSummary(result).count).toBe(0);
    expect(sectionsForImport(result)).toEqual([]);
  });

  it('hands the editor the questions without the review marks, issues or not', () => {
    const [maths, science] = sectionsForImport(review());
    expect(maths.questions).toHaveLength(1);
    for (const question of [...maths.questions!, ...science.questions!]) {
      expect(Object.keys(question).filter((k) => k.startsWith('__'))).toEqual([]);
    }
  });
});

describe('the kept review', () => {
  const storage = () => {
    const values = new Map<string, string>();
    return {
      values,
      getItem: (k: string) => values.get(k) ?? null,
      setItem: (k: string, v: string) => void values.set(k, v),
      removeItem: (k: string) => void values.delete(k),
    };
  };

  it('is kept per user', () => {
    const store = storage();
    writeImportDraft(store, 'T1', { parsed: review(), fileName: 'paper.docx' });
    expect(readImportDraft(store, 'T1')?.fileName).toBe('paper.docx');
    expect(readImportDraft(store, 'T2')).toBeNull();
    removeImportDraft(store, 'T1');
    expect(readImportDraft(store, 'T1')).toBeNull();
  });

  it.each([
    ['not JSON', '{"parsed":'],
    ['JSON of another shape', '{"parsed":{"sections":"x"}}'],
    ['a section without questions list', '{"parsed":{"sections":[{"name":"A"}]}}'],
    ['null', 'null'],
  ])('drops a value that is %s, silently', (_, value) => {
    const store = storage();
    store.setItem(importDraftKey('T1'), value);
    expect(readImportDraft(store, 'T1')).toBeNull();
    expect(store.values.has(importDraftKey('T1'))).toBe(false);
  });
});
