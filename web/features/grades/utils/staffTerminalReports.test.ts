import { describe, expect, it } from 'vitest';
import { averageText, byPosition, chosenTermId, classChoices, termChoiceLabel } from './staffTerminalReports';

const term = (id: string, isCurrent = false, name: string | null = id) => ({
  id,
  name,
  sessionLabel: '2031/2032',
  isCurrent,
});

describe('the staff desk terminal reports', () => {
  it.each<[Array<number | null>, Array<number | null>]>([
    [
      [2, null, 1],
      [1, 2, null],
    ],
    [
      [3, 3, null, null],
      [3, 3, null, null],
    ],
  ])('positions %j are listed %j', (positions, order) => {
    const rows = positions.map((position, i) => ({ id: String(i), position }));
    expect(byPosition(rows).map((r) => r.position)).toEqual(order);
  });

  it.each<[number | null, string]>([
    [67.25, '67.3%'],
    [80, '80.0%'],
    [null, ''],
  ])('an average of %j shows %j', (value, text) => expect(averageText(value)).toBe(text));

  it.each<[ReturnType<typeof term>[], string | null, string | null]>([
    [[term('a'), term('b', true)], null, 'b'],
    [[term('a'), term('b')], null, 'a'],
    [[term('a'), term('b', true)], 'a', 'a'],
    [[], null, null],
  ])('the terms %#, picked %j, choose %j', (terms, picked, chosen) => expect(chosenTermId(terms, picked)).toBe(chosen));

  it.each<[string | null, string | null, string]>([
    ['First Term', '2031/2032', 'First Term · 2031/2032'],
    [null, '2031/2032', '2031/2032'],
    ['First Term', '', 'First Term'],
  ])('a term named %j of %j reads %j', (name, sessionLabel, text) =>
    expect(termChoiceLabel({ name, sessionLabel })).toBe(text),
  );

  it('offers every class by label, numbers by value, a retired one as graduated', () => {
    const section = (id: string, name: string, letter: string, status = 'ACTIVE') => ({
      id,
      section: letter,
      class: { id: name, name, status },
    });
    const choices = classChoices([
      section('x', 'JSS 10', 'A'),
      section('y', 'JSS 2', 'B'),
      section('z', 'SS 3', 'A', 'RETIRED'),
      section('w', 'JSS 2', 'A'),
    ]);
    expect(choices).toEqual([
      ['w', 'JSS 2 A'],
      ['y', 'JSS 2 B'],
      ['x', 'JSS 10 A'],
      ['z', 'SS 3 A (graduated)'],
    ]);
  });
});
