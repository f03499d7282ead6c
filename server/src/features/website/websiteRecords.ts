/**
 * The school website as the stand-in keeps it: one record per school in `school_websites`, under the
 * school's id, holding the draft the school edits, the copy last published, the switch, the address
 * on the hosting service, the school's own domains and the preview token. Nothing of it is synced:
 * only the website operations read or write it. Refusals are GraphQL errors with a code.
 */
import { randomBytes } from 'node:crypto';
import { WEBSITE_DOMAIN_MAX, WEBSITE_SUBDOMAIN_MAX, pageAddress } from '@qen/contract';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { contentProblem } from './websiteContent.js';

export const SCHOOL_WEBSITES = 'school_websites';
/** The hosting service's domain, under which each school's site has its own address. */
export const WEBSITE_HOST = 'qen.site';
/** Where the stand-in answers draft previews: this path, then the preview token. */
export const PREVIEW_PATH = '/website-preview/';

/** The lists of the content whose items the server gives ids. */
const LISTS_WITH_IDS = ['heroSlides', 'leadership', 'gallery', 'pages'] as const;
/** Keys whose text is a picture's address. */
const PICTURE_KEYS = new Set(['image', 'photo', 'url', 'ogImage']);

export type WebsiteContent = Record<string, unknown>;

export interface WebsiteDomain {
  domain: string;
  status: string;
  addedAt: string;
  verifiedAt: string | null;
}

export interface WebsiteData {
  id: string;
  enabled: boolean;
  subdomain: string;
  customDomains: WebsiteDomain[];
  draft: WebsiteContent;
  /** The content last published; null until the first publish. */
  published: WebsiteContent | null;
  publishedAt: string | null;
  draftUpdatedAt: string | null;
  previewToken: string;
}

const newToken = () => randomBytes(18).toString('base64url');
const nowText = (storage: Storage) => new Date(storage.stamp()).toISOString();

