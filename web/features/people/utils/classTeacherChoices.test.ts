import { describe, expect, it } from 'vitest';
import {
  choiceLabel,
  classTeacherChoices,
  currentSectionOf,
  isClassTeacherChange,
  sectionTeacherId,
  takeoverWarning,
} from './classTeacherChoices';

const section = (id: string, name: string, classNum: number | undefined, sectionText: string, extra = {}) => ({
  id,
  section: sectionText,
  classStatus: 'ACTIVE',
  class: { id: `c-${id}`, name, classNum, status: 'ACTIVE' },
  ...extra,
});

const sections = [
  section('s3', 'jss 2', 2, 'B'),
  section('s1', 'jss 2', 2, 'A', { classTeacher: { id: 'other', firstName: 'musa', lastName: 'ibrahim' } }),
  section('s0', 'primary one', undefined, 'A'),
  section('old', 'ss 1', 4, 'A', { classStatus: 'RETIRED', classTeacherId: 'me' }),
  section('gone', 'ss 2', 5, 'A', { class: { id: 'c', name: 'ss 2', classNum: 5, status: 'RETIRED' } }),
];

describe('classTeacherChoices', () => {
  it('keeps the retired current section, drops other retired ones, orders by level then section', () => {
    expect(classTeacherChoices(sections, 'me').map((s) => s.id)).toEqual(['s0', 's1', 's3', 'old']);
    expect(classTeacherChoices(sections, 'someone').map((s) => s.id)).toEqual(['s0', 's1', 's3']);
  });

  it.each<[string, Record<string, unknown>, string | null]>([
    ['the id field first', { classTeacherId: 'a', classTeacher: { id: 'b' } }, 'a'],
    ['else the object', { classTeacher: { id: 'b' } }, 'b'],
    ['else a plain id', { classTeacher: 'c' }, 'c'],
    ['else none', {}, null],
  ])('section teacher id: %s', (_, record, expected) => {
    expect(sectionTeacherId(record)).toBe(expected);
  });

  it.each<[string, string, string, string | null]>([
    [
      'a section led by someone else',
      's1',
      'JSS 2 A (now Musa Ibrahim)',
      'Musa Ibrahim will no longer be the class teacher of JSS 2 A.',
    ],
    ['a free section', 's3', 'JSS 2 B', null],
    ['a long class name is title-cased', 's0', 'Primary One A', null],
    ['the teacher’s own section', 'old', 'SS 1 A', null],
  ])('label and warning: %s', (_, id, label, warning) => {
    const chosen = sections.find((s) => s.id === id)!;
    expect(choiceLabel(chosen, 'me')).toBe(label);
    expect(takeoverWarning(chosen, 'me')).toBe(warning);
  });

  it.each<[string, string | null, boolean]>([
    ['the same section', 'old', false],
    ['another section', 's3', true],
    ['no class', null, true],
  ])('a change when choosing %s', (_, chosen, expected) => {
    expect(isClassTeacherChange(currentSectionOf(sections, 'me'), chosen)).toBe(expected);
  });

  it('no class chosen for a teacher without a class is no change', () => {
    expect(isClassTeacherChange(currentSectionOf(sections, 'nobody'), null)).toBe(false);
  });
});
