import { describe, expect, it } from 'vitest';
import {
  applyLabel,
  bulkFailureText,
  chooseSide,
  CONFLICT_FIELDS,
  isCurriculumTabActive,
  localDateTime,
  resolutionInput,
  type FieldChoices,
  type Side,
} from './schemeReview';

const keysOf = (label: string) => CONFLICT_FIELDS.find((f) => f.label === label)!.keys;

describe('merging a week in conflict', () => {
  it.each<[string, Side, Side, FieldChoices, FieldChoices]>([
    ['the other side sets the field', 'SECOND', 'FIRST', {}, { objective: 'FIRST' }],
    ['the base side removes it again', 'SECOND', 'SECOND', { objective: 'FIRST' }, {}],
    ['the base side on an unset field changes nothing', 'FIRST', 'FIRST', { status: 'SECOND' }, { status: 'SECOND' }],
  ])('%s', (_, base, side, before, after) => {
    expect(chooseSide(before, keysOf('Objective'), side, base)).toEqual(after);
  });

  it('sets and clears both topic keys for "Topic(s)"', () => {
    const chosen = chooseSide({}, keysOf('Topic(s)'), 'SECOND', 'FIRST');
    expect(chosen).toEqual({ topic: 'SECOND', topics: 'SECOND' });
    expect(chooseSide(chosen, keysOf('Topic(s)'), 'FIRST', 'FIRST')).toEqual({});
  });

  it.each<[Side | null, FieldChoices, boolean, string]>([
    [null, {}, false, 'Pick a version'],
    ['FIRST', {}, false, 'Apply Version A'],
    ['SECOND', {}, false, 'Apply Version B'],
    ['SECOND', { objective: 'FIRST' }, false, 'Apply Merged Version (base B)'],
    ['SECOND', { objective: 'FIRST' }, true, 'Applying…'],
  ])('base %s with %j reads %j', (base, choices, applying, label) => {
    expect(applyLabel(base, choices, applying)).toBe(label);
  });

  it('sends the field choices only when there are any', () => {
    expect(resolutionInput('w', 'FIRST', {}, 'school', 'School')).toEqual({
      id: 'w',
      choice: 'FIRST',
      resolvedById: 'school',
      resolvedByModel: 'School',
    });
    expect(resolutionInput('w', 'SECOND', { objective: 'FIRST' }, 'school', 'School').fieldChoices).toEqual({
      objective: 'FIRST',
    });
  });

  it.each([
    ['Topic(s)', { topics: [{ strand: 'Grammar', topic: { id: 't', title: 'Nouns' } }] }, 'Grammar: Nouns'],
    ['Topic(s)', { topic: { id: 't', title: 'Nouns' } }, 'Nouns'],
    ['Topic(s)', {}, '—'],
    ['Resources', { resources: ['Book', 'Chart'] }, 'Book · Chart'],
    ['Objective', { objective: '' }, '—'],
  ])('shows %s of %j as %j', (label, version, shown) => {
    expect(CONFLICT_FIELDS.find((f) => f.label === label)!.show(version)).toBe(shown);
  });

  it.each([
    ['ISO text', '2031-01-05T09:30:00.000Z', new Date('2031-01-05T09:30:00.000Z').toLocaleString()],
    ['millisecond digits', String(Date.UTC(2031, 0, 5, 9, 30)), new Date('2031-01-05T09:30:00.000Z').toLocaleString()],
    ['nothing', null, '—'],
    ['what does not read', 'someday', '—'],
  ])('shows a version’s edit time given as %s', (_, editedAt, shown) => {
    expect(localDateTime(editedAt)).toBe(shown);
  });
});

describe('the curriculum frame’s tabs', () => {
  it.each<[string | null, string, boolean]>([
    [null, '/admin/curriculum', true],
    [null, '/admin/curriculum/lesson-notes', false],
    [null, '/admin/curriculum/learning-content', false],
    ['learning-content', '/admin/curriculum/learning-content', true],
    ['lesson-notes', '/admin/curriculum/learning-content', false],
    ['scheme-of-work-review', '/admin/curriculum/scheme-of-work-review', true],
  ])('%s on %s: %s', (segment, path, active) => {
    expect(isCurriculumTabActive(segment, path)).toBe(active);
  });
});

it('names each scheme a bulk approval refused', () => {
  const queue = [{ id: 's1', classGrade: 0, status: 'PENDING_ADMIN_APPROVAL', displayName: 'Maths · JSS 1' }];
  expect(
    bulkFailureText(
      [
        { id: 's1', reason: 'Resolve 1 week conflict.' },
        { id: 'gone', reason: 'Not found.' },
      ],
      queue,
    ),
  ).toBe('Maths · JSS 1: Resolve 1 week conflict. A scheme: Not found.');
});
