import { isEmptyDateValue, toDate, type DateValue } from './dateValue';

/**
 * Whole years of age on `today`, both read in UTC. The year only turns on the birthday itself; a
 * 29 February birthday turns on 1 March in other years. NaN for a birth date that cannot be read.
 */
export function ageFromBirthDate(birthDate: DateValue, today: Date = new Date()): number {
  if (isEmptyDateValue(birthDate)) return NaN;
  const born = toDate(birthDate);
  if (Number.isNaN(born.getTime()) || Number.isNaN(today.getTime())) return NaN;
  const beforeBirthday =
    today.getUTCMonth() < born.getUTCMonth() ||
    (today.getUTCMonth() === born.getUTCMonth() && today.getUTCDate() < born.getUTCDate());
  return today.getUTCFullYear() - born.getUTCFullYear() - (beforeBirthday ? 1 : 0);
}
