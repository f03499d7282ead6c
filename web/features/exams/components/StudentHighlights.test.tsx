// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { StudentExtremes } from '../utils/analyticsRules';
import { StudentExtremesLine, StudentHighlights } from './StudentHighlights';

afterEach(cleanup);

const ada = { studentId: 'a', firstName: 'ada', lastName: 'obi', avgScore: 81.5, sample: 4 };
const bola = { studentId: 'b', firstName: 'bola', lastName: 'ade', avgScore: 40, sample: 2 };
const none: StudentExtremes = { best: null, worst: null, sameStudent: false };
const one: StudentExtremes = { best: ada, worst: ada, sameStudent: true };
const two: StudentExtremes = { best: ada, worst: bola, sameStudent: false };

describe('student highlights', () => {
  it.each([
    ['no graded student', none, [], ''],
    ['one graded student', one, ['Only Student GradedAda ObiAverage 81.5% · 4 graded'], '👤 Ada Obi — 81.5%'],
    [
      'a best and a most challenged student',
      two,
      [
        '🏆 Best Performing StudentAda ObiAverage 81.5% · 4 graded',
        '⚠ Most Challenged StudentBola AdeAverage 40% · 2 graded',
      ],
      '🏆 Best: Ada Obi — 81.5%⚠ Most challenged: Bola Ade — 40%',
    ],
  ])('with %s', (_, extremes, cards, line) => {
    const { getAllByRole, queryAllByRole, container } = render(<StudentHighlights extremes={extremes} />);
    const shown = cards.length ? getAllByRole('group').map((card) => card.textContent) : queryAllByRole('group');
    expect(shown).toEqual(cards);
    container.remove();
    expect(render(<StudentExtremesLine extremes={extremes} />).container.textContent).toBe(line);
  });
});
