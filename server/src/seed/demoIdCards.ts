import { issueCardCode } from '../features/idcards/cards.js';
import type { Storage } from '../storage/db.js';

/** How many sections' students have their cards already; the others wait for theirs. */
export const DEMO_CARDED_SECTIONS = 3;

/**
 * Card codes for the students of the first sections and for every staff member, issued on days of
 * this term up to today. The codes themselves are random, as the server makes them.
 */
export function seedDemoIdCards(
  storage: Storage,
  place: {
    schoolId: string;
    studentIds: readonly string[];
    staffIds: readonly string[];
    termStart: string;
    today: Date;
    random: () => number;
  },
): void {
  const start = Math.min(Date.parse(`${place.termStart}T08:00:00.000Z`), place.today.getTime());
  const issuedAt = () => new Date(start + Math.floor(place.random() * (place.today.getTime() - start))).toISOString();
  for (const id of place.studentIds) issueCardCode(storage, place.schoolId, id, 'student', issuedAt());
  for (const id of place.staffIds) issueCardCode(storage, place.schoolId, id, 'staff', issuedAt());
}
