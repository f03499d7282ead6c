/** Texts of the engagement overview and the House Cup. */

/** "active (share%)": the share of a class's students active this week, 0% for a class without students. */
export function activeShare(active: number, students: number): string {
  const share = students > 0 ? Math.round((active / students) * 100) : 0;
  return `${active} (${share}%)`;
}

/** When a student last used the app: "Never", or how many days ago. */
export const lastActiveText = (student: { lastActiveDay: string | null; daysInactive: number | null }) =>
  student.lastActiveDay === null ? 'Never' : `${student.daysInactive ?? 0} days ago`;

/** The note under a cut list of inactive students; nothing when every one is listed. */
export const cutListNote = (listed: number, count: number) =>
  count > listed ? `Showing ${listed} of ${count}. Pick a class to see more.` : null;

/** House points or a point entry with its sign: "+" above 0, the amount as it is otherwise. */
export const signedPoints = (amount: number) => (amount > 0 ? `+${amount}` : String(amount));

export const HOUSE_POINTS_BOUNDS = { min: -50, max: 50 } as const;
export const HOUSE_NAME_MAX = 40;
export const HOUSE_MOTTO_MAX = 120;
export const HOUSE_REASON_MAX = 200;
export const DEFAULT_HOUSE_COLOUR = '#4ac098';

/** A number field's text: empty stays empty, anything else a number. */
export const fieldValueOrBlank = (text: string): number | '' => (text.trim() === '' ? '' : Number(text));
