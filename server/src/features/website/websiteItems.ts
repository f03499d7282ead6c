/**
 * What the public website may show of the school's own records: its facilities, events,
 * announcements and policies, each hidden until someone switches it on. The switch is kept by the
 * server beside the records (`website_visibility`, one record per item ever switched), never in
 * them, so no push of a record can publish it and no pull carries it.
 */
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { isExamEntry } from '../events/index.js';

export const WEBSITE_ITEM_KINDS = ['FACILITY', 'EVENT', 'ANNOUNCEMENT', 'POLICY'] as const;
export type WebsiteItemKind = (typeof WEBSITE_ITEM_KINDS)[number];

export const WEBSITE_VISIBILITY = 'website_visibility';

const COLLECTION_OF: Record<WebsiteItemKind, string> = {
  FACILITY: 'facilities',
  EVENT: 'events',
  ANNOUNCEMENT: 'announcements',
  POLICY: 'policies',
};

export interface WebsiteItem {
  id: string;
  kind: WebsiteItemKind;
  title: string;
  subtitle: string;
  image: string;
  date: string | null;
  isPublic: boolean;
}

type Data = Record<string, unknown>;
const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const joined = (...parts: unknown[]) => parts.map(text).filter(Boolean).join(' · ');
const firstLine = (value: unknown, max = 140) => {
  const plain = text(value)
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  return plain.length > max ? `${plain.slice(0, max - 1)}…` : plain;
};
const firstImage = (data: Data) => {
  if (typeof data.image === 'string') return data.image;
  const images = Array.isArray(data.images) ? data.images : [];
  const first: unknown = images[0];
  if (typeof first === 'string') return first;
  return text((first as { url?: unknown } | undefined)?.url);
};

/** The words, picture and day a record is listed with, by kind. */
function describe(kind: WebsiteItemKind, data: Data): Omit<WebsiteItem, 'id' | 'kind' | 'isPublic'> {
  switch (kind) {
    case 'FACILITY':
      return {
        title: text(data.name),
        subtitle: joined(data.type ?? data.category, data.location) || firstLine(data.description),
        image: firstImage(data),
        date: null,
      };
    case 'EVENT':
      return {
        title: text(data.title),
        subtitle: joined(data.location) || firstLine(data.description),
        image: firstImage(data),
        date: text(data.startDate) || null,
      };
    case 'ANNOUNCEMENT':
      return {
        title: text(data.title) || firstLine(data.message, 80),
        subtitle: firstLine(data.message),
        image: '',
        date: text(data.createdAt) || null,
      };
    case 'POLICY':
      return {
        title: text(data.title),
        subtitle: data.isPublished === false ? joined(data.category, 'Not published') : text(data.category),
        image: '',
        date: text(data.updatedAt) || null,
      };
  }
}

/** The school's switches of one kind: the ids of the items shown. */
function shownIds(storage: Storage, schoolId: string, kind: WebsiteItemKind): Set<string> {
  const { items } = storage.listLive({
    collection: WEBSITE_VISIBILITY,
    schoolId,
    where: [{ paths: ['$.kind'], value: kind }],
    offset: 0,
    limit: 100_000,
  });
  return new Set(items.filter((r) => r.data.isPublic === true).map((r) => String(r.data.itemId)));
}

const listable = (kind: WebsiteItemKind, record: StoredRecord) => kind !== 'EVENT' || !isExamEntry(record.data);

/**
 * The school's live records of a kind with their switch: facilities by name, the rest newest
 * first. An exam's own calendar entry is the exams' business and is left out. Pictures this server
 * stored are answered as full addresses.
 */
export function websiteItems(storage: Storage, schoolId: string, kind: WebsiteItemKind, origin: string): WebsiteItem[] {
  const shown = shownIds(storage, schoolId, kind);
  const records = storage.listLive({ collection: COLLECTION_OF[kind], schoolId, where: [], offset: 0, limit: 100_000 });
  const items = records.items
    .filter((record) => listable(kind, record))
    .map((record): WebsiteItem => {
      const described = describe(kind, record.data);
      const image = described.image.startsWith('/uploads/') ? origin + described.image : described.image;
      return { id: record.id, kind, ...described, image, isPublic: shown.has(record.id) };
    });
  if (kind === 'FACILITY') return items.sort((a, b) => a.title.localeCompare(b.title));
  return items.sort((a, b) => (b.date ?? '').localeCompare(a.date ?? '') || a.id.localeCompare(b.id));
}

/**
 * Switches one of the school's items on or off the public site. Another school's record, a
 * deleted one or one of another kind is NOT_FOUND, told apart from nothing.
 */
export function setWebsiteVisibility(
  storage: Storage,
  schoolId: string,
  args: { kind: WebsiteItemKind; id: string; isPublic: boolean },
  changedBy: string,
): boolean {
  const record = storage.getRecord(COLLECTION_OF[args.kind], args.id);
  if (!record || record.deleted || record.schoolId !== schoolId || !listable(args.kind, record)) {
    throw notFound('That item is not one of your school’s.');
  }
  storage.saveDocument(WEBSITE_VISIBILITY, `${args.kind}:${record.id}`, schoolId, {
    kind: args.kind,
    itemId: record.id,
    isPublic: args.isPublic,
    changedBy,
  });
  return true;
}
