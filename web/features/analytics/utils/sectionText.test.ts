import { describe, expect, it } from 'vitest';
import { fileBaseOf, nothingRecorded } from './sectionText';

const tiles = (...values: string[]) => values.map((value, i) => ({ label: `T${i}`, value }));

describe('section texts', () => {
  it.each<[string[], boolean]>([
    [['0', '—', '₦0', '0%', '0 km', '0 L', '0 days'], true],
    [['0', '₦0', '0%', '—'], true],
    [['0', '1', '—'], false],
    [['0.0%'], false],
    [[], false],
  ])('tiles %j read as nothing recorded: %s', (values, nothing) => {
    expect(nothingRecorded(tiles(...values))).toBe(nothing);
  });

  it.each([
    ['analytics', '2024/2025 · First Term', 'analytics-2024-2025-first-term'],
    ['analytics', 'All sessions', 'analytics-all-sessions'],
    ['my-analytics', 'Second Term 2024/2025', 'my-analytics-second-term-2024-2025'],
  ])('%s of "%s" is %s', (prefix, label, base) => {
    expect(fileBaseOf(prefix, label)).toBe(base);
  });
});