/** JSON text with every object's keys in order, so two equal contents give the same text. */
function canonical(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  if (value !== null && typeof value === 'object') {
    const entries = Object.entries(value as Record<string, unknown>)
      .filter(([, v]) => v !== undefined)
      .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entries.map(([k, v]) => `${JSON.stringify(k)}:${canonical(v)}`).join(',')}}`;
  }
  return JSON.stringify(value ?? null);
}

export const hasUnpublishedChanges = (site: WebsiteData): boolean =>
  canonical(site.draft) !== canonical(site.published ?? {});

/** The school's name as an address on the hosting service, not yet taken by another school. */
function freeSubdomain(storage: Storage, schoolId: string): string {
  const name = String(storage.getRecord('schools', schoolId)?.data.name ?? '');
  const base =
    pageAddress(name)
      .slice(0, WEBSITE_SUBDOMAIN_MAX - 4)
      .replace(/-+$/, '') || 'school';
  for (let n = 1; ; n += 1) {
    const candidate = n === 1 ? base : `${base}-${n}`;
    if (!subdomainHolder(storage, candidate)) return candidate;
  }
}

function subdomainHolder(storage: Storage, subdomain: string): string | null {
  const row = storage.db
    .prepare(`SELECT id FROM records WHERE collection = ? AND json_extract(data, '$.subdomain') = ? LIMIT 1`)
    .get(SCHOOL_WEBSITES, subdomain) as { id: string } | undefined;
  return row?.id ?? null;
}

function save(storage: Storage, site: WebsiteData): WebsiteData {
  return storage.saveDocument(SCHOOL_WEBSITES, site.id, site.id, { ...site }).data as unknown as WebsiteData;
}

/** The school's website, made on first use: switched off, never published, its address from the school's name. */
export function websiteOf(storage: Storage, schoolId: string): WebsiteData {
  const stored = storage.getRecord(SCHOOL_WEBSITES, schoolId);
  if (stored) return stored.data as unknown as WebsiteData;
  return save(storage, {
    id: schoolId,
    enabled: false,
    subdomain: freeSubdomain(storage, schoolId),
    customDomains: [],
    draft: {},
    published: null,
    publishedAt: null,
    draftUpdatedAt: null,
    previewToken: newToken(),
  });
}

/** Turns every picture address under `value` by `turn`, leaving everything else as it is. */
function mapPictures(value: unknown, turn: (link: string) => string, key = ''): unknown {
  if (Array.isArray(value)) return value.map((item) => mapPictures(item, turn, key));
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, mapPictures(v, turn, k)]));
  }
  return typeof value === 'string' && PICTURE_KEYS.has(key) ? turn(value) : value;
}

/**
 * Pictures this server stored are kept as paths relative to it (as the demo school's are, made
 * before the server knows its address) and answered as full addresses, so the page can show them.
 */
export const shownContent = (content: WebsiteContent, origin: string): WebsiteContent =>
  mapPictures(content, (link) => (link.startsWith('/uploads/') ? origin + link : link)) as WebsiteContent;
const storedContent = (content: WebsiteContent, origin: string): WebsiteContent =>
  mapPictures(content, (link) =>
    link.startsWith(`${origin}/uploads/`) ? link.slice(origin.length) : link,
  ) as WebsiteContent;

/** Gives every item of the lists (and every photo of an album) a fresh id. */
function withItemIds(key: string, value: unknown): unknown {
  if (!(LISTS_WITH_IDS as readonly string[]).includes(key) || !Array.isArray(value)) return value;
  return value.map((item: Record<string, unknown>) => {
    const withId: Record<string, unknown> = { id: newId(), ...item };
    if (key === 'gallery' && Array.isArray(item.images)) {
      withId.images = item.images.map((photo: Record<string, unknown>) => ({ id: newId(), ...photo }));
    }
    return withId;
  });
}

/**
 * Merges the keys the input carries into the draft, every other key left as it was; a key sent as
 * null is emptied. Refused whole, nothing changed, when the draft it makes breaks a limit.
 */
export function saveDraft(storage: Storage, schoolId: string, input: WebsiteContent, origin: string): WebsiteData {
  const site = websiteOf(storage, schoolId);
  const problem = contentProblem(input);
  if (problem) throw badInput(problem);
  const draft: WebsiteContent = { ...site.draft };
  for (const [key, value] of Object.entries(storedContent(input, origin))) {
    if (value === null || value === undefined) delete draft[key];
    else draft[key] = withItemIds(key, value);
  }
  return save(storage, { ...site, draft, draftUpdatedAt: nowText(storage) });
}

const copy = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;

/** The draft becomes the live site. */
export function publish(storage: Storage, schoolId: string): WebsiteData {
  const site = websiteOf(storage, schoolId);
  return save(storage, { ...site, published: copy(site.draft), publishedAt: nowText(storage) });
}

/** The draft goes back to what was last published (to nothing, for a site never published). */
export function discardDraft(storage: Storage, schoolId: string): WebsiteData {
  const site = websiteOf(storage, schoolId);
  return save(storage, { ...site, draft: copy(site.published ?? {}), draftUpdatedAt: nowText(storage) });
}

const SUBDOMAIN = /^[a-z0-9](?:[a-z0-9-]*[a-z0-9])?$/;

/** Switches the site on or off, or moves it to another free address; one of the two per call. */
export function updateSettings(
  storage: Storage,
  schoolId: string,
  input: { enabled?: boolean | null; subdomain?: string | null },
): WebsiteData {
  const site = websiteOf(storage, schoolId);
  const hasEnabled = input.enabled !== undefined && input.enabled !== null;
  const hasSubdomain = input.subdomain !== undefined && input.subdomain !== null;
  if (hasEnabled === hasSubdomain) throw badInput('Send either enabled or subdomain.');
  if (hasEnabled) return save(storage, { ...site, enabled: Boolean(input.enabled) });
  const subdomain = String(input.subdomain).trim();
  if (!subdomain || subdomain.length > WEBSITE_SUBDOMAIN_MAX || !SUBDOMAIN.test(subdomain)) {
    throw badInput(
      `Use lowercase letters, numbers and hyphens (not at the start or end), at most ${WEBSITE_SUBDOMAIN_MAX} characters.`,
    );
  }
  const holder = subdomainHolder(storage, subdomain);
  if (holder && holder !== schoolId) throw coded('CONFLICT', 'That address is taken. Try another.');
  return save(storage, { ...site, subdomain });
}

const DOMAIN = /^(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}$/;

function domainHolder(storage: Storage, domain: string): string | null {
  const rows = storage.db
    .prepare(
      `SELECT records.id AS id FROM records, json_each(records.data, '$.customDomains') AS d
       WHERE records.collection = ? AND json_extract(d.value, '$.domain') = ? LIMIT 1`,
    )
    .all(SCHOOL_WEBSITES, domain) as Array<{ id: string }>;
  return rows[0]?.id ?? null;
}

/** Adds one of the school's own domains, waiting to be connected. */
export function addDomain(storage: Storage, schoolId: string, typed: string): WebsiteData {
  const site = websiteOf(storage, schoolId);
  const domain = typed.trim().toLowerCase().replace(/\.$/, '');
  if (domain.length > WEBSITE_DOMAIN_MAX) throw badInput(`A domain can be at most ${WEBSITE_DOMAIN_MAX} characters.`);
  if (!DOMAIN.test(domain)) throw badInput('Enter a domain like www.greenfield.edu.ng.');
  if (domain === WEBSITE_HOST || domain.endsWith(`.${WEBSITE_HOST}`)) {
    throw badInput('That domain belongs to QEN. Add a domain of your own.');
  }
  const holder = domainHolder(storage, domain);
  if (holder === schoolId) throw coded('CONFLICT', 'That domain is already on your website.');
  if (holder) throw coded('CONFLICT', 'That domain is already used by another school.');
  const added: WebsiteDomain = { domain, status: 'PENDING', addedAt: nowText(storage), verifiedAt: null };
  return save(storage, { ...site, customDomains: [...site.customDomains, added] });
}

export function removeDomain(storage: Storage, schoolId: string, typed: string): WebsiteData {
  const site = websiteOf(storage, schoolId);
  const domain = typed.trim().toLowerCase();
  if (!site.customDomains.some((d) => d.domain === domain)) throw notFound("That domain isn't on your website.");
  return save(storage, { ...site, customDomains: site.customDomains.filter((d) => d.domain !== domain) });
}

/** A new preview token: the address with the old one stops answering. */
export function rotatePreviewToken(storage: Storage, schoolId: string): WebsiteData {
  return save(storage, { ...websiteOf(storage, schoolId), previewToken: newToken() });
}

/** The website whose current preview token this is, or null. */
export function websiteByPreviewToken(storage: Storage, token: string): WebsiteData | null {
  if (!/^[A-Za-z0-9_-]{16,64}$/.test(token)) return null;
  const row = storage.db
    .prepare(`SELECT id FROM records WHERE collection = ? AND json_extract(data, '$.previewToken') = ? LIMIT 1`)
    .get(SCHOOL_WEBSITES, token) as { id: string } | undefined;
  return row ? websiteOf(storage, row.id) : null;
}

/**
 * What the hosting service reports after trying a school's domain (a test control): VERIFIED or
 * REJECTED. Answers the domain as stored, or an error for a status or domain it does not know.
 */
export function markDomain(storage: Storage, body: unknown): WebsiteDomain | { error: string } {
  const { domain, status } = (body ?? {}) as { domain?: unknown; status?: unknown };
  if (typeof domain !== 'string' || (status !== 'VERIFIED' && status !== 'REJECTED')) {
    return { error: 'Give domain and status VERIFIED or REJECTED.' };
  }
  const holder = domainHolder(storage, domain.trim().toLowerCase());
  if (!holder) return { error: 'No website has this domain.' };
  const site = websiteOf(storage, holder);
  const at = nowText(storage);
  const customDomains = site.customDomains.map((d) =>
    d.domain === domain.trim().toLowerCase() ? { ...d, status, verifiedAt: status === 'VERIFIED' ? at : null } : d,
  );
  save(storage, { ...site, customDomains });
  return customDomains.find((d) => d.domain === domain.trim().toLowerCase())!;
}
