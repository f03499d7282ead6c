import { describe, expect, it } from 'vitest';
import { formatPersonName, formatStaffName, personTitle, PERSON_TITLES } from './personName';

const teacher = { firstName: 'ADA', lastName: 'obi', sex: 'Female', staffType: 'Teacher' };

describe('formatPersonName', () => {
  it.each<[string, Record<string, unknown> | null | undefined, string]>([
    ['staff titled by sex', teacher, 'Mrs Ada Obi'],
    ['own title trimmed', { ...teacher, title: '  Dr  ' }, 'Dr Ada Obi'],
    ['own title kept as entered', { ...teacher, title: 'dr' }, 'dr Ada Obi'],
    [
      'student never titled',
      { firstName: 'john', lastName: 'DOE', sex: 'male', studentId: 'A1', title: 'Mr' },
      'John Doe',
    ],
    ['student by type name', { firstName: 'ada', __typename: 'Student', title: 'Miss' }, 'Ada'],
    ['student by role', { firstName: 'ada', role: 'Student', sex: 'female' }, 'Ada'],
    ['student by snake-case admission number', { firstName: 'ada', student_id: '', title: 'Miss' }, 'Ada'],
    ['parent without markers', { firstName: 'Grace', lastName: 'Eze', sex: 'female' }, 'Grace Eze'],
    ['staff through role', { firstName: 'Grace', lastName: 'Eze', sex: 'female', role: 'BURSAR' }, 'Mrs Grace Eze'],
    ['staff through type name', { firstName: 'musa', __typename: 'NonTeachingStaff', sex: 'MALE' }, 'Mr Musa'],
    ['staff through employment type', { firstName: 'musa', employmentType: 'FULL_TIME', sex: 'male' }, 'Mr Musa'],
    ['staff with an unknown sex', { firstName: 'musa', staff_type: 'Teacher', sex: 'other' }, 'Musa'],
    [
      'only the first letter after a space is raised',
      { firstName: 'mary-jane', lastName: "o'neil" },
      "Mary-jane O'neil",
    ],
    ['inner capitals lowered', { firstName: 'McDonald' }, 'Mcdonald'],
    ['title with empty names', { ...teacher, firstName: '', lastName: null, title: 'Dr' }, 'Dr '],
    ['names of spaces only', { firstName: '   ', lastName: ' ' }, ''],
    ['no record', null, 'Null'],
    ['missing record', undefined, 'Null'],
  ])('%s', (_case, person, expected) => {
    expect(formatPersonName(person)).toBe(expected);
  });
});

describe('formatStaffName', () => {
  it.each<[string, Record<string, unknown> | null, string]>([
    [
      'a record without markers still counts as staff',
      { firstName: 'Musa', lastName: 'Bello', sex: 'male' },
      'Mr Musa Bello',
    ],
    ['no sex, no title', { firstName: 'Musa', lastName: 'Bello' }, 'Musa Bello'],
    ['a student stays untitled', { firstName: 'Musa', sex: 'male', studentId: 'S1' }, 'Musa'],
    ['no record', null, ''],
  ])('%s', (_case, person, expected) => {
    expect(formatStaffName(person)).toBe(expected);
  });

  it('leaves the caller’s record as it was', () => {
    const record: Record<string, unknown> = { firstName: 'Musa', sex: 'male' };
    formatStaffName(record);
    expect(record.staffType).toBeUndefined();
  });
});

describe('personTitle', () => {
  it('offers the thirteen suggestions in order', () => {
    expect(PERSON_TITLES.join(', ')).toBe(
      'Mr, Mrs, Miss, Ms, Dr, Prof, Engr, Rev, Pastor, Mallam, Alhaji, Hajia, Chief',
    );
  });

  it('gives a parent with a title that title', () => {
    expect(personTitle({ title: 'Chief', sex: 'male' })).toBe('Chief');
  });
});
