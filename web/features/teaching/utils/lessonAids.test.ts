import { describe, expect, it } from 'vitest';
import { attemptsVariables, cardsOf, cardsToSave, quizPercent, weekNoteContent, weekRange } from './lessonAids';

describe('cards to save', () => {
  it.each([
    [
      'cards 1 and 3 complete keep their places 0 and 2',
      [
        { front: ' Factor ', back: '<p>Divides exactly</p>' },
        { front: '', back: '' },
        { front: 'HCF', back: '<p>Highest common factor</p>' },
      ],
      [
        { front: 'Factor', back: '<p>Divides exactly</p>', order: 0 },
        { front: 'HCF', back: '<p>Highest common factor</p>', order: 2 },
      ],
    ],
    ['a card with only a front is left out', [{ front: 'Factor', back: '<p></p>' }], []],
    ['a card with only a back is left out', [{ front: '  ', back: '<p>Answer</p>' }], []],
  ])('%s', (_, cards, saved) => {
    expect(cardsToSave(cards)).toEqual(saved);
  });

  it('reads stored cards as a list or as JSON text, in their order', () => {
    const stored = [
      { front: 'b', back: 'B', order: 2 },
      { front: 'a', back: 'A', order: 0 },
    ];
    expect(cardsOf({ keyPoints: stored }).map((c) => c.front)).toEqual(['a', 'b']);
    expect(cardsOf({ keyPoints: JSON.stringify(stored) }).map((c) => c.front)).toEqual(['a', 'b']);
    expect(cardsOf({ keyPoints: 'not json' })).toEqual([]);
    expect(cardsOf(null)).toEqual([]);
  });
});

describe('the weeks a page shows', () => {
  it.each([
    ['key points for week 3 and notes to week 10', [{ weekNumber: 3 }], [{ weekNumber: null }, { weekNumber: 10 }], 10],
    ['nothing at all', [], [], 1],
    ['only a whole-term note', [], [{ weekNumber: null }], 1],
  ])('%s', (_, records, notes, last) => {
    expect(weekRange(records, notes)).toEqual(Array.from({ length: last }, (_, i) => i + 1));
  });

  it('gives a week only its own note, never the whole-term one', () => {
    const notes = [
      { weekNumber: null, content: '<p>term</p>' },
      { weekNumber: 2, content: '<p>two</p>' },
    ];
    expect(weekNoteContent(notes, 2)).toBe('<p>two</p>');
    expect(weekNoteContent(notes, 1)).toBe('');
  });
});

describe('self-quiz results', () => {
  it.each([
    [7, 9, 78],
    [9, 9, 100],
    [0, 0, 0],
    [3, null, 0],
  ])('%s of %s correct is %s%%', (score, total, percent) => {
    expect(quizPercent(score, total)).toBe(percent);
  });

  it('asks for one week only when one is chosen, and nothing while the choice is incomplete', () => {
    const choice = { classSection: 's', subject: 'm', term: 't' };
    expect(attemptsVariables({ ...choice, weekNumber: null })).toEqual(choice);
    expect(attemptsVariables({ ...choice, weekNumber: 2 })).toEqual({ ...choice, weekNumber: 2 });
    expect(attemptsVariables({ ...choice, term: '', weekNumber: null })).toBeNull();
  });
});
