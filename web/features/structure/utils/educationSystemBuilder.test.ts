import { describe, expect, it } from 'vitest';
import { assembleEducationSystem, percentageTotal, type EducationSystemDraft } from './assembleEducationSystem';
import { EDUCATION_SYSTEM_PRESETS, type EducationSystem } from './educationSystem';
import { validateEducationSystem } from './validateEducationSystem';

const valid: EducationSystem = {
  system: 'Our System',
  terms: ['First Term'],
  cass: ['CA', 'Exam'],
  cassPercentages: [40, 60],
  categories: [
    { name: 'Junior', classes: ['JSS 1', 'JSS 2'] },
    { name: 'Senior', classes: ['SSS 1'] },
  ],
  classes: ['JSS 1', 'JSS 2', 'SSS 1'],
};

describe('validateEducationSystem', () => {
  it.each(EDUCATION_SYSTEM_PRESETS.map((preset) => [preset.system, preset] as const))('passes %s', (_n, preset) => {
    expect(validateEducationSystem(preset)).toBeNull();
  });

  // Each case breaks one thing of a valid system, in the order the checks run.
  it.each<[Partial<Record<keyof EducationSystem, unknown>> | null, string]>([
    [null, 'An education system is required.'],
    [{ system: '   ' }, 'The education system must have a name.'],
    [{ terms: [] }, 'At least one term is required.'],
    [{ terms: ['First', ' '] }, 'Every term must have a name.'],
    [{ cass: undefined }, 'At least one grading component (e.g. a CA or Exam) is required.'],
    [{ cass: ['CA', ''] }, 'Every grading component must have a name.'],
    [{ cassPercentages: [100] }, 'Each grading component needs exactly one percentage.'],
    [{ cassPercentages: [NaN, 60] }, 'Grading component percentages must be numbers between 0 and 100.'],
    [{ cassPercentages: [-10, 110] }, 'Grading component percentages must be numbers between 0 and 100.'],
    [{ cassPercentages: ['40', 60] }, 'Grading component percentages must be numbers between 0 and 100.'],
    [{ cassPercentages: [40, 59] }, 'Grading component percentages must sum to 100 (got 99).'],
    [{ categories: [] }, 'At least one class category (e.g. Primary, Secondary) is required.'],
    [{ categories: [{ name: ' ', classes: ['JSS 1'] }] }, 'Every category must have a name.'],
    [{ categories: [{ name: 'Junior', classes: [] }] }, 'Category "Junior" must have at least one class.'],
    [{ categories: [{ name: 'Junior', classes: ['JSS 1', ''] }] }, 'Category "Junior" has a class with no name.'],
    [{ classes: [] }, 'At least one class is required.'],
    [{ classes: ['JSS 1', ' '] }, 'Every class must have a name.'],
    [{ classes: ['JSS 1', 'SSS 1'] }, 'Category "Junior" lists "JSS 2", which isn\'t in the class list.'],
    [{ classes: [...valid.classes, 'SSS 2', 'SSS 3'] }, "These classes aren't assigned to any category: SSS 2, SSS 3."],
    [
      {
        categories: [
          { name: 'Junior', classes: ['JSS 1', 'JSS 2', 'JSS 1'] },
          { name: 'Senior', classes: ['SSS 1', 'JSS 2'] },
        ],
      },
      'These classes are assigned to more than one category: JSS 1, JSS 2.',
    ],
  ])('%j → %s', (change, message) => {
    expect(validateEducationSystem(change === null ? null : { ...valid, ...change })).toBe(message);
  });

  it('lets the sum be off by at most 0.01', () => {
    expect(validateEducationSystem({ ...valid, cassPercentages: [40, 59.995] })).toBeNull();
  });

  it.each([
    ['text', 'a system'],
    ['a list', []],
  ])('refuses %s', (_case, value) => {
    expect(validateEducationSystem(value)).toBe('An education system is required.');
  });
});

describe('assembleEducationSystem', () => {
  const draft: EducationSystemDraft = {
    system: '  Our System ',
    terms: [' First Term ', '   ', 'Second Term'],
    components: [
      { name: ' CA ', percentage: 40 },
      { name: '', percentage: 25 },
      { name: 'Exam', percentage: 60 },
    ],
    categories: [
      { name: ' Junior ', classes: [' JSS 1', '', 'JSS 2 '] },
      { name: 'Empty', classes: ['  '] },
    ],
  };

  it('trims, drops blank rows and drops a nameless component with its percentage', () => {
    const system = assembleEducationSystem(draft);
    expect(system).toEqual({
      system: 'Our System',
      terms: ['First Term', 'Second Term'],
      cass: ['CA', 'Exam'],
      cassPercentages: [40, 60],
      categories: [{ name: 'Junior', classes: ['JSS 1', 'JSS 2'] }],
      classes: ['JSS 1', 'JSS 2'],
    });
    expect(validateEducationSystem(system)).toBeNull();
  });

  it('keeps a nameless category’s classes, which then belong to no category', () => {
    const system = assembleEducationSystem({
      ...draft,
      categories: [...draft.categories, { name: '  ', classes: ['SSS 1'] }],
    });
    expect(system.categories.map((category) => category.name)).toEqual(['Junior']);
    expect(system.classes).toEqual(['JSS 1', 'JSS 2', 'SSS 1']);
    expect(validateEducationSystem(system)).toBe("These classes aren't assigned to any category: SSS 1.");
  });

  it.each<[string, number | string, number]>([
    ['blank', '', 0],
    ['letters', 'abc', 0],
    ['a number typed as text', '35.5', 35.5],
  ])('reads a percentage left %s as %d', (_case, percentage, expected) => {
    const system = assembleEducationSystem({ ...draft, components: [{ name: 'CA', percentage }] });
    expect(system.cassPercentages).toEqual([expected]);
    expect(
      percentageTotal({
        ...draft,
        components: [
          { name: 'CA', percentage },
          { name: '', percentage: 10 },
        ],
      }),
    ).toBe(expected + 10);
  });
});
