/**
 * The stand-in's check of a draft it is sent: the same list and text limits, required names and
 * titles, colours and extra-page addresses the editors hold to, so that a hand-made request cannot
 * store what the screens would refuse. Links may not use a scheme a browser would run.
 */
import {
  WEBSITE_LIST_LIMITS as LISTS,
  WEBSITE_TEXT_LIMITS as TEXTS,
  WEBSITE_SOCIAL_KEYS,
  extraPagesProblem,
  isWebsiteColour,
} from '@qen/contract';

type Item = Record<string, unknown>;

const listOf = (value: unknown): Item[] => (Array.isArray(value) ? (value as Item[]) : []);
const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/** Texts of the input with their limits and the words a refusal names them by. */
function textChecks(input: Item): Array<[text: unknown, max: number, what: string]> {
  const welcome = (input.welcome ?? {}) as Item;
  const contact = (input.contact ?? {}) as Item;
  const seo = (input.seo ?? {}) as Item;
  const socials = (input.socials ?? {}) as Item;
  return [
    [input.tagline, TEXTS.tagline, 'The tagline'],
    ...listOf(input.heroSlides).flatMap((s): Array<[unknown, number, string]> => [
      [s.heading, TEXTS.slideHeading, 'A slide heading'],
      [s.subheading, TEXTS.slideSubheading, 'A slide sub-heading'],
      [s.ctaLabel, TEXTS.slideButtonText, 'A slide button text'],
      [s.ctaHref, TEXTS.slideButtonLink, 'A slide button link'],
    ]),
    [welcome.name, TEXTS.welcomeName, 'The welcome name'],
    [welcome.title, TEXTS.welcomeTitle, 'The welcome title'],
    [input.mission, TEXTS.mission, 'The mission'],
    [input.vision, TEXTS.vision, 'The vision'],
    ...listOf(input.coreValues).map((v): [unknown, number, string] => [v, TEXTS.coreValue, 'A core value']),
    ...listOf(input.leadership).flatMap((l): Array<[unknown, number, string]> => [
      [l.name, TEXTS.leaderName, "A leader's name"],
      [l.title, TEXTS.leaderRole, "A leader's role"],
    ]),
    ...listOf(input.gallery).flatMap((a): Array<[unknown, number, string]> => [
      [a.title, TEXTS.albumTitle, 'An album title'],
      [a.description, TEXTS.albumDescription, 'An album description'],
      ...listOf(a.images).map((p): [unknown, number, string] => [p.caption, TEXTS.photoCaption, 'A photo caption']),
    ]),
    ...listOf(input.pages).flatMap((p): Array<[unknown, number, string]> => [
      [p.title, TEXTS.pageTitle, 'A page title'],
      [p.slug, TEXTS.pageAddress, 'A page address'],
    ]),
    [contact.email, TEXTS.email, 'The e-mail address'],
    [contact.phone, TEXTS.phone, 'The phone number'],
    [contact.whatsapp, TEXTS.whatsapp, 'The WhatsApp number'],
    [contact.officeHours, TEXTS.officeHours, 'The office hours'],
    ...WEBSITE_SOCIAL_KEYS.map((k): [unknown, number, string] => [socials[k], TEXTS.socialAddress, 'A social address']),
    [seo.title, TEXTS.seoTitle, 'The page title for search engines'],
    [seo.description, TEXTS.seoDescription, 'The description for search engines'],
  ];
}

const LIST_WORDS: Array<[key: keyof typeof LISTS, words: string]> = [
  ['heroSlides', 'hero slides'],
  ['coreValues', 'core values'],
  ['leadership', 'leadership entries'],
  ['gallery', 'albums'],
  ['pages', 'extra pages'],
];

/** Whether a link would run something when opened: a scheme other than the web's, mail and phone. */
function runsSomething(link: string): boolean {
  const scheme = /^\s*([a-z][a-z0-9+.-]*):/i.exec(link)?.[1]?.toLowerCase();
  return scheme !== undefined && !['http', 'https', 'mailto', 'tel'].includes(scheme);
}

function links(input: Item): string[] {
  const welcome = (input.welcome ?? {}) as Item;
  const seo = (input.seo ?? {}) as Item;
  const socials = (input.socials ?? {}) as Item;
  return [
    ...listOf(input.heroSlides).flatMap((s) => [s.image, s.ctaHref]),
    welcome.photo,
    ...listOf(input.leadership).map((l) => l.photo),
    ...listOf(input.gallery).flatMap((a) => listOf(a.images).map((p) => p.url)),
    seo.ogImage,
    ...WEBSITE_SOCIAL_KEYS.map((k) => socials[k]),
  ].map(textOf);
}

/** Why a draft input may not be stored, or null. Only the keys it carries are checked. */
export function contentProblem(input: Item): string | null {
  for (const [key, words] of LIST_WORDS) {
    if (listOf(input[key]).length > LISTS[key]) return `A website can have at most ${LISTS[key]} ${words}.`;
  }
  if (listOf(input.gallery).some((a) => listOf(a.images).length > LISTS.albumPhotos)) {
    return `An album can have at most ${LISTS.albumPhotos} photos.`;
  }
  for (const [text, max, what] of textChecks(input)) {
    if (textOf(text).length > max) return `${what} can be at most ${max} characters.`;
  }
  if (listOf(input.leadership).some((l) => !textOf(l.name).trim())) return 'Every leadership entry needs a name.';
  if (listOf(input.gallery).some((a) => !textOf(a.title).trim())) return 'Every album needs a title.';
  if (input.pages) {
    const problem = extraPagesProblem(
      listOf(input.pages).map((p) => ({ title: textOf(p.title), slug: textOf(p.slug) })),
    );
    if (problem) return problem;
  }
  const theme = (input.theme ?? {}) as Item;
  if ([theme.primary, theme.secondary].some((c) => textOf(c) !== '' && !isWebsiteColour(c))) {
    return 'Colours must look like #1f4e8c.';
  }
  if (links(input).some(runsSomething)) return 'Links must be web addresses (https://…) or pages of your site.';
  return null;
}
