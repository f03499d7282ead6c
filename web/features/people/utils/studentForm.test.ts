import { describe, expect, it } from 'vitest';
import {
  EMPTY_STUDENT_FORM,
  firstIncompleteGroup,
  studentFormProblems,
  guardianIsValid,
  type Guardian,
  type StudentFormValues,
} from './studentForm';
import {
  createStudentInput,
  dateOfBirthField,
  formValuesFromStudent,
  splitCommaList,
  storedStudentCopy,
  updateStudentInput,
} from './studentRecords';
import { completeStudentForm as complete, GUARDIAN } from '../testing/studentFormValues';

describe('firstIncompleteGroup', () => {
  it.each<[string, Partial<StudentFormValues>, string | null]>([
    ['everything filled', {}, null],
    ['five subjects', { subjects: ['s1', 's2', 's3', 's4', 's5'] }, 'academic'],
    ['no section', { sectionId: '' }, 'academic'],
    ['a three-character student id', { studentId: 'q01' }, 'academic'],
    ['no passport picture, every text filled', { image: '' }, 'basic'],
    ['a first name of spaces only', { firstName: '     ' }, 'basic'],
    ['no sex', { sex: '' }, 'basic'],
    ['a date of birth that is not a date', { dob: '2012-02-30' }, 'basic'],
    ['a short street', { street: 'Elm' }, 'contact'],
    ['allergies of exactly three characters', { allergies: 'dus' }, 'health'],
    ['medical conditions of four characters', { medicalConditions: 'none' }, null],
    ['a short emergency contact', { emergencyContact: '0801' }, 'health'],
    ['no genotype', { genotype: '' }, 'health'],
    ['no guardian', { guardians: [] }, 'guardians'],
    ['basic comes before academic', { image: '', subjects: [] }, 'basic'],
  ])('registration with %s → %s', (_case, overrides, group) => {
    expect(firstIncompleteGroup(complete(overrides), 'register')).toBe(group);
  });

  it('an external candidate needs only the basic group and a four-character id', () => {
    const candidate = complete({
      isExternalCandidate: true,
      studentId: 'ex01',
      subjects: [],
      sectionId: '',
      street: '',
      city: '',
      state: '',
      bloodType: '',
      allergies: '',
      guardians: [],
    });
    expect(firstIncompleteGroup(candidate, 'register')).toBeNull();
    expect(firstIncompleteGroup({ ...candidate, studentId: 'ex1' }, 'register')).toBe('academic');
    expect(firstIncompleteGroup({ ...candidate, image: '' }, 'register')).toBe('basic');
    // An edit checks every group, whatever the flag says.
    expect(firstIncompleteGroup(candidate, 'edit')).toBe('academic');
  });
});

describe('studentFormProblems', () => {
  it.each<[string, Partial<StudentFormValues>, string[]]>([
    ['everything filled', {}, []],
    ['a two-letter first name', { firstName: 'Ng' }, ['firstName']],
    ['"nil" for allergies', { allergies: 'nil' }, ['allergies']],
    [
      'five subjects and no section',
      { subjects: ['s1', 's2', 's3', 's4', 's5'], sectionId: '' },
      ['sectionId', 'subjects'],
    ],
    [
      'no photograph, no genotype and no guardian',
      { image: '', genotype: '', guardians: [] },
      ['image', 'genotype', 'guardians'],
    ],
    [
      'an empty candidate registration',
      { ...EMPTY_STUDENT_FORM, isExternalCandidate: true },
      [
        'firstName',
        'lastName',
        'nationality',
        'soo',
        'dob',
        'religion',
        'preferredLanguage',
        'hobbies',
        'sex',
        'image',
        'studentId',
      ],
    ],
  ])('%s: names every field still wanting, in the order of the form', (_case, overrides, fields) => {
    expect(studentFormProblems(complete(overrides), 'register').map((p) => p.field)).toEqual(fields);
  });
});

describe('splitCommaList', () => {
  it.each([
    ['peanuts, ,dust', ['peanuts', 'dust']],
    ['', []],
    [' , ,', []],
    ['one', ['one']],
    ['  a ,b  ', ['a', 'b']],
  ])('%j → %j', (text, parts) => {
    expect(splitCommaList(text)).toEqual(parts);
  });
});

describe('guardianIsValid', () => {
  it.each<[string, Partial<Guardian>, boolean]>([
    ['all fields', {}, true],
    ['no e-mail', { email: '' }, true],
    ['a two-letter name', { name: 'Bo' }, false],
    ['a nine-digit phone', { phone: '080300000' }, false],
    ['a four-character address', { address: '4 Oa' }, false],
    ['a relationship of spaces', { relationship: '    ' }, false],
  ])('%s → %s', (_case, overrides, valid) => {
    expect(guardianIsValid({ ...GUARDIAN, ...overrides })).toBe(valid);
  });
});

