import { describe, expect, it } from 'vitest';
import {
  EMPTY_NEW_STUDENT,
  canSaveNewStudent,
  classCell,
  editStudentInput,
  isActiveStudent,
  newStudentInput,
  sectionOptions,
  studentQueryInput,
  truncationNote,
  type StudentRow,
} from './staffDesk';

describe('sectionOptions', () => {
  it('labels each section by class and letter, in number order, without retired classes', () => {
    const section = (id: string, name: string | null, letter: string | null, status = 'ACTIVE') => ({
      id,
      section: letter,
      class: { id: `c-${id}`, name, status },
    });
    expect(
      sectionOptions([
        section('s10', 'Class 10', 'A'),
        section('s2b', 'Class 2', 'B'),
        section('old', 'Class 1', 'A', 'RETIRED'),
        section('s2a', 'Class 2', 'A'),
        section('bare', null, 'C'),
      ]),
    ).toEqual([
      ['bare', 'C'],
      ['s2a', 'Class 2 A'],
      ['s2b', 'Class 2 B'],
      ['s10', 'Class 10 A'],
    ]);
  });
});

describe('studentQueryInput', () => {
  it.each([
    [
      'text and class',
      '  Obi ',
      's1',
      false,
      { school: 'sch', search: 'Obi', class: 's1', isExternalCandidate: false },
    ],
    ['a cleared search', '', '', false, { school: 'sch', isExternalCandidate: false }],
    ['blanks only', '   ', '', true, { school: 'sch', isExternalCandidate: true }],
    [
      'quotes and percent as typed',
      `O'Neil 50%`,
      '',
      false,
      { school: 'sch', search: `O'Neil 50%`, isExternalCandidate: false },
    ],
  ])('%s', (_, text, section, external, expected) => {
    expect(studentQueryInput('sch', text, section, external)).toEqual({ ...expected, limit: 100 });
  });
});

describe('a student row', () => {
  it.each([
    ['missing', undefined, true],
    ['null', null, true],
    ['true', true, true],
    ['false', false, false],
  ])('with isActive %s is active: %s', (_, isActive, active) => {
    expect(isActiveStudent({ isActive })).toBe(active);
  });

  const row = (cls: StudentRow['class']): StudentRow => ({ id: 'x', class: cls });
  it.each([
    ['a seated student', row({ id: 's', section: 'B', class: { name: 'JSS 2' } }), false, 'JSS 2 B'],
    ['a candidate without a class', row(null), true, 'Candidate'],
    ['an enrolled student without a class', row(null), false, ''],
  ])('shows the class of %s', (_, student, candidates, text) => {
    expect(classCell(student, candidates)).toBe(text);
  });
});

describe('truncationNote', () => {
  it.each([
    [100, 240, 'Showing the first 100 of 240. Search to narrow the list.'],
    [40, 40, null],
    [3, undefined, null],
  ])('%i shown of %s', (shown, total, note) => {
    expect(truncationNote(shown, total)).toBe(note);
  });
});

describe('newStudentInput', () => {
  const form = {
    ...EMPTY_NEW_STUDENT,
    studentId: 'ADM/9',
    sectionId: 's1',
    firstName: 'Ada',
    lastName: 'Obi',
    email: 'ada@example.test',
  };
  const base = {
    studentId: 'ADM/9',
    firstName: 'Ada',
    lastName: 'Obi',
    email: 'ada@example.test',
    class: 's1',
    school: 'sch',
  };
  it.each([
    ['nothing optional set', {}, base],
    ['sex and birth date', { sex: 'FEMALE', dob: '2013-02-01' }, { ...base, sex: 'FEMALE', dob: '2013-02-01' }],
    ['a guardian phone without a name', { guardianPhone: '0803' }, base],
    ['a guardian name only', { guardianName: ' Mrs Obi ' }, { ...base, guardians: [{ name: 'Mrs Obi' }] }],
    [
      'a guardian with a phone',
      { guardianName: 'Mrs Obi', guardianPhone: ' 0803 ' },
      { ...base, guardians: [{ name: 'Mrs Obi', phone: '0803' }] },
    ],
  ])('%s', (_, extra, expected) => {
    expect(newStudentInput({ ...form, ...extra }, 'sch')).toEqual(expected);
  });

  it.each([
    ['complete', {}, true],
    ['no class', { sectionId: '' }, false],
    ['a blank e-mail', { email: '  ' }, false],
    ['a blank admission number', { studentId: ' ' }, false],
  ])('can be saved when %s: %s', (_, extra, ok) => {
    expect(canSaveNewStudent({ ...form, ...extra })).toBe(ok);
  });
});

describe('editStudentInput', () => {
  const form = { firstName: 'Ada', lastName: 'Obi', email: '', phone: '0803', sectionId: 's2', house: 'Red' };
  it('sends the values as typed, the section as class', () => {
    expect(editStudentInput('id1', form)).toEqual({
      id: 'id1',
      firstName: 'Ada',
      lastName: 'Obi',
      email: '',
      phone: '0803',
      house: 'Red',
      class: 's2',
    });
  });
  it('leaves the class out when none is chosen', () => {
    expect(editStudentInput('id1', { ...form, sectionId: '' })).not.toHaveProperty('class');
  });
});
