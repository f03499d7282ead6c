import { describe, expect, it } from 'vitest';
import { inputProblem } from '../inputRules.js';
import { nonTeachingStaffSchema, teacherInputSchema } from '../staffInputs.js';

const person = { firstName: 'Ada', lastName: 'Obi', email: 'ada@school.test' };

describe('a teacher', () => {
  const twice = 'The same subject is assigned more than once — combine the class lists into a single row instead.';
  it.each<[string, Record<string, unknown>, string | null]>([
    ['names and an e-mail', person, null],
    [
      'everything',
      { ...person, salary: 0, experienceYears: 3, employmentType: 'CONTRACT', subjects: [{ id: 'm' }] },
      null,
    ],
    ['a first name of spaces', { ...person, firstName: '  ' }, 'First and last name are required.'],
    ['no last name', { ...person, lastName: undefined }, 'First and last name are required.'],
    ['no names and no e-mail: the names come first', { email: '' }, 'First and last name are required.'],
    ['a name of 101 characters', { ...person, lastName: 'x'.repeat(101) }, 'A name has at most 100 characters.'],
    ['no e-mail', { ...person, email: '  ' }, 'Email is required.'],
    ['an e-mail without a domain', { ...person, email: 'ada@school' }, 'Enter a valid e-mail address.'],
    // Compared as accounts compare it: trimmed and lower-cased.
    ['an e-mail with blanks and capitals', { ...person, email: ' Ada@School.TEST ' }, null],
    ['a negative salary', { ...person, salary: -1 }, 'The salary must be a number of 0 or more.'],
    [
      'experience that is no number',
      { ...person, experienceYears: Number.NaN },
      'Experience must be a number of 0 or more.',
    ],
    [
      'an unknown employment type',
      { ...person, employmentType: 'INTERN' },
      'The employment type is one of FULL_TIME, PART_TIME, CONTRACT.',
    ],
    ['one subject twice', { ...person, subjects: [{ id: 'm' }, { id: 'm' }] }, twice],
    [
      'no e-mail before a repeated subject',
      { ...person, email: '', subjects: [{ id: 'm' }, { id: 'm' }] },
      'Email is required.',
    ],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(teacherInputSchema, input)).toBe(message);
  });
});

describe('a non-teaching staff member', () => {
  const staff = { ...person, role: 'NURSE', roleCategory: 'SUPPORT' };
  it.each<[string, Record<string, unknown>, string | null]>([
    ['a role and its category', staff, null],
    [
      'lists and pay',
      { ...staff, department: 'HEALTH', shift: 'MORNING', employmentType: 'PART_TIME', salary: 10 },
      null,
    ],
    ['no role', { ...person, roleCategory: 'SUPPORT' }, 'Role is required.'],
    ['a role of spaces', { ...staff, role: ' ' }, 'Role is required.'],
    ['a role off the list', { ...staff, role: 'PILOT' }, 'Choose a role from the list.'],
    ['no role category', { ...staff, roleCategory: '' }, 'Role category is required.'],
    ['a role category off the list', { ...staff, roleCategory: 'OTHER' }, 'Choose a role category from the list.'],
    ['a department off the list', { ...staff, department: 'KITCHEN' }, 'Choose a department from the list.'],
    ['a shift off the list', { ...staff, shift: 'LATE' }, 'Choose a shift from the list.'],
    [
      'an employment type off the list',
      { ...staff, employmentType: 'INTERN' },
      'Choose a employmentType from the list.',
    ],
    ['a negative experience', { ...staff, experienceYears: -2 }, 'Experience must be a number of 0 or more.'],
    ['equipment that is no list', { ...staff, assignedEquipment: 'radio' }, 'assignedEquipment must be a list.'],
    ['an invalid e-mail before the role', { ...staff, email: 'nurse', role: '' }, 'Enter a valid e-mail address.'],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(nonTeachingStaffSchema(), input)).toBe(message);
  });

  it('checks the lists only for the fields a change holds', () => {
    const kept = { ...staff, role: 'OLD_ROLE', department: 'KITCHEN' };
    expect(
      inputProblem(
        nonTeachingStaffSchema((field) => field === 'salary'),
        kept,
      ),
    ).toBeNull();
    expect(
      inputProblem(
        nonTeachingStaffSchema((field) => field === 'role'),
        kept,
      ),
    ).toBe('Choose a role from the list.');
  });
});
