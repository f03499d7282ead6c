import { describe, expect, it } from 'vitest';
import { EMPTY_CONVERSION, conversionComplete, conversionInput, type ConversionValues } from './candidateConversion';

const complete: ConversionValues = {
  classId: 'cls-1',
  sectionId: 'sec-1',
  subjects: ['sub-1'],
  street: '12 Palm Avenue',
  city: 'Ikeja',
  state: 'Lagos',
};

describe('conversionComplete', () => {
  it.each<[string, Partial<ConversionValues>, boolean]>([
    ['one subject is enough', {}, true],
    ['no section', { sectionId: '' }, false],
    ['no subject', { subjects: [] }, false],
    ['a street of four characters', { street: 'Palm' }, false],
    ['a street of five characters', { street: 'Palms' }, true],
    ['a street of spaces around four characters', { street: '  Palm  ' }, false],
    ['a city of two characters', { city: 'Ik' }, false],
    ['a state of three characters', { state: 'Oyo' }, true],
  ])('%s', (_, change, expected) => {
    expect(conversionComplete({ ...complete, ...change })).toBe(expected);
  });

  it('an empty form is incomplete', () => {
    expect(conversionComplete(EMPTY_CONVERSION)).toBe(false);
  });
});

describe('conversionInput', () => {
  it('sends only the section, subjects, the cleaned address and the cleared candidate mark', () => {
    expect(conversionInput({ ...complete, street: '  12 PALM Avenue ', city: ' IKEJA' }, 'st-1')).toEqual({
      id: 'st-1',
      class: 'sec-1',
      subjects: ['sub-1'],
      address: { street: '12 palm avenue', city: 'ikeja', state: 'lagos' },
      isExternalCandidate: false,
      externalExamType: null,
    });
  });
});
