/**
 * What the page and the stand-in agree on about the school website's draft: how many items each
 * list may hold, how long each text may be, the addresses of the site's own pages, how an extra
 * page's address is made from its slug or title, and the one check of the extra pages. The page
 * holds its editors to these; the stand-in refuses a draft that breaks them, whoever sent it.
 */

/** The most items of each list of the content. */
export const WEBSITE_LIST_LIMITS = {
  heroSlides: 8,
  coreValues: 12,
  leadership: 40,
  gallery: 30,
  albumPhotos: 100,
  pages: 30,
} as const;

/** The longest each text may be, in characters. */
export const WEBSITE_TEXT_LIMITS = {
  tagline: 200,
  slideHeading: 120,
  slideSubheading: 240,
  slideButtonText: 40,
  slideButtonLink: 500,
  welcomeName: 120,
  welcomeTitle: 120,
  mission: 1000,
  vision: 1000,
  coreValue: 120,
  leaderName: 120,
  leaderRole: 120,
  albumTitle: 120,
  albumDescription: 500,
  photoCaption: 200,
  pageTitle: 120,
  pageAddress: 60,
  email: 200,
  phone: 40,
  whatsapp: 40,
  officeHours: 200,
  socialAddress: 500,
  seoTitle: 70,
  seoDescription: 300,
} as const;

/** The addresses of the site's built-in pages, which an extra page may not take. */
export const RESERVED_PAGE_ADDRESSES: readonly string[] = [
  'about',
  'academics',
  'admissions',
  'facilities',
  'gallery',
  'news',
  'events',
  'policies',
  'contact',
  'results',
  'check-result',
  'portal',
  'achievements',
  'api',
  'pages',
  'preview',
];

export const WEBSITE_SECTION_KEYS = [
  'showStats',
  'showAcademics',
  'showAdmissions',
  'showFacilities',
  'showGallery',
  'showNews',
  'showEvents',
  'showSports',
  'showPolicies',
  'showAchievements',
  'showResultChecker',
  'showPortal',
] as const;
export type WebsiteSectionKey = (typeof WEBSITE_SECTION_KEYS)[number];

export const WEBSITE_SOCIAL_KEYS = ['facebook', 'instagram', 'x', 'youtube', 'linkedin', 'tiktok'] as const;
export type WebsiteSocialKey = (typeof WEBSITE_SOCIAL_KEYS)[number];

export const WEBSITE_FONT_KEYS = ['MODERN', 'CLASSIC', 'FRIENDLY'] as const;
export const WEBSITE_LAYOUT_KEYS = ['STANDARD', 'BOLD', 'MINIMAL'] as const;
export const DOMAIN_STATUSES = ['PENDING', 'VERIFIED', 'REJECTED'] as const;

/** The longest own domain a school may add (a full domain name's limit). */
export const WEBSITE_DOMAIN_MAX = 253;
/** The longest address on the hosting service. */
export const WEBSITE_SUBDOMAIN_MAX = 40;

/**
 * The address an extra page is found at: lower case, accents taken off, every run of other
 * characters than a-z and 0-9 made one "-", no "-" at either end, at most 60 characters.
 */
export function pageAddress(text: string): string {
  return text
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, WEBSITE_TEXT_LIMITS.pageAddress);
}

export interface ExtraPageLike {
  title?: string | null;
  slug?: string | null;
}

/** A page's address: of its slug, or of its title when the slug is empty. */
export const addressOfPage = (page: ExtraPageLike): string => pageAddress(page.slug || page.title || '');

/**
 * The first problem of a list of extra pages, in list order, or null: a blank title, an address
 * with nothing left in it, a built-in page's address, or an address an earlier page has.
 */
export function extraPagesProblem(pages: readonly ExtraPageLike[]): string | null {
  const seen = new Set<string>();
  for (const [index, page] of pages.entries()) {
    const title = (page.title ?? '').trim();
    if (!title) return `Page ${index + 1} needs a title.`;
    const address = addressOfPage(page);
    if (!address) return `“${title}” needs an address with letters or numbers.`;
    if (RESERVED_PAGE_ADDRESSES.includes(address)) return `“/${address}” is a built-in page. Choose another address.`;
    if (seen.has(address)) return `Two pages use the address “/${address}”.`;
    seen.add(address);
  }
  return null;
}

/** A colour as the theme keeps it: "#" and six hexadecimal digits, in either case. */
export const isWebsiteColour = (value: unknown): value is string =>
  typeof value === 'string' && /^#[0-9a-f]{6}$/i.test(value);
