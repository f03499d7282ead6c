import { describe, expect, it } from 'vitest';
import {
  cardActions,
  contentStatus,
  countText,
  formValues,
  gradeRangeText,
  moveItem,
  pickerOptions,
  saveBlocker,
  toContentInput,
  type ModuleItem,
} from './learningContent';

describe('gradeRangeText', () => {
  it.each([
    ['1', '6', 'Grade 1 to grade 6'],
    ['', '', 'All grades'],
    ['', '3', 'Early years to grade 3'],
    ['4', '', 'Grade 4 to grade 12'],
    ['5', '5', 'Grade 5'],
    ['0', '0', 'Early years'],
    ['', '0', 'Early years'],
    [null, 12, 'Early years to grade 12'],
  ])('from %j to %j reads %s', (from, to, text) => {
    expect(gradeRangeText(from, to)).toBe(text);
  });
});

describe('the form’s input', () => {
  const values = (over: Partial<ReturnType<typeof formValues>> = {}) => ({ ...formValues(), title: 'Tides', ...over });

  it('splits tags at commas, drops empty parts and leaves empty texts out; "Any" is null', () => {
    expect(
      toContentInput(
        values({ title: '  Tides ', tags: ' ocean, ,  marine biology ', author: '  ', duration: ' 5 min ' }),
      ),
    ).toEqual({
      type: 'FACT',
      title: 'Tides',
      gradeFrom: null,
      gradeTo: null,
      tags: ['ocean', 'marine biology'],
      duration: '5 min',
    });
  });

  it('sends grades and pages as numbers, a module’s items as ids in order', () => {
    const items = [
      { id: 'b', type: 'BOOK', title: 'B', isPublished: true },
      { id: 'a', type: 'FACT', title: 'A', isPublished: false },
    ];
    expect(toContentInput(values({ type: 'MODULE', gradeFrom: '0', gradeTo: '4', pages: '12', items }))).toMatchObject({
      gradeFrom: 0,
      gradeTo: 4,
      pages: 12,
      items: ['b', 'a'],
    });
    expect(toContentInput(values({ type: 'FACT', items })).items).toBeUndefined();
  });

  it('starts an edit from the item: empty texts for missing ones, tags joined', () => {
    const edit = formValues({
      id: 'x',
      type: 'BOOK',
      title: 'Tides',
      tags: ['sea', 'moon'],
      isPublished: true,
      pages: 3,
    });
    expect(edit).toMatchObject({ type: 'BOOK', tags: 'sea, moon', author: '', pages: '3', gradeFrom: '' });
    expect(formValues().type).toBe('FACT');
  });

  it.each([
    ['a blank title', { title: '   ' }, 'Give it a title'],
    ['a module without items', { type: 'MODULE' as const }, 'Add at least one item to the module'],
    ['from above to', { gradeFrom: '6', gradeTo: '2' }, "'From grade' must not be above 'To grade'."],
    ['equal grades', { gradeFrom: '6', gradeTo: '6' }, null],
    ['an open end', { gradeFrom: '6' }, null],
  ])('save with %s: %s', (_, over, blocker) => {
    expect(saveBlocker(values(over))).toBe(blocker);
  });
});

describe('a card', () => {
  it.each([
    ['a teacher’s draft', false, 'DRAFT', true, ['edit', 'submit', 'delete'], 'Draft'],
    ['a teacher’s pending item', false, 'PENDING', true, ['edit', 'delete'], 'Awaiting approval'],
    ['a teacher’s sent-back item', false, 'REJECTED', true, ['edit', 'submit', 'delete'], 'Changes asked'],
    ['a teacher’s published item', true, 'APPROVED', true, ['edit', 'takeDown', 'delete'], 'Published'],
    [
      'a pending item for the admin',
      false,
      'PENDING',
      false,
      ['edit', 'publish', 'sendBack', 'delete'],
      'Awaiting approval',
    ],
    ['a published item for the admin', true, 'APPROVED', false, ['edit', 'unpublish', 'delete'], 'Published'],
    ['a draft for the admin', false, null, false, ['edit', 'publish', 'delete'], 'Draft'],
  ])('%s', (_, isPublished, reviewStatus, asTeacher, actions, status) => {
    expect(cardActions({ isPublished, reviewStatus }, asTeacher)).toEqual(actions);
    expect(contentStatus({ isPublished, reviewStatus })).toBe(status);
  });

  it.each([
    [1, '1 view'],
    [0, '0 views'],
    [null, '0 views'],
    [2, '2 views'],
  ])('counts %j as %s', (count, text) => {
    expect(countText(count, 'view', 'views')).toBe(text);
  });
});

describe('the module picker’s rules', () => {
  const item = (id: string): ModuleItem => ({ id, type: 'FACT', title: id, isPublished: true });

  it('offers neither the items already in it nor the module itself, and at most eight', () => {
    const options = ['m', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'].map(item);
    expect(pickerOptions(options, [item('a'), item('b')], 'm').map((o) => o.id)).toEqual([
      'c',
      'd',
      'e',
      'f',
      'g',
      'h',
      'i',
      'j',
    ]);
  });

  it.each([
    [0, -1, ['a', 'b', 'c']],
    [0, 1, ['b', 'a', 'c']],
    [2, -1, ['a', 'c', 'b']],
    [2, 1, ['a', 'b', 'c']],
  ] as const)('moves item %i by %i', (index, by, order) => {
    expect(moveItem(['a', 'b', 'c'], index, by)).toEqual(order);
  });
});
