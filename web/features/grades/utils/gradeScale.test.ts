// The grade scale lives in @qen/contract (the stand-in's report generation grades with it too);
// the page's tests hold it to the rules here.
import { describe, expect, it } from 'vitest';
import {
  DEFAULT_GRADE_SCALE,
  gradeBandFor,
  gradeLetterFor,
  gradeLetters,
  gradeRemarkFor,
  gradeTone,
  normalizeGradeSystem,
  trendOf,
} from '@qen/contract';

describe('the default scale', () => {
  it.each<[unknown, string, string]>([
    [69.4, 'B', 'Very Good'],
    [69.5, 'A', 'Excellent'], // no band holds 69.5 exactly; rounded it is 70
    [44.6, 'D', 'Fair'],
    [39.49, 'F', 'Fail'],
    [39.5, 'E', 'Weak'],
    [100, 'A', 'Excellent'],
    [0, 'F', 'Fail'],
    [59.99, 'B', 'Very Good'],
    [100.5, '', ''], // rounds to 101
    [-1, '', ''],
    [null, '', ''],
    [undefined, '', ''],
    [Number.NaN, '', ''],
    ['70', '', ''], // a number written as text is not a percentage
  ])('%j → %j %j', (percentage, letter, remark) => {
    expect(gradeLetterFor(percentage, undefined)).toBe(letter);
    expect(gradeRemarkFor(percentage, undefined)).toBe(remark);
  });

  it('has no band for a value that is not a number', () => {
    expect(gradeBandFor('70', DEFAULT_GRADE_SCALE)).toBeNull();
    expect(gradeBandFor(70, DEFAULT_GRADE_SCALE)).toEqual(['70 - 100', 'A', 'Excellent']);
  });
});

describe('normalizeGradeSystem', () => {
  const oneGood = [['x'], ['90-100', 'A+', 'Outstanding'], 'not a row', [null, 'B', 'Good'], ['abc - 10', 'Z', 'No']];

  it.each<[string, unknown]>([
    ['nothing', undefined],
    ['null', null],
    ['an empty list', []],
    ['an object', { 0: ['70 - 100', 'A', 'Excellent'] }],
    ['a text', '70 - 100,A,Excellent'],
    ['rows without a letter', [['70 - 100'], ['60 - 69', '', 'Very Good']]],
    [
      'rows without a range',
      [
        ['', 'A', 'Excellent'],
        [null, 'B', 'Very Good'],
      ],
    ],
    ['rows that are not lists', ['70 - 100 A', { range: '70 - 100', letter: 'A' }]],
    ['a letter given as a number', [['70 - 100', 1, 'Excellent']]],
  ])('gives the default scale for %s', (_case, value) => {
    expect(normalizeGradeSystem(value)).toBe(DEFAULT_GRADE_SCALE);
  });

  it('takes a list with one usable row whole, malformed rows included', () => {
    expect(normalizeGradeSystem(oneGood)).toBe(oneGood);
    expect(gradeLetterFor(95, oneGood)).toBe('A+');
    expect(gradeRemarkFor(95, oneGood)).toBe('Outstanding');
    // Outside that row nothing matches: the default scale is not mixed in.
    expect(gradeLetterFor(70, oneGood)).toBe('');
    expect(gradeLetterFor(5, oneGood)).toBe('');
  });
});

describe('school bands', () => {
  it('lets the first of two overlapping bands win', () => {
    const system = [
      ['50 - 100', 'P', 'Pass'],
      ['80 - 100', 'D', 'Distinction'],
      ['0 - 49', 'F', 'Fail'],
    ];
    expect(gradeLetterFor(90, system)).toBe('P');
  });

  it.each<[string, number, string]>([
    ['70-100', 70, 'A'],
    ['70 -100', 85.25, 'A'],
    ['  70   -   100 ', 100, 'A'],
    ['69.5 - 100', 69.5, 'A'], // decimal bounds
    ['abc - 10', 5, ''],
    ['10-', 10, ''],
    ['-5 - 10', 0, ''],
    ['1 - 2 - 3', 2, ''],
    ['70', 70, ''],
  ])('reads the range %j for %d as %j', (range, percentage, letter) => {
    expect(gradeLetterFor(percentage, [[range, 'A', 'Top']])).toBe(letter);
  });

  it('never matches a range given as a number', () => {
    expect(
      gradeLetterFor(70, [
        ['70 - 100', 'A', 'Top'],
        [70, 'X', 'Odd'],
      ]),
    ).toBe('A');
    expect(
      gradeLetterFor(50, [
        ['70 - 100', 'A', 'Top'],
        [50, 'X', 'Odd'],
      ]),
    ).toBe('');
  });

  it('gives an empty remark for a row without one', () => {
    expect(gradeLetterFor(80, [['70 - 100', 'A']])).toBe('A');
    expect(gradeRemarkFor(80, [['70 - 100', 'A']])).toBe('');
  });
});

describe('letters and tones', () => {
  it('maps the default letters A..F to the tones a..f', () => {
    expect(gradeLetters(undefined)).toEqual(['A', 'B', 'C', 'D', 'E', 'F']);
    expect(['A', 'B', 'C', 'D', 'E', 'F'].map((l) => gradeTone(l, undefined))).toEqual(['a', 'b', 'c', 'd', 'e', 'f']);
    expect(gradeTone('Z', undefined)).toBe('');
  });

  it('counts a letter of two bands once and gives both the same tone', () => {
    const system = [
      ['80 - 100', 'A', 'Excellent'],
      ['70 - 79', 'A', 'Very good'],
      ['50 - 69', 'C', 'Credit'],
      ['0 - 49', 'F', 'Fail'],
    ];
    expect(gradeLetters(system)).toEqual(['A', 'C', 'F']);
    expect(gradeTone(gradeLetterFor(75, system), system)).toBe(gradeTone(gradeLetterFor(90, system), system));
    expect(gradeTone('A', system)).toBe('a');
    expect(gradeTone('F', system)).toBe('f');
  });

  it('gives eight letters a..e, e, e and f', () => {
    const letters = ['A1', 'B2', 'B3', 'C4', 'C5', 'C6', 'D7', 'F9'];
    const system = letters.map((letter, i) => [`${90 - i * 10} - ${99 - i * 10}`, letter, '']);
    expect(letters.map((l) => gradeTone(l, system))).toEqual(['a', 'b', 'c', 'd', 'e', 'e', 'e', 'f']);
  });
});

describe('trendOf', () => {
  it.each<[number, number | null | undefined, string]>([
    [72, 70, 'IMPROVING'],
    [71.9, 70, 'STABLE'],
    [70, 70, 'STABLE'],
    [68.1, 70, 'STABLE'],
    [68, 70, 'DECLINING'],
    [50, 0, 'IMPROVING'], // a previous 0 is a value
    [50, null, 'INSUFFICIENT_DATA'],
    [50, undefined, 'INSUFFICIENT_DATA'],
    [72.3, 70.3, 'IMPROVING'], // 1.9999999999999858 in binary, two points on paper
    [68.3, 70.3, 'DECLINING'],
  ])('%d against %j → %s', (current, previous, trend) => {
    expect(trendOf(current, previous)).toBe(trend);
  });
});
