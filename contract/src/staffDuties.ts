/** The kinds of duty a school assigns, in the order the duty dialog offers them; the stand-in refuses others. */
export const DUTY_TYPES = [
  'SUPERVISION',
  'EVENT',
  'INSPECTION',
  'ADMINISTRATIVE',
  'SECURITY',
  'MAINTENANCE',
  'GENERAL',
] as const;
export type DutyType = (typeof DUTY_TYPES)[number];
