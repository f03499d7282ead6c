/** How a post's type, days, reactions and polls read. */
import type { SocialPost, SocialVoteSession } from '../api/socialPosts';

type SocialNominee = NonNullable<SocialVoteSession['nominees']>[number];

export const SOCIAL_POST_TYPES: ReadonlyArray<readonly [string, string]> = [
  ['SPORTS_DAY', 'Sports Day'],
  ['GRADUATION', 'Graduation'],
  ['QUIZ_COMPETITION', 'Quiz Competition'],
  ['MILESTONE', 'Milestone'],
  ['CULTURAL', 'Cultural'],
  ['ACADEMIC_COMPETITION', 'Academic Competition'],
  ['OTHER', 'Other'],
];
const TYPE_TEXT = new Map(SOCIAL_POST_TYPES);

/** "Sports Day"; for OTHER with a label, "Other — Founders' Day"; an unknown type as itself. */
export function postTypeText(post: Pick<SocialPost, 'type' | 'customTypeLabel'>): string {
  const text = TYPE_TEXT.get(post.type) ?? post.type;
  return post.type === 'OTHER' && post.customTypeLabel ? `${text} — ${post.customTypeLabel}` : text;
}

/** A day as "4 Mar 2026" (English, British order); empty for none or no date. */
export function postDate(value: string | null | undefined): string {
  if (!value) return '';
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return '';
  return date.toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });
}

/** The start date, and " – " with the end date when that reads differently. */
export function postDates(post: Pick<SocialPost, 'startDate' | 'endDate'>): string {
  const start = postDate(post.startDate);
  const end = postDate(post.endDate);
  return end && end !== start ? `${start} – ${end}` : start;
}

/** "1 reaction", "12 reactions". */
export const reactionsText = (count: number) => `${count} reaction${count === 1 ? '' : 's'}`;

/** A poll's votes, leaving out those of disqualified nominees. */
export const pollVotes = (session: {
  nominees: ReadonlyArray<Pick<NonNullable<SocialNominee>, 'voteCount' | 'isDisqualified'> | null> | null;
}) =>
  (session.nominees ?? []).reduce((sum, n) => sum + (!n || n.isDisqualified ? 0 : Number(n.voteCount ?? 0) || 0), 0);

/** A day chosen in the form as sent: midnight UTC of that day; null for none. */
export const dayToTime = (day: string): string | null => (day ? `${day}T00:00:00.000Z` : null);