describe('createStudentInput', () => {
  it('sends an enrolled student trimmed, names lower-cased, the admission number as typed, lists split, the section as class', () => {
    expect(createStudentInput(complete(), 'school-1')).toEqual({
      address: { street: '12 palm avenue', city: 'ikeja', state: 'lagos' },
      class: 'section-a',
      guardians: [GUARDIAN],
      healthInfo: {
        allergies: ['peanuts', 'dust'],
        bloodType: 'O+',
        emergencyContact: '08011112222',
        genotype: 'AA',
        medicalConditions: ['asthma'],
      },
      subjects: ['s1', 's2', 's3', 's4', 's5', 's6'],
      department: 'science',
      dob: '2012-04-09',
      email: 'ada@example.test',
      extracurriculars: ['club-1'],
      firstName: 'ada',
      lastName: 'obi',
      nationality: 'nigerian',
      religion: 'christian',
      soo: 'lagos',
      studentId: 'QEN/001',
      hobbies: ['chess', 'football'],
      house: 'house-1',
      image: 'http://127.0.0.1/images/a.png',
      phone: '0801 234 5678',
      preferredLanguage: 'English',
      school: 'school-1',
      sex: 'FEMALE',
      transportationSystem: false,
      isExternalCandidate: false,
      externalExamType: null,
    });
  });

  it('leaves address, class, subjects, health and guardians out for an external candidate', () => {
    const input = createStudentInput(
      complete({ isExternalCandidate: true, externalExamType: 'waec', extracurricular: '' }),
      'school-1',
    );
    for (const field of ['address', 'class', 'subjects', 'healthInfo', 'guardians'])
      expect(input).not.toHaveProperty(field);
    expect(input).toMatchObject({ isExternalCandidate: true, externalExamType: 'waec', extracurriculars: [] });
  });
});

describe('updateStudentInput', () => {
  it('sends the enrolled fields with the id and without the candidate fields', () => {
    const input = updateStudentInput(
      complete({ isExternalCandidate: true, externalExamType: 'waec' }),
      'school-1',
      'st-9',
    );
    const { id, ...rest } = input;
    expect(id).toBe('st-9');
    const {
      isExternalCandidate: _flag,
      externalExamType: _paper,
      ...enrolled
    } = createStudentInput(complete(), 'school-1');
    expect(rest).toEqual(enrolled);
  });
});

describe('formValuesFromStudent', () => {
  const classes = [
    { id: 'jss1', sections: [{ id: 'jss1-a' }] },
    { id: 'jss2', sections: [{ id: 'jss2-a' }, { id: 'jss2-b' }] },
  ];

  it('fills every field and finds the class that owns the section', () => {
    const values = formValuesFromStudent(
      {
        id: 'st-1',
        firstName: 'ada',
        lastName: 'obi',
        studentId: 'qen/001',
        dob: '2012-04-09T00:00:00.000Z',
        sex: 'FEMALE',
        address: { street: '12 palm avenue', city: 'ikeja', state: 'lagos' },
        class: { id: 'jss2-b', section: 'B' },
        subjects: [{ id: 's1', name: 'maths' }, 's2'],
        extracurriculars: [{ id: 'club-1', name: 'chess' }],
        hobbies: ['chess', 'football'],
        healthInfo: { allergies: ['peanuts', 'dust'], medicalConditions: [], bloodType: 'O+', genotype: 'AS' },
        guardians: [GUARDIAN],
        transportationSystem: true,
      },
      classes,
    );
    expect(values).toMatchObject({
      firstName: 'ada',
      dob: '2012-04-09',
      sectionId: 'jss2-b',
      classId: 'jss2',
      subjects: ['s1', 's2'],
      extracurricular: 'club-1',
      hobbies: 'chess, football',
      allergies: 'peanuts, dust',
      medicalConditions: '',
      bloodType: 'O+',
      genotype: 'AS',
      street: '12 palm avenue',
      guardians: [GUARDIAN],
      transportationSystem: true,
    });
  });

  it('leaves the date empty when the stored one does not parse, which then fails the basic group', () => {
    const values = formValuesFromStudent({ dob: 'sometime in spring' }, classes);
    expect(values.dob).toBe('');
    expect(firstIncompleteGroup(complete({ dob: values.dob }), 'edit')).toBe('basic');
  });

  it.each([
    ['2012-04-09', '2012-04-09'],
    ['2012-04-09T10:00:00Z', '2012-04-09'],
    ['', ''],
    [null, ''],
    [1234, ''],
    ['not a date', ''],
  ])('date of birth %j → %j', (stored, field) => {
    expect(dateOfBirthField(stored)).toBe(field);
  });
});

describe('storedStudentCopy', () => {
  const answer = {
    id: 'srv-1',
    firstName: 'ada',
    class: { id: 'jss1-a', section: 'A', class: { class: 'jss1', year: 2025 } },
    subjects: [
      { id: 's1', name: 'maths' },
      { id: 's2', name: 'english' },
    ],
    extracurriculars: [{ name: 'chess' }],
    externalExamType: null,
    isExternalCandidate: false,
    isActive: true,
    status: 'ACTIVE',
    gpa: 3.2,
  };

  it('keeps ids for class and subjects and the extracurriculars as sent', () => {
    const copy = storedStudentCopy(answer, { extracurriculars: ['club-1'] }, 'create');
    expect(copy).toMatchObject({
      id: 'srv-1',
      class: 'jss1-a',
      subjects: ['s1', 's2'],
      extracurriculars: ['club-1'],
      externalExamType: null,
      isExternalCandidate: false,
    });
    expect(copy).not.toHaveProperty('gpa');
    expect(copy).not.toHaveProperty('status');
  });

  it('keeps the status after an update, and nothing from an answer without an id', () => {
    expect(storedStudentCopy(answer, {}, 'update')).toMatchObject({ isActive: true, status: 'ACTIVE' });
    expect(storedStudentCopy({ ...answer, id: undefined }, {}, 'update')).toBeNull();
    expect(storedStudentCopy(null, {}, 'create')).toBeNull();
  });
});
