/**
 * Learning content as kept: its store and lists, who may see or change an item, and an item as the
 * screens read it.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { liveRecord, personName } from './teachingRecords.js';

export const LEARNING_CONTENT = 'learning_content';
export const CONTENT_TYPES = ['FACT', 'IMAGE', 'VIDEO', 'BOOK', 'MODULE'] as const;
export const READING_LEVELS = ['Beginner', 'Intermediate', 'Advanced'];
/** The most items a module holds. */
export const MAX_MODULE_ITEMS = 50;
export const MAX_CONTENT_PAGE = 50;

/** The subjects content is filed under: the same keys in every school, since students of any school read it. */
export const LEARNING_SUBJECTS: ReadonlyArray<{ key: string; label: string }> = [
  { key: 'mathematics', label: 'Mathematics' },
  { key: 'english', label: 'English Language' },
  { key: 'science', label: 'Science' },
  { key: 'social_studies', label: 'Social Studies' },
  { key: 'history', label: 'History' },
  { key: 'geography', label: 'Geography' },
  { key: 'civic_education', label: 'Civic Education' },
  { key: 'computing', label: 'Computing' },
  { key: 'arts', label: 'Creative Arts' },
  { key: 'music', label: 'Music' },
  { key: 'health', label: 'Health and Physical Education' },
  { key: 'languages', label: 'Other Languages' },
  { key: 'general', label: 'General Knowledge' },
];

export type Data = Record<string, unknown>;

export const isMine = (identity: Identity, data: Data) => data.ownerId === identity.userId;
const text = (value: unknown) => (typeof value === 'string' ? value : null);
const int = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.trunc(value) : null);

/** Who may see an item: the administrator every item of the school, a teacher their own and what is published. */
export const visibleTo = (identity: Identity, data: Data) =>
  identity.role === 'admin' || isMine(identity, data) || data.isPublished === true;

export function schoolContent(ctx: Context, identity: Identity): StoredRecord[] {
  return ctx.services.storage.listLive({
    collection: LEARNING_CONTENT,
    schoolId: identity.schoolId,
    where: [],
    offset: 0,
    limit: 100_000,
  }).items;
}

/** The item of this id the caller may see, else NOT_FOUND. */
function visibleItem(ctx: Context, identity: Identity, id: string): StoredRecord {
  const item = liveRecord(ctx.services.storage, LEARNING_CONTENT, identity.schoolId, id);
  if (!item || !visibleTo(identity, item.data)) throw notFound('This content is not in your library.');
  return item;
}

/** The item for a change: any of the school's for the administrator, a teacher's own only. */
export function itemToChange(ctx: Context, identity: Identity, id: string): StoredRecord {
  const item = visibleItem(ctx, identity, id);
  if (identity.role !== 'admin' && !isMine(identity, item.data)) {
    throw forbidden('You can change only the content you wrote.');
  }
  return item;
}

/** The name a card shows for an item's writer. */
function ownerName(ctx: Context, identity: Identity, data: Data): string | null {
  if (data.ownerModel === 'School') return 'School admin';
  const teacher = liveRecord(ctx.services.storage, 'teachers', identity.schoolId, String(data.ownerId ?? ''));
  return teacher ? personName(teacher) || null : null;
}

/** An item as the screens read it, its module items in order (those gone or hidden left out). */
export function contentOut(ctx: Context, identity: Identity, item: StoredRecord) {
  const d = item.data;
  const ids = Array.isArray(d.items) ? (d.items as unknown[]).filter((id): id is string => typeof id === 'string') : [];
  const items = ids
    .map((id) => liveRecord(ctx.services.storage, LEARNING_CONTENT, identity.schoolId, id))
    .filter((it): it is StoredRecord => it !== null && visibleTo(identity, it.data))
    .map((it) => ({
      id: it.id,
      type: String(it.data.type),
      title: String(it.data.title ?? ''),
      isPublished: it.data.isPublished === true,
    }));
  return {
    id: item.id,
    type: String(d.type),
    title: String(d.title ?? ''),
    author: text(d.author),
    category: text(d.category),
    body: text(d.body),
    mediaUrl: text(d.mediaUrl),
    bookAssetUrl: text(d.bookAssetUrl),
    duration: text(d.duration),
    pages: int(d.pages),
    ageRangeMin: int(d.ageRangeMin),
    ageRangeMax: int(d.ageRangeMax),
    classLevels: Array.isArray(d.classLevels) ? d.classLevels : null,
    readingLevel: text(d.readingLevel),
    tags: Array.isArray(d.tags) ? d.tags.filter((t) => typeof t === 'string') : [],
    isPublished: d.isPublished === true,
    viewCount: int(d.viewCount) ?? 0,
    likeCount: int(d.likeCount) ?? 0,
    averageRating: typeof d.averageRating === 'number' ? d.averageRating : null,
    createdAt: text(d.createdAt),
    authorName: ownerName(ctx, identity, d),
    isMine: isMine(identity, d),
    gradeFrom: int(d.gradeFrom),
    gradeTo: int(d.gradeTo),
    itemCount: items.length,
    items,
    reviewStatus: text(d.reviewStatus),
    reviewNote: text(d.reviewNote),
    submittedAt: text(d.submittedAt),
  };
}
