import { describe, expect, it } from 'vitest';
import {
  SCORE_BUCKETS,
  addressLine,
  analyticsHighlights,
  bucketOf,
  compareWithPrevious,
  comparisonText,
  fillBuckets,
  filterLabel,
  meanOf,
  passRateTone,
  trendOf,
} from './analyticsRules';

const points = (...values: number[]) => values.map((avgScore) => ({ avgScore }));

describe('trends and comparisons', () => {
  it.each([
    [[40, 45, 60], 'IMPROVING'], // slope 10
    [[60, 59, 60], 'STABLE'], // slope 0
    [[60, 58, 56], 'DECLINING'],
    [[50, 51, 52], 'STABLE'], // a slope of exactly 1 is not yet a change
    [[40, 60], 'INSUFFICIENT_DATA'],
    [[], 'INSUFFICIENT_DATA'],
  ])('%j trends %s', (values, trend) => {
    expect(trendOf(points(...values))).toBe(trend);
  });

  it.each([
    [55.04, 53, { previousAverage: 53, difference: 2, direction: 'SAME' }],
    [55.06, 53, { previousAverage: 53, difference: 2.1, direction: 'IMPROVED' }],
    [50.9, 53, { previousAverage: 53, difference: -2.1, direction: 'DECLINED' }],
    [60, null, { previousAverage: null, difference: null, direction: 'NO_PRIOR_DATA' }],
    [null, 53, { previousAverage: 53, difference: null, direction: 'NO_PRIOR_DATA' }],
  ])('%s against %s', (latest, previous, expected) => {
    expect(compareWithPrevious(latest, previous)).toEqual(expected);
  });

  it.each([
    [compareWithPrevious(60, 52.5), '▲ 7.5 pts vs previous term'],
    [compareWithPrevious(50, 53), '▼ 3 pts vs previous term'],
    [compareWithPrevious(53, 53), '▬ 0 pts vs previous term'],
    [compareWithPrevious(53, null), 'No prior term to compare'],
    [null, 'No prior term to compare'],
  ])('comparison line %#', (comparison, text) => {
    expect(comparisonText(comparison)).toBe(text);
  });
});

describe('buckets and tones', () => {
  it.each([
    [89.99, '80-89'],
    [90, '90-100'],
    [9.5, '0-9'],
    [10, '10-19'],
    [100, '90-100'],
    [-4, '0-9'],
  ])('%s falls in %s', (percentage, bucket) => {
    expect(bucketOf(percentage)).toBe(bucket);
  });

  it('fills all ten buckets in order, adding rows of one bucket', () => {
    const filled = fillBuckets([
      { bucket: '90-100', count: 2 },
      { bucket: '0-9', count: 1 },
      { bucket: '90-100', count: 3 },
    ]);
    expect(filled.map((b) => b.bucket)).toEqual([...SCORE_BUCKETS]);
    expect(filled.map((b) => b.count)).toEqual([1, 0, 0, 0, 0, 0, 0, 0, 0, 5]);
  });

  it.each([
    [null, 'gray'],
    [70, 'green'],
    [69.9, 'amber'],
    [40, 'amber'],
    [39.9, 'red'],
  ])('a pass rate of %s is %s', (rate, tone) => {
    expect(passRateTone(rate)).toBe(tone);
  });
});

describe('report texts', () => {
  const ada = { studentId: 'a', firstName: 'ada', lastName: 'obi', avgScore: 81.5, sample: 4 };
  const bola = { studentId: 'b', firstName: 'bola', lastName: 'ade', avgScore: 40, sample: 2 };

  it.each([
    [null, []],
    [
      { best: ada, worst: ada, sameStudent: true },
      [['Only Student — JSS', 'Ada Obi', 'Average 81.5% · 4 graded', 'green']],
    ],
    [
      { best: ada, worst: bola, sameStudent: false },
      [
        ['Best Performing — JSS', 'Ada Obi', 'Average 81.5% · 4 graded', 'green'],
        ['Most Challenged — JSS', 'Bola Ade', 'Average 40% · 2 graded', 'red'],
      ],
    ],
  ])('highlights %#', (extremes, cards) => {
    expect(analyticsHighlights(extremes, 'JSS').map((h) => [h.label, h.name, h.score, h.tone])).toEqual(cards);
  });

  it.each([
    [null, null, 'All sessions'],
    [2025, null, '2025/2026'],
    [2025, 'First Term', '2025/2026 — First Term'],
  ])('filter label of %s %s', (year, term, label) => {
    expect(filterLabel(year, term)).toBe(label);
  });

  it('joins the present parts of an address', () => {
    expect(addressLine({ street: '12 Allen Avenue', city: 'Ikeja', state: '', zip: 100001, country: null })).toBe(
      '12 Allen Avenue, Ikeja, 100001',
    );
    expect(addressLine(null)).toBe('');
  });

  it('averages only the present values', () => {
    expect([meanOf([50, null, 61]), meanOf([null]), meanOf([])]).toEqual([55.5, null, null]);
  });
});
