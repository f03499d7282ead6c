import { describe, expect, it } from 'vitest';
import {
  checkDaysPresent,
  checkTotalAttendance,
  commonValue,
  filterCounts,
  initialsOf,
  maximumAttendance,
  ratedTraitCount,
  ratingState,
  reportInput,
  setOnTicked,
  traitLabel,
  type DevelopmentReport,
} from './personalDevelopment';

const all = (value: number) => ({
  affectiveAreas: Object.fromEntries(
    [
      'attentiveness',
      'attitude',
      'cooperation',
      'honesty',
      'leadershipSkills',
      'neatness',
      'politeness',
      'punctuality',
      'respect',
      'verbalFluency',
    ].map((t) => [t, value]),
  ),
  psychomotorSkills: Object.fromEntries(
    ['craftSkills', 'dance', 'drama', 'drawing', 'handwriting', 'musicalSkills', 'physicalFitness'].map((t) => [
      t,
      value,
    ]),
  ),
  cognitiveSkills: { problemSolving: value, criticalThinking: value, creativity: value },
});

describe('rating states', () => {
  const reports: Array<[string, DevelopmentReport | null, number]> = [
    ['none', null, 0],
    [
      'todo',
      { id: 'a', affectiveAreas: { honesty: 0 }, extracurricularActivities: { artProjects: 'participated' } },
      0,
    ],
    ['part', { id: 'b', affectiveAreas: { honesty: '4' as unknown as number } }, 1],
    ['done', { id: 'c', ...all(3) }, 20],
  ];
  it.each(reports)('%s', (state, report, count) => {
    expect(ratingState(report)).toBe(state);
    expect(ratedTraitCount(report)).toBe(count);
  });

  it('counts every student under "all" and the others by state', () => {
    expect(filterCounts(['none', 'todo', 'part', 'part', 'done'])).toEqual({ all: 5, todo: 1, part: 2, done: 1 });
  });
});

describe('labels', () => {
  it.each([
    ['leadershipSkills', 'Leadership Skills'],
    ['honesty', 'Honesty'],
    ['verbalFluency', 'Verbal Fluency'],
  ])('%s → %s', (key, label) => expect(traitLabel(key)).toBe(label));

  it.each([
    [{ firstName: 'ada', lastName: 'obi' }, 'AO'],
    [{ firstName: null, lastName: 'obi' }, '?O'],
  ])('initials of %j are %s', (student, initials) => expect(initialsOf(student)).toBe(initials));
});

describe('several ticked reports', () => {
  const two: DevelopmentReport[] = [
    { id: 'a', affectiveAreas: { honesty: 3, attitude: 4 } },
    { id: 'b', affectiveAreas: { honesty: 5, attitude: 4 } },
    { id: 'c', affectiveAreas: { honesty: 1 } },
  ];
  it('share a value only where they agree, and a click sets it on the ticked ones alone', () => {
    const ticked = [two[0], two[1]];
    expect(commonValue(ticked, 'affectiveAreas', 'honesty')).toBeUndefined();
    expect(commonValue(ticked, 'affectiveAreas', 'attitude')).toBe(4);
    expect(commonValue(ticked, 'affectiveAreas', 'dance')).toBeNull();
    const after = setOnTicked(two, new Set(['a', 'b']), 'affectiveAreas', 'honesty', 4);
    expect(after.map((r) => r.affectiveAreas?.honesty)).toEqual([4, 4, 1]);
    expect(after[0].affectiveAreas?.attitude).toBe(4);
  });

  it('are sent without __typename at any depth', () => {
    const report = {
      id: 'a',
      __typename: 'TerminalReport',
      attendance: { totalDays: 59, daysPresent: 50, __typename: 'Attendance' },
      remarks: null,
    } as unknown as DevelopmentReport;
    expect(reportInput(report)).toEqual({ id: 'a', attendance: { totalDays: 59, daysPresent: 50 } });
  });
});

describe('attendance entered by hand', () => {
  it('allows at most the days the school opens: 81 days from a Monday are 59', () => {
    expect(maximumAttendance({ start: '2025-01-06', end: '2025-03-28' })).toBe(59);
  });

  it.each([
    ['59', { value: 59 }],
    ['40', { value: 40 }],
    ['39', { error: "Total attendance can't be less than 40" }],
    ['60', { error: "Total attendance can't be more than 59, the days the school opens this term" }],
    ['abc', { error: 'Total attendance must be a whole number' }],
  ])('total %s', (typed, outcome) => expect(checkTotalAttendance(typed, 59)).toEqual(outcome));

  it.each([
    ['50', 59, { value: 50 }],
    ['60', 59, { error: "Days present can't be more than the total attendance - 59 for this term" }],
    ['-1', 59, { error: "Days present can't be less than 0" }],
    ['5', null, { error: 'Enter total attendance first' }],
  ])('days present %s of %s', (typed, total, outcome) => expect(checkDaysPresent(typed, total)).toEqual(outcome));
});
