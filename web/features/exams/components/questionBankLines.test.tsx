// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { matchesQuestionSearch } from './AllQuestions';
import { joinedText } from './Details';
import { draftLine } from './DraftsInProgress';
import { questionCardFacts } from './TeacherQuestions';

const LEVELS = ['JSS 1', 'JSS 2'];

describe('the question bank’s lines', () => {
  it.each([
    [
      {
        id: 'd1',
        status: 'DRAFT',
        class: 0,
        paper: 'paper 2',
        subject: { id: 's', name: 'Mathematics' },
        teacher: { id: 't', title: 'Mrs', firstName: 'Grace', lastName: 'Adebayo' },
      },
      'Mrs Grace Adebayo is working on a draft: Mathematics · JSS 1 · paper 2',
    ],
    [{ id: 'd2', status: 'DRAFT', teacher: null, subject: null }, 'A teacher is working on a draft: subject'],
    [
      {
        id: 'd3',
        status: 'DRAFT',
        class: 1,
        teacher: { id: 't', title: '', firstName: 'Musa', lastName: null },
        subject: { id: 's', name: 'English' },
      },
      'Musa is working on a draft: English · JSS 2',
    ],
  ])('a draft in progress reads as %#', (draft, line) => {
    expect(draftLine(draft, LEVELS)).toBe(line);
  });

  it.each([
    ['admin', { id: 'a', teacher: null }, true],
    ['ADMIN', { id: 'a', teacher: { id: 't', firstName: 'Grace', lastName: 'Adebayo' } }, false],
    ['  grace ', { id: 'a', teacher: { id: 't', firstName: 'Grace', lastName: 'Adebayo' } }, true],
    ['maths', { id: 'a', subject: { name: 'Mathematics' } }, false],
    ['mathem', { id: 'a', subject: { name: 'Mathematics' } }, true],
    ['paper 2', { id: 'a', paper: 'paper 2' }, true],
    ['first term', { id: 'a', exam: { name: 'First Term Examination' } }, true],
    ['50%_"', { id: 'a', paper: 'paper 1' }, false],
  ])('the search %j finds %j: %s', (search, set, found) => {
    expect(matchesQuestionSearch(set, search)).toBe(found);
  });

  it('lists a card’s facts, counting the questions of the sections when no total is kept', () => {
    const sections = [
      { id: 'S1', questions: [{ id: 'Q1', questionType: 'MCQ', question: 'x' }] },
      { id: 'S2', questions: [{ id: 'Q2', questionType: 'MCQ', question: 'y' }] },
    ];
    expect(
      questionCardFacts({
        id: 'a',
        sections,
        noOfGrades: 1,
        exam: { name: 'Mock' },
        examType: { type: 'MATHEMATICS' },
      }),
    ).toBe('2 sections · 2 Q · ? pts · Mock · Mathematics · 1 Response');
    expect(
      questionCardFacts({ id: 'a', sections: [sections[0]], totalQuestions: 5, totalPoints: 9, grades: [{}, {}] }),
    ).toBe('1 section · 5 Q · 9 pts · 2 grades · 0 Responses');
  });

  it.each([
    ['2024-03-05T10:00:00.000Z', 'Mar, 2024'],
    ['', ''],
    ['not a date', ''],
    [null, ''],
  ])('a school created %j joined %j', (value, text) => {
    expect(joinedText(value, 'en-GB')).toBe(text);
  });
});
