import { describe, expect, it } from 'vitest';
import { memoryEntry } from '../testing/memoryEntry';
import { entryProblem, saveInputOf, startingValues, type MemoryEditorValues } from './memoryEditorValues';

const entry = () =>
  memoryEntry({
    kind: 'DECISION',
    title: 'Registers by 8:15',
    body: '<p>Mark them</p>',
    tags: ['attendance', 'registers'],
    result: 'On time since',
    threadKey: 'late',
    visibility: 'LEADS',
  });

const values = (overrides: Partial<MemoryEditorValues> = {}): MemoryEditorValues => ({
  kind: 'INTERVENTION',
  title: ' Calls home ',
  body: '<p>Called</p>',
  tagsText: ' attendance , ,exams ',
  result: ' Fewer absences ',
  visibility: 'LEADS',
  ...overrides,
});

describe('startingValues', () => {
  it.each([
    [
      'the entry first',
      entry(),
      { kind: 'NOTE', title: 'Default', tags: ['x'], visibility: 'ALL_STAFF' } as const,
      {
        kind: 'DECISION',
        title: 'Registers by 8:15',
        body: '<p>Mark them</p>',
        tagsText: 'attendance, registers',
        result: 'On time since',
        visibility: 'LEADS',
      },
    ],
    [
      'then the defaults, never a result',
      null,
      {
        kind: 'LESSON_LEARNED',
        title: 'Fuel ran out',
        body: '<p>b</p>',
        tags: ['a', 'b'],
        visibility: 'LEADS',
      } as const,
      {
        kind: 'LESSON_LEARNED',
        title: 'Fuel ran out',
        body: '<p>b</p>',
        tagsText: 'a, b',
        result: '',
        visibility: 'LEADS',
      },
    ],
    [
      'then the fallbacks',
      null,
      {},
      { kind: 'NOTE', title: '', body: '', tagsText: '', result: '', visibility: 'ALL_STAFF' },
    ],
  ])('takes %s', (_, from, defaults, expected) => {
    expect(startingValues(from, defaults)).toEqual(expected);
  });
});

describe('saveInputOf', () => {
  const about = { model: 'OpsItem', id: 'ops-1', label: 'Generator' };

  it('sends the trimmed title, the trimmed non-empty tags and the result of a kind that has one', () => {
    expect(saveInputOf(values(), { isLead: false })).toEqual({
      id: null,
      kind: 'INTERVENTION',
      title: 'Calls home',
      body: '<p>Called</p>',
      tags: ['attendance', 'exams'],
      result: 'Fewer absences',
    });
  });

  it.each([
    ['an empty result', values({ result: '  ' })],
    ['a kind without one', values({ kind: 'NOTE' })],
  ])('sends no result for %s', (_, typed) => {
    expect(saveInputOf(typed, { isLead: false }).result).toBeNull();
  });

  it.each([
    ['a new entry by a lead', null, true, { visibility: 'LEADS', about, threadKey: 'late' }],
    ['a new entry by anyone else', null, false, { about, threadKey: 'late' }],
    ['a changed entry by a lead', entry(), true, { id: 'e1', visibility: 'LEADS' }],
    ['a changed entry by anyone else', entry(), false, { id: 'e1' }],
  ])('for %s sends only what it may', (_, from, isLead, present) => {
    const input = saveInputOf(values(), { entry: from, about, threadKey: 'late', isLead });
    const sent = Object.fromEntries(
      (['id', 'visibility', 'about', 'threadKey'] as const)
        .filter((k) => k in input && input[k] !== null)
        .map((k) => [k, input[k]]),
    );
    expect(sent).toEqual(present);
  });
});

describe('entryProblem', () => {
  it.each([
    ['a blank title', values({ title: '   ' }), 'Give the entry a title.'],
    ['a 201-character title', values({ title: 'x'.repeat(201) }), 'The title can be at most 200 characters.'],
    [
      'a 501-character result',
      values({ result: 'x'.repeat(501) }),
      '"How it turned out" can be at most 500 characters.',
    ],
    ['a long result on a kind without one', values({ kind: 'NOTE', result: 'x'.repeat(501) }), null],
    [
      'a 200-character title and a 500-character result',
      values({ title: 'x'.repeat(200), result: 'y'.repeat(500) }),
      null,
    ],
  ])('%s', (_, typed, problem) => {
    expect(entryProblem(typed)).toBe(problem);
  });
});
