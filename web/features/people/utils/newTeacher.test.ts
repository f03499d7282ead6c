import { describe, expect, it } from 'vitest';
import { validateRecord } from '@/core/data/mapping/recordValidation';
import {
  EMPTY_NEW_TEACHER,
  OFFLINE_SUBJECT_REFUSAL,
  createTeacherInput,
  newTeacherProblem,
  newTeacherServerCopy,
  offlineSubjectRefusal,
  type NewTeacherForm,
  type SubjectRow,
} from './newTeacher';

const form = (over: Partial<NewTeacherForm> = {}): NewTeacherForm => ({
  ...EMPTY_NEW_TEACHER,
  firstName: 'Ada',
  lastName: 'Obi',
  email: 'ada@school.test',
  ...over,
});
const row = (subjectId: string, classes: number[] = []): SubjectRow => ({
  rowId: `r-${subjectId}`,
  subjectId,
  classes,
});

describe('createTeacherInput', () => {
  it.each<[string, Partial<NewTeacherForm>, SubjectRow[], Record<string, unknown>]>([
    [
      'trims title and names, lower-cases the e-mail, leaves empty fields out',
      { title: ' Dr ', firstName: '  Ada ', lastName: ' Obi  ', email: '  Ada.OBI@School.Test ' },
      [],
      {
        school: 's1',
        title: 'Dr',
        firstName: 'Ada',
        lastName: 'Obi',
        email: 'ada.obi@school.test',
        employmentType: 'FULL_TIME',
      },
    ],
    [
      'sends a salary of "0" as 0 and leaves an empty experience out',
      { salary: '0' },
      [],
      {
        school: 's1',
        firstName: 'Ada',
        lastName: 'Obi',
        email: 'ada@school.test',
        employmentType: 'FULL_TIME',
        salary: 0,
      },
    ],
    [
      'sends the whole address when only the city is filled',
      { address: { street: '', city: 'Kano', state: '', country: '', zip: '' }, experienceYears: '4' },
      [],
      {
        school: 's1',
        firstName: 'Ada',
        lastName: 'Obi',
        email: 'ada@school.test',
        employmentType: 'FULL_TIME',
        experienceYears: 4,
        address: { street: '', city: 'Kano', state: '', country: '', zip: '' },
      },
    ],
    [
      'sends the rows with a subject as {id, classes}',
      { emergencyContact: { name: 'Ben', phone: '', relationship: '', email: '' } },
      [row('m', [0, 2]), row(''), row('e', [1])],
      {
        school: 's1',
        firstName: 'Ada',
        lastName: 'Obi',
        email: 'ada@school.test',
        employmentType: 'FULL_TIME',
        emergencyContact: { name: 'Ben', phone: '', relationship: '', email: '' },
        subjects: [
          { id: 'm', classes: [0, 2] },
          { id: 'e', classes: [1] },
        ],
      },
    ],
  ])('%s', (_, over, rows, expected) => {
    expect(createTeacherInput(form(over), rows, 's1')).toEqual(expected);
  });
});

describe('newTeacherProblem', () => {
  const twice = 'The same subject is assigned more than once — combine the class lists into a single row instead.';
  it.each<[string, Partial<NewTeacherForm>, SubjectRow[], string | null]>([
    ['first name of spaces', { firstName: '   ' }, [], 'First and last name are required.'],
    [
      'no last name, no e-mail: the names come first',
      { lastName: '', email: '' },
      [],
      'First and last name are required.',
    ],
    ['e-mail of spaces', { email: '  ' }, [], 'Email is required.'],
    // Refused here as the server refuses it, not after an offline save was queued.
    ['an e-mail without a domain', { email: 'ada@school' }, [], 'Enter a valid e-mail address.'],
    ['a negative salary', { salary: '-5' }, [], 'The salary must be a number of 0 or more.'],
    ['one subject twice with different classes', {}, [row('m', [0]), row('m', [1])], twice],
    ['missing e-mail before a repeated subject', { email: '' }, [row('m'), row('m')], 'Email is required.'],
    ['rows without a subject are ignored', {}, [row(''), row(''), row('m')], null],
    ['a complete form', {}, [row('m'), row('e')], null],
  ])('%s', (_, over, rows, expected) => {
    expect(newTeacherProblem(form(over), rows)).toBe(expected);
  });
});

describe('offlineSubjectRefusal', () => {
  it.each<[string, SubjectRow[], string | null]>([
    ['no rows', [], null],
    ['rows with no subject chosen', [row(''), row('')], null],
    ['a row with a subject', [row(''), row('m')], OFFLINE_SUBJECT_REFUSAL],
  ])('%s', (_, rows, expected) => {
    expect(offlineSubjectRefusal(rows)).toBe(expected);
  });
});

describe('the copies of a new teacher kept on this computer', () => {
  const input = createTeacherInput(form({ department: 'SCIENCES' }), [row('sub-1', [7])], 'school-1');
  // The server's answer names only a few fields: no role, which the teachers store requires.
  const answer = { id: 't-1', firstName: 'Ada', lastName: 'Obi', email: 'ada@school.test', department: 'SCIENCES' };

  it.each([
    [
      'the server’s copy',
      () => newTeacherServerCopy(input, { ...answer, status: 'APPROVED', firstPassword: 'x1y2z3' }),
    ],
    ['the server’s copy without a status', () => newTeacherServerCopy(input, answer)],
  ])('%s is stored and counted among the approved staff', (_, copyOf) => {
    const copy = copyOf()!;
    expect(() => validateRecord('teachers', copy)).not.toThrow();
    expect(copy).toMatchObject({ role: 'TEACHER', staffType: 'Teacher', status: 'APPROVED', firstName: 'Ada' });
    expect(copy).not.toHaveProperty('firstPassword');
  });

  it('keeps what the server answers over what was sent, and nothing without an answer', () => {
    expect(newTeacherServerCopy(input, { ...answer, email: 'ada.obi@school.test' })).toMatchObject({
      id: 't-1',
      email: 'ada.obi@school.test',
      department: 'SCIENCES',
    });
    expect(newTeacherServerCopy(input, null)).toBeNull();
  });
});
