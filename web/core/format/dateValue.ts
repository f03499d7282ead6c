/** A date as callers hold it: a Date, an ISO-8601 text or a millisecond count. */
export type DateValue = Date | string | number | null | undefined;

/** Null, undefined, the empty text and 0 mean "no date" throughout the date helpers. */
export function isEmptyDateValue(value: DateValue): value is null | undefined | '' | 0 {
  return value === null || value === undefined || value === '' || value === 0;
}

/** A fresh Date of the value (never the caller's own object); an invalid Date for what cannot be read. */
export function toDate(value: DateValue): Date {
  if (value instanceof Date) return new Date(value.getTime());
  if (isEmptyDateValue(value)) return new Date(NaN);
  return new Date(value);
}
