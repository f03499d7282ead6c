/**
 * Each editor's value, built from the draft: every missing text "", every missing list [] and every
 * missing flag false, list items without their ids (the server gives new ones on save). The
 * `…Input` functions add what a save sends beyond the value.
 */
import { WEBSITE_SECTION_KEYS, WEBSITE_SOCIAL_KEYS } from '@qen/contract';
import type {
  SchoolWebsiteContent,
  WebsiteAlbum,
  WebsiteHeroSlide,
  WebsiteLeader,
  WebsitePage,
} from '../api/websiteOperations';

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const flag = (value: unknown): boolean => value === true;
const list = <T>(value: readonly T[] | null | undefined): T[] => (Array.isArray(value) ? [...value] : []);
const texts = <K extends string>(keys: readonly K[], from: Record<string, unknown> | null | undefined) =>
  Object.fromEntries(keys.map((k) => [k, text(from?.[k])])) as Record<K, string>;

export type HomeValue = {
  tagline: string;
  heroSlides: WebsiteHeroSlide[];
  welcome: { name: string; title: string; photo: string; messageHtml: string };
  mission: string;
  vision: string;
};

export const homeFromDraft = (d: SchoolWebsiteContent): HomeValue => ({
  tagline: text(d.tagline),
  heroSlides: list(d.heroSlides).map((s) => texts(['image', 'heading', 'subheading', 'ctaLabel', 'ctaHref'], s)),
  welcome: texts(['name', 'title', 'photo', 'messageHtml'], d.welcome),
  mission: text(d.mission),
  vision: text(d.vision),
});

export type AboutValue = {
  aboutHtml: string;
  historyHtml: string;
  anthemHtml: string;
  coreValues: string[];
  leadership: WebsiteLeader[];
};

export const aboutFromDraft = (d: SchoolWebsiteContent): AboutValue => ({
  aboutHtml: text(d.aboutHtml),
  historyHtml: text(d.historyHtml),
  anthemHtml: text(d.anthemHtml),
  coreValues: list(d.coreValues).map(text),
  leadership: list(d.leadership).map((l) => texts(['name', 'title', 'photo', 'bioHtml'], l)),
});

/** Each leader's place in the list, from 0, goes with the save. */
export const aboutInput = (value: AboutValue): AboutValue => ({
  ...value,
  leadership: value.leadership.map((leader, order) => ({ ...leader, order })),
});

export type AdmissionsValue = {
  academicsHtml: string;
  admissions: { isOpen: boolean; showFees: boolean; processHtml: string; requirementsHtml: string };
};

export const admissionsFromDraft = (d: SchoolWebsiteContent): AdmissionsValue => ({
  academicsHtml: text(d.academicsHtml),
  admissions: {
    isOpen: flag(d.admissions?.isOpen),
    showFees: flag(d.admissions?.showFees),
    processHtml: text(d.admissions?.processHtml),
    requirementsHtml: text(d.admissions?.requirementsHtml),
  },
});

export type GalleryValue = { gallery: WebsiteAlbum[] };

export const galleryFromDraft = (d: SchoolWebsiteContent): GalleryValue => ({
  gallery: list(d.gallery).map((album) => ({
    ...texts(['title', 'description'], album),
    images: list(album.images).map((photo) => texts(['url', 'caption'], photo)),
  })),
});

export type PagesValue = { pages: WebsitePage[] };

export const pagesFromDraft = (d: SchoolWebsiteContent): PagesValue => ({
  pages: list(d.pages).map((page) => ({ ...texts(['title', 'slug', 'bodyHtml'], page), inNav: flag(page.inNav) })),
});

/** Each page's place in the list, from 0, goes with the save. */
export const pagesInput = (value: PagesValue): PagesValue => ({
  pages: value.pages.map((page, order) => ({ ...page, order })),
});

export type LookValue = {
  sections: Record<string, boolean>;
  theme: { primary: string; secondary: string; font: string; layout: string };
  contact: { email: string; phone: string; whatsapp: string; officeHours: string };
  socials: Record<string, string>;
  seo: { title: string; description: string; ogImage: string };
};

export const lookFromDraft = (d: SchoolWebsiteContent): LookValue => ({
  sections: Object.fromEntries(WEBSITE_SECTION_KEYS.map((k) => [k, flag(d.sections?.[k])])),
  theme: {
    primary: text(d.theme?.primary),
    secondary: text(d.theme?.secondary),
    font: text(d.theme?.font) || 'MODERN',
    layout: text(d.theme?.layout) || 'STANDARD',
  },
  contact: texts(['email', 'phone', 'whatsapp', 'officeHours'], d.contact),
  socials: texts(WEBSITE_SOCIAL_KEYS, d.socials),
  seo: texts(['title', 'description', 'ogImage'], d.seo),
});
