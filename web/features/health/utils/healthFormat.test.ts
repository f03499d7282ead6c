import { describe, expect, it } from 'vitest';
import { changeText, formatValue, trendText } from './healthFormat';

describe('values by unit', () => {
  it.each([
    [1234.6, 'MONEY', '₦1,235'],
    [0, 'MONEY', '₦0'],
    [1, 'DAYS', '1 day'],
    [3, 'DAYS', '3 days'],
    [91.5, 'PERCENT', '91.5%'],
    [12, 'COUNT', '12'],
    [null, 'PERCENT', 'Not measured'],
    [undefined, 'MONEY', 'Not measured'],
  ])('%s %s → %s', (value, unit, text) => {
    expect(formatValue(value, unit)).toBe(text);
  });
});

describe('a change against the baseline', () => {
  it.each([
    [2.5, 'PERCENT', 'HIGHER_BETTER', '▲ 2.5% better'],
    [-2.5, 'PERCENT', 'HIGHER_BETTER', '▼ 2.5% worse'],
    [-3, 'COUNT', 'LOWER_BETTER', '▼ 3 better'],
    [3, 'COUNT', 'LOWER_BETTER', '▲ 3 worse'],
    [4, 'PERCENT', 'NEUTRAL', '▲ 4%'],
    [-1000, 'MONEY', 'NEUTRAL', '▼ ₦1,000'],
    [0, 'PERCENT', 'HIGHER_BETTER', 'No change'],
    [0, 'PERCENT', 'NEUTRAL', 'No change'],
    [null, 'PERCENT', 'HIGHER_BETTER', ''],
  ])('%s %s %s → "%s"', (delta, unit, direction, text) => {
    expect(changeText(delta, unit, direction)).toBe(text);
  });

  it('writes a headline trend, and none without a delta', () => {
    expect(trendText(-1.2, '%')).toBe('▼ 1.2% vs last month');
    expect(trendText(0)).toBe('— 0 vs last month');
    expect(trendText(null)).toBe('');
  });
});
