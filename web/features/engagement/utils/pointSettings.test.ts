import { describe, expect, it } from 'vitest';
import { rule, settingsOf } from '../testing/engagementFactories';
import { firstProblem, formFromSettings, resetRules, ruleLabel, settingsInput, type PointsForm } from './pointSettings';

const formWith = (change: (form: PointsForm) => void) => {
  const form = formFromSettings(settingsOf());
  change(form);
  return form;
};

describe('settingsInput', () => {
  it('sends only rules that differ from their defaults, emptied fields counting as the defaults', () => {
    const form = formWith((f) => {
      f.rules[0].points = '';
      f.rules[1].points = -3;
      f.rules[2].dailyCap = '';
    });
    expect(settingsInput(form).rules).toEqual([{ rule: 'ATTENDANCE_LATE', points: -3 }]);
  });

  it('sends a rule whose daily limit alone changed with its unchanged points', () => {
    const form = formWith((f) => (f.rules[2].dailyCap = 9));
    expect(settingsInput(form).rules).toEqual([{ rule: 'QUIZ_RUSH_PLAYED', points: 5, dailyCap: 9 }]);
  });

  it('sends no rules after the values are reset, whatever the school had', () => {
    const changed = settingsOf({
      rules: [{ ...rule('BOOK_COMPLETED', 50), points: 70 }, rule('QUIZ_RUSH_PLAYED', 5, 5)],
    });
    const form = formFromSettings(changed);
    expect(settingsInput(form).rules).toHaveLength(1);
    expect(settingsInput({ ...form, rules: resetRules(form.rules) }).rules).toEqual([]);
  });

  it('sends all nine switches, false ones included', () => {
    const form = formWith((f) => {
      for (const key of Object.keys(f.switches) as Array<keyof typeof f.switches>) f.switches[key] = false;
    });
    const { rules, ...switches } = settingsInput(form);
    expect(Object.values(switches)).toEqual(Array(9).fill(false));
    expect(rules).toEqual([]);
  });
});

describe('firstProblem', () => {
  it.each([
    ['a positive deduction', 1, 1, 'Points for Late to school must be a whole number from -20 to 0.'],
    ['a deduction below -20', 1, -21, 'Points for Late to school must be a whole number from -20 to 0.'],
    ['the lowest deduction', 1, -20, null],
    ['no points on a deduction', 1, 0, null],
    ['a negative gain', 0, -1, 'Points for Finishing a Learning Centre book must be a whole number from 0 to 100.'],
    ['101 points', 0, 101, 'Points for Finishing a Learning Centre book must be a whole number from 0 to 100.'],
    ['a fraction', 0, 2.5, 'Points for Finishing a Learning Centre book must be a whole number from 0 to 100.'],
  ])('%s', (_, index, points, expected) => {
    expect(firstProblem(formWith((f) => (f.rules[index].points = points)))).toBe(expected);
  });

  it.each([
    [0, 'The daily limit for Playing a round of Quiz Rush must be a whole number from 1 to 50.'],
    [51, 'The daily limit for Playing a round of Quiz Rush must be a whole number from 1 to 50.'],
    [50, null],
  ])('a daily limit of %s', (cap, expected) => {
    expect(firstProblem(formWith((f) => (f.rules[2].dailyCap = cap)))).toBe(expected);
  });
});

it('names an unknown rule by its key', () => {
  expect(ruleLabel('MYSTERY_RULE')).toBe('MYSTERY_RULE');
  expect(ruleLabel('WORD_LOOKUP')).toBe('Looking up a word while reading');
});
