import { describe, expect, it } from 'vitest';
import { inputProblem } from '../inputRules.js';
import { studentInputSchema } from '../studentInputs.js';

describe('a student', () => {
  it.each<[string, Record<string, unknown>, string | null]>([
    ['nothing but an id (an edit of other fields)', { id: 's1' }, null],
    [
      'a whole registration',
      {
        studentId: 'ADM-0042',
        firstName: 'Ada',
        lastName: 'Obi',
        dob: '2012-04-09',
        sex: 'FEMALE',
        healthInfo: { bloodType: 'O+', genotype: 'AA' },
      },
      null,
    ],
    // The staff desk leaves a choice it did not make empty.
    ['an empty sex and date of birth', { sex: '', dob: '' }, null],
    ['a date of birth with its time of day', { dob: '2012-04-09T00:00:00.000Z' }, null],
    ['an admission number of spaces', { studentId: '  ' }, 'The admission number may not be empty.'],
    ['a first name of spaces', { firstName: ' ' }, 'The name may not be empty.'],
    ['a last name of null', { lastName: null }, 'The name may not be empty.'],
    ['a day that does not exist', { dob: '2012-02-30' }, 'Enter a date.'],
    ['a date of birth in words', { dob: 'last spring' }, 'Enter a date.'],
    ['a sex off the list', { sex: 'F' }, 'Choose Male or Female.'],
    ['a blood type off the list', { healthInfo: { bloodType: 'Q+' } }, 'Choose a blood type.'],
    ['a genotype off the list', { healthInfo: { genotype: 'XY' } }, 'Choose a genotype.'],
    [
      'behaviour points above 1000',
      { behavioralPoints: 1001 },
      'Behaviour points must be a whole number from 0 to 1000.',
    ],
    [
      'behaviour points of a half',
      { behavioralPoints: 2.5 },
      'Behaviour points must be a whole number from 0 to 1000.',
    ],
    ['behaviour points below 0', { behavioralPoints: -1 }, 'Behaviour points must be a whole number from 0 to 1000.'],
    [
      'a status that is not settable',
      { status: 'GRADUATED' },
      'The status must be one of ACTIVE, SUSPENDED, WITHDRAWN.',
    ],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(studentInputSchema, input)).toBe(message);
  });
});
