/** The cover rules' fields, their bounds, and what is wrong with a form's numbers. */
export type RuleField = 'maxCoversPerDay' | 'maxCoversPerWeek' | 'minFreePeriods';

export const RULE_FIELDS: ReadonlyArray<{ field: RuleField; label: string; max: number }> = [
  { field: 'maxCoversPerDay', label: 'Most covers for one teacher in a day', max: 10 },
  { field: 'maxCoversPerWeek', label: 'Most covers for one teacher in a week', max: 40 },
  { field: 'minFreePeriods', label: 'Free periods each teacher keeps in a day', max: 10 },
];

/** Whether text is a whole number from 0 to max. */
export const wholeWithin = (text: string, max: number) => /^\d+$/.test(text.trim()) && Number(text) <= max;

/** The first field that is not a whole number in its bounds, as a message; null when all are. */
export function ruleProblem(form: Record<RuleField, string>): string | null {
  const bad = RULE_FIELDS.find(({ field, max }) => !wholeWithin(form[field], max));
  return bad ? `${bad.label}: a whole number from 0 to ${bad.max}.` : null;
}
