import { describe, expect, it } from 'vitest';
import { profileFields, profileFormOf, utcDateText } from './teacherProfile';

describe('utcDateText', () => {
  it.each<[unknown, string]>([
    ['1990-05-04T23:30:00.000Z', '1990-05-04'], // late in the day UTC stays that UTC date
    ['1990-05-04T00:00:00.000Z', '1990-05-04'],
    [Date.UTC(2001, 0, 31, 22), '2001-01-31'],
    ['not a date', ''],
    [null, ''],
    ['', ''],
  ])('%s → "%s"', (value, expected) => {
    expect(utcDateText(value)).toBe(expected);
  });
});

describe('profileFormOf', () => {
  it('fills absent fields with empty text and the employment type with FULL_TIME', () => {
    expect(profileFormOf({ firstName: 'Ada', salary: 0, dob: '1990-05-04T23:30:00.000Z' })).toEqual({
      title: '',
      firstName: 'Ada',
      lastName: '',
      email: '',
      phone: '',
      sex: '',
      department: '',
      specialization: '',
      qualification: '',
      dob: '1990-05-04',
      employmentDate: '',
      employmentType: 'FULL_TIME',
      salary: '0',
      experienceYears: '',
    });
  });
});

describe('profileFields', () => {
  it('sends names and e-mail as typed, an emptied phone not at all, numbers as numbers', () => {
    const form = {
      ...profileFormOf({ firstName: ' Ada ', lastName: 'Obi', email: 'A@B.test', phone: '0803' }),
      title: ' Dr ',
      phone: '',
      salary: '1500',
      experienceYears: '0',
    };
    expect(profileFields(form)).toEqual({
      title: 'Dr',
      firstName: ' Ada ',
      lastName: 'Obi',
      email: 'A@B.test',
      employmentType: 'FULL_TIME',
      salary: 1500,
      experienceYears: 0,
    });
  });
});
