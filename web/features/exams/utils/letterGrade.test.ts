import { describe, expect, it } from 'vitest';
import { letterGrade, overallScore, performanceFileName } from './letterGrade';

describe('letter grades', () => {
  it.each([
    [100, 'A'],
    [70, 'A'],
    [69.9, 'B'],
    [60, 'B'],
    [50, 'C'],
    [45, 'D'],
    [44.9, 'F'],
    [0, 'F'],
    [null, 'F'],
  ])('%s %% is %s', (percentage, grade) => expect(letterGrade(percentage)).toBe(grade));
});

describe('the overall score', () => {
  it.each([
    [
      'weighted by points',
      [
        { percentage: 80, totalPoints: 10 },
        { percentage: 40, totalPoints: 30 },
      ],
      50,
    ],
    [
      'a missing percentage counts as 0',
      [
        { percentage: null, totalPoints: 10 },
        { percentage: 90, totalPoints: 10 },
      ],
      45,
    ],
    ['no points at all', [{ percentage: 90, totalPoints: 0 }], 0],
    ['no papers', [], 0],
  ])('%s', (_, papers, score) => expect(overallScore(papers)).toBe(score));

  it('80 % of 10 and 40 % of 30 is a C', () =>
    expect(
      letterGrade(
        overallScore([
          { percentage: 80, totalPoints: 10 },
          { percentage: 40, totalPoints: 30 },
        ]),
      ),
    ).toBe('C'));

  it.each([
    ['Ada Obi', 'Ada_Obi_performance.pdf'],
    ['', 'student_performance.pdf'],
    [null, 'student_performance.pdf'],
  ])('the file of %s is %s', (name, file) => expect(performanceFileName(name)).toBe(file));
});
