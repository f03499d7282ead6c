/**
 * Turning an exam-only candidate into an enrolled student: when the form is complete, what it
 * still lacks, and the partial update it sends.
 */
import { atLeast } from './studentForm';
import { type StudentInput } from './studentRecords';

export interface ConversionValues {
  classId: string;
  sectionId: string;
  subjects: string[];
  street: string;
  city: string;
  state: string;
}

export const EMPTY_CONVERSION: ConversionValues = {
  classId: '',
  sectionId: '',
  subjects: [],
  street: '',
  city: '',
  state: '',
};

export const NO_SECTION = 'Select a class and section.';
export const NO_SUBJECT = 'Select at least one subject.';

export const ADDRESS_RULES = {
  street: { min: 5, invalid: 'Enter a valid street' },
  city: { min: 3, invalid: 'Enter a valid city' },
  state: { min: 3, invalid: 'Enter a valid state' },
} as const;

export type AddressField = keyof typeof ADDRESS_RULES;

export const addressFieldValid = (values: ConversionValues, field: AddressField) =>
  atLeast(values[field], ADDRESS_RULES[field].min);

/** One subject is enough: a candidate joins mid-way and takes more subjects later. */
export function conversionComplete(values: ConversionValues): boolean {
  return (
    !!values.sectionId &&
    values.subjects.length > 0 &&
    (Object.keys(ADDRESS_RULES) as AddressField[]).every((field) => addressFieldValid(values, field))
  );
}

const clean = (text: string) => text.trim().toLowerCase();

/** The partial update: section, subjects, address, and the candidate mark cleared. */
export function conversionInput(values: ConversionValues, id: string): StudentInput {
  return {
    id,
    class: values.sectionId,
    subjects: [...values.subjects],
    address: { street: clean(values.street), city: clean(values.city), state: clean(values.state) },
    isExternalCandidate: false,
    externalExamType: null,
  };
}
