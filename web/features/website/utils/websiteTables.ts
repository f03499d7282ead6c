/** The words of the website editors' choices, in screen order. */
import type { WebsiteSectionKey, WebsiteSocialKey } from '@qen/contract';
import type { KitTone } from '@/core/ui/compact/kit';

export const WEBSITE_SECTIONS: ReadonlyArray<readonly [WebsiteSectionKey, string]> = [
  ['showStats', 'Quick facts on the home page (students, staff, classes)'],
  ['showAcademics', 'Academics page'],
  ['showAdmissions', 'Admissions page'],
  ['showFacilities', 'Facilities'],
  ['showGallery', 'Gallery'],
  ['showNews', 'News & announcements'],
  ['showEvents', 'Events'],
  ['showSports', 'Interhouse sports (public meets)'],
  ['showPolicies', 'Policies'],
  ['showAchievements', 'Achievements'],
  ['showResultChecker', 'Result checker (scratch-card PINs)'],
  ['showPortal', 'Student & parent portal (sign in to see report cards)'],
];

export const WEBSITE_FONTS: ReadonlyArray<readonly [string, string]> = [
  ['MODERN', 'Modern — clean and simple'],
  ['CLASSIC', 'Classic — traditional serif headings'],
  ['FRIENDLY', 'Friendly — rounded, great for primary schools'],
];

export const WEBSITE_LAYOUTS: ReadonlyArray<readonly [string, string]> = [
  ['STANDARD', 'Standard — photo banner, white header'],
  ['BOLD', 'Bold — school-colour header, big banner'],
  ['MINIMAL', 'Minimal — no banner photo, lots of white space'],
];

export const WEBSITE_SOCIALS: ReadonlyArray<readonly [WebsiteSocialKey, string]> = [
  ['facebook', 'Facebook'],
  ['instagram', 'Instagram'],
  ['x', 'X (Twitter)'],
  ['youtube', 'YouTube'],
  ['linkedin', 'LinkedIn'],
  ['tiktok', 'TikTok'],
];

const DOMAIN_STATUS: Readonly<Record<string, readonly [string, KitTone]>> = {
  PENDING: ['Waiting to connect', 'warn'],
  VERIFIED: ['Connected', 'ok'],
  REJECTED: ["Couldn't connect", 'bad'],
};

/** A custom domain's pill: its words and tone; a status of no row shows itself, in a positive pill. */
export const domainStatusPill = (status: string): readonly [string, KitTone] => DOMAIN_STATUS[status] ?? [status, 'ok'];
