import { describe, expect, it } from 'vitest';
import { feeRowNames, type FeeType } from './settingsForms';

describe('the fee rows of the fees structure', () => {
  const structure = { termly: { Tuition: 5000, Uniform: 2000 }, annual: { Library: 1000 } };
  it.each<[string, FeeType[] | undefined, string[]]>([
    ['only the stored fees when the school has no fee types', undefined, ['Tuition', 'Uniform', 'Library']],
    [
      'the visible fee types in their order, then the stored fees besides them',
      [
        { name: 'Sports', isVisible: true, order: 2 },
        { name: 'Tuition', isVisible: true, order: 1 },
      ],
      ['Tuition', 'Sports', 'Uniform', 'Library'],
    ],
    [
      'no fee hidden on purpose, even one the structure stores',
      [
        { name: 'Uniform', isVisible: false, order: 1 },
        { name: 'Exam', isVisible: false, order: 2 },
      ],
      ['Tuition', 'Library'],
    ],
    ['no fee type without a name', [{ isVisible: true, order: 1 }], ['Tuition', 'Uniform', 'Library']],
  ])('%s', (_, feeTypes, names) => {
    expect(feeRowNames(feeTypes, structure)).toEqual(names);
  });
});
