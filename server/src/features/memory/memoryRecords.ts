/**
 * School Memory as the stand-in keeps it: entries in `memory_entries`, the recurring problems they
 * are grouped under in `memory_threads`, and the school's leads in `memory_leads`. None of them is
 * synced: only the memory operations read or write them. Refusals are GraphQL errors with a code.
 */
import {
  MEMORY_ABOUT_MODELS,
  MEMORY_KINDS,
  MEMORY_RESULT_MAX,
  MEMORY_TAG_MAX,
  MEMORY_TAGS_MAX,
  MEMORY_TITLE_MAX,
  MEMORY_TRIED_KINDS,
  MEMORY_VISIBILITIES,
  memoryWords,
  splitMemoryTags,
} from '@qen/contract';
import type { Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { callerName } from '../exams/index.js';
import { plainText, sanitizeRichText } from './richText.js';

export const MEMORY_ENTRIES = 'memory_entries';
export const MEMORY_THREADS = 'memory_threads';
/** One record per school, under the school's id: `{ staffIds }` of the staff who lead. */
export const MEMORY_LEADS = 'memory_leads';

const BODY_MAX = 50_000;
const EXCERPT_MAX = 160;
const LABEL_MAX = 200;

export interface MemoryLink {
  model: string;
  id: string;
  label: string;
}

/** An entry's stored fields. */
export interface MemoryEntryData {
  id: string;
  kind: string;
  title: string;
  body: string;
  excerpt: string;
  tags: string[];
  result: string | null;
  threadKey: string | null;
  collected: boolean;
  sourceModel: string | null;
  occurredAt: string;
  updatedAt: string;
  visibility: string;
  pinned: boolean;
  author: { id: string | null; model: string; name: string };
  links: MemoryLink[];
  history: Array<{ at: string; byName: string; title: string; body: string }>;
}

export interface MemoryThreadData {
  key: string;
  title: string;
  note: string;
}

/** What the caller may do in School Memory. */
export interface MemoryAccess {
  identity: Identity;
  isAdmin: boolean;
  isLead: boolean;
}

const AUTHOR_MODEL: Record<Identity['role'], string> = {
  admin: 'School',
  teacher: 'Teacher',
  'non-teaching-staff': 'NonTeachingStaff',
};

export function leadIds(storage: Storage, schoolId: string): string[] {
  const ids = storage.getRecord(MEMORY_LEADS, schoolId)?.data.staffIds;
  return Array.isArray(ids) ? ids.filter((id): id is string => typeof id === 'string') : [];
}

/** The administrator leads; staff lead when the school has marked them so. */
export function memoryAccess(storage: Storage, identity: Identity): MemoryAccess {
  const isAdmin = identity.role === 'admin';
  return { identity, isAdmin, isLead: isAdmin || leadIds(storage, identity.schoolId).includes(identity.userId) };
}

const canSee = (access: MemoryAccess, entry: MemoryEntryData) => entry.visibility !== 'LEADS' || access.isLead;

/** Only the author or the administrator changes or removes an entry. */
export const canEdit = (access: MemoryAccess, entry: MemoryEntryData) =>
  access.isAdmin || (entry.author.id === access.identity.userId && entry.author.model !== 'School');

/** The entry as the caller is shown it. */
export function entryView(access: MemoryAccess, entry: MemoryEntryData) {
  return {
    ...entry,
    kindLabel: memoryWords(MEMORY_KINDS, entry.kind),
    canEdit: canEdit(access, entry),
    author: { model: entry.author.model, name: entry.author.name },
  };
}

function allEntries(storage: Storage, schoolId: string): MemoryEntryData[] {
  return storage
    .listLive({ collection: MEMORY_ENTRIES, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map((r) => r.data as unknown as MemoryEntryData);
}

/** The entries the caller may see, pinned first, then newest first. */
export function visibleEntries(storage: Storage, access: MemoryAccess): MemoryEntryData[] {
  return allEntries(storage, access.identity.schoolId)
    .filter((e) => canSee(access, e))
    .sort((a, b) => Number(b.pinned) - Number(a.pinned) || b.occurredAt.localeCompare(a.occurredAt));
}

/** Entries whose title, text or tags hold the search (any case), of the kind and tag given. */
export function searchEntries(
  storage: Storage,
  access: MemoryAccess,
  filter: { search?: string | null; kind?: string | null; tag?: string | null; limit?: number | null },
): MemoryEntryData[] {
  const needle = (filter.search ?? '').trim().toLocaleLowerCase();
  const limit = Math.min(Math.max(filter.limit ?? 200, 1), 200);
  return visibleEntries(storage, access)
    .filter((e) => !filter.kind || e.kind === filter.kind)
    .filter((e) => !filter.tag || e.tags.includes(filter.tag))
    .filter(
      (e) =>
        !needle || [e.title, plainText(e.body), ...e.tags].some((text) => text.toLocaleLowerCase().includes(needle)),
    )
    .slice(0, limit);
}

export function memoryTags(storage: Storage, access: MemoryAccess): string[] {
  const tags = new Set(visibleEntries(storage, access).flatMap((e) => e.tags));
  return [...tags].sort((a, b) => a.localeCompare(b));
}

function threadRecord(storage: Storage, schoolId: string, key: string): MemoryThreadData | null {
  const found = storage.listLive({
    collection: MEMORY_THREADS,
    schoolId,
    where: [{ paths: ['$.key'], value: key }],
    offset: 0,
    limit: 1,
  }).items[0];
  return found ? (found.data as unknown as MemoryThreadData) : null;
}

const byOccurrence = (a: MemoryEntryData, b: MemoryEntryData) => a.occurredAt.localeCompare(b.occurredAt);

/** A recurring problem with the caller's visible entries of it, oldest first. */
export function memoryThread(storage: Storage, access: MemoryAccess, key: string) {
  const thread = threadRecord(storage, access.identity.schoolId, key);
  if (!thread) throw notFound('There is no such recurring problem.');
  const entries = visibleEntries(storage, access)
    .filter((e) => e.threadKey === key)
    .sort(byOccurrence);
  return { key: thread.key, title: thread.title, note: thread.note, entries };
}

/** The recurring problems that came back more than once, most recent first. */
export function memoryThreads(storage: Storage, access: MemoryAccess) {
  const { schoolId } = access.identity;
  const entries = visibleEntries(storage, access);
  return storage
    .listLive({ collection: MEMORY_THREADS, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => r.data as unknown as MemoryThreadData)
    .map((thread) => {
      const own = entries.filter((e) => e.threadKey === thread.key).sort(byOccurrence);
      const withResult = own.filter((e) => e.result);
      return {
        key: thread.key,
        title: thread.title,
        count: own.length,
        occurrences: own.filter((e) => e.kind === 'PROBLEM' || e.kind === 'INCIDENT').length,
        tried: own.filter((e) => MEMORY_TRIED_KINDS.includes(e.kind as never)).length,
        firstAt: own[0]?.occurredAt ?? null,
        lastAt: own[own.length - 1]?.occurredAt ?? null,
        latestResult: withResult[withResult.length - 1]?.result ?? null,
      };
    })
    .filter((t) => t.count > 1)
    .sort((a, b) => String(b.lastAt).localeCompare(String(a.lastAt)));
}

/**
 * What happened before about one record: the entries linked to it and the others of their
 * recurring problems, newest first.
 */
export function memoryForItem(storage: Storage, access: MemoryAccess, model: string, id: string) {
  const entries = visibleEntries(storage, access);
  const linked = entries.filter((e) => e.links.some((l) => l.model === model && l.id === id));
  const keys = new Set(linked.map((e) => e.threadKey).filter((k): k is string => Boolean(k)));
  const related = entries
    .filter((e) => linked.includes(e) || (e.threadKey !== null && keys.has(e.threadKey)))
    .sort((a, b) => b.occurredAt.localeCompare(a.occurredAt));
  const [key] = keys;
  const thread = keys.size === 1 ? threadRecord(storage, access.identity.schoolId, key) : null;
  const label = linked.find((e) => e.links.length)?.links.find((l) => l.model === model && l.id === id)?.label;
  const count = related.length;
  return {
    key: thread?.key ?? null,
    title: thread?.title ?? label ?? '',
    note: thread?.note ?? (count ? `${count} ${count === 1 ? 'entry' : 'entries'} in School Memory about this.` : ''),
    entries: related,
  };
}

export interface SaveMemoryEntryInput {
  id?: string | null;
  kind: string;
  title: string;
  body?: string | null;
  tags?: string[] | null;
  result?: string | null;
  visibility?: string | null;
  pinned?: boolean | null;
  about?: { model: string; id: string; label?: string | null } | null;
  threadKey?: string | null;
}

function cleanTitle(title: unknown): string {
  const text = typeof title === 'string' ? title.trim() : '';
  if (!text) throw badInput('An entry needs a title.');
  if (text.length > MEMORY_TITLE_MAX) throw badInput(`A title can be at most ${MEMORY_TITLE_MAX} characters.`);
  return text;
}

function cleanResult(result: unknown): string | null {
  const text = typeof result === 'string' ? result.trim() : '';
  if (text.length > MEMORY_RESULT_MAX)
    throw badInput(`"How it turned out" can be at most ${MEMORY_RESULT_MAX} characters.`);
  return text || null;
}

function cleanTags(tags: unknown): string[] {
  const list = splitMemoryTags(Array.isArray(tags) ? tags.map(String) : []);
  if (list.length > MEMORY_TAGS_MAX) throw badInput(`An entry can have at most ${MEMORY_TAGS_MAX} tags.`);
  if (list.some((t) => t.length > MEMORY_TAG_MAX)) throw badInput(`A tag can be at most ${MEMORY_TAG_MAX} characters.`);
  return list;
}

function cleanBody(body: unknown): { body: string; excerpt: string } {
  const raw = typeof body === 'string' ? body : '';
  if (raw.length > BODY_MAX) throw badInput('The text is too long for one entry.');
  const clean = sanitizeRichText(raw);
  const text = plainText(clean);
  return { body: clean, excerpt: text.length > EXCERPT_MAX ? `${text.slice(0, EXCERPT_MAX - 1).trimEnd()}…` : text };
}

function cleanKind(kind: unknown): string {
  if (!MEMORY_KINDS.some(([k]) => k === kind)) throw badInput('Choose what kind of entry this is.');
  return String(kind);
}

function cleanVisibility(visibility: unknown): string {
  if (!MEMORY_VISIBILITIES.some(([v]) => v === visibility)) throw badInput('Choose who can see the entry.');
  return String(visibility);
}

function cleanAbout(about: SaveMemoryEntryInput['about']): MemoryLink[] {
  if (!about) return [];
  if (!MEMORY_ABOUT_MODELS.includes(about.model as never))
    throw badInput(`School Memory does not keep entries about "${String(about.model).slice(0, 40)}".`);
  const id = String(about.id ?? '').trim();
  if (!id || id.length > 100) throw badInput('Say which record the entry is about.');
  return [
    {
      model: about.model,
      id,
      label: String(about.label ?? '')
        .trim()
        .slice(0, LABEL_MAX),
    },
  ];
}

/** A visible entry of the caller's school, or NOT_FOUND (an entry kept to leads is not there for others). */
function findEntry(storage: Storage, access: MemoryAccess, id: string): StoredRecord {
  const record = storage.getRecord(MEMORY_ENTRIES, id);
  if (
    !record ||
    record.deleted ||
    record.schoolId !== access.identity.schoolId ||
    !canSee(access, record.data as unknown as MemoryEntryData)
  )
    throw notFound('That entry is not in School Memory.');
  return record;
}

function editable(storage: Storage, access: MemoryAccess, id: string): StoredRecord {
  const record = findEntry(storage, access, id);
  if (!canEdit(access, record.data as unknown as MemoryEntryData))
    throw forbidden('Only the person who wrote this entry or the administrator can change it.');
  return record;
}

function leadOnly(access: MemoryAccess): void {
  if (!access.isLead) throw forbidden('Only the administrator and leads can do that.');
}

function store(storage: Storage, schoolId: string, data: MemoryEntryData): MemoryEntryData {
  return storage.saveDocument(MEMORY_ENTRIES, data.id, schoolId, { ...data }).data as unknown as MemoryEntryData;
}

/**
 * Writes a new entry or changes one. Anyone on the staff sets the content; leads alone set who
 * sees it and whether it is pinned (others' values are ignored); a change keeps the earlier
 * version in the history and never moves the entry to another record or thread.
 */
export function saveMemoryEntry(storage: Storage, access: MemoryAccess, input: SaveMemoryEntryInput) {
  const { schoolId } = access.identity;
  const content = {
    kind: cleanKind(input.kind),
    title: cleanTitle(input.title),
    ...cleanBody(input.body),
    tags: cleanTags(input.tags),
    result: cleanResult(input.result),
  };
  const lead = {
    ...(access.isLead && input.visibility != null ? { visibility: cleanVisibility(input.visibility) } : {}),
    ...(access.isLead && input.pinned != null ? { pinned: input.pinned === true } : {}),
  };
  const byName = callerName(storage, access.identity);
  if (input.id) {
    const before = editable(storage, access, input.id).data as unknown as MemoryEntryData;
    const history = [
      ...before.history,
      { at: new Date().toISOString(), byName, title: before.title, body: before.body },
    ];
    return store(storage, schoolId, { ...before, ...content, ...lead, history });
  }
  const threadKey = input.threadKey ? String(input.threadKey) : null;
  if (threadKey && !threadRecord(storage, schoolId, threadKey)) throw badInput('There is no such recurring problem.');
  const links = cleanAbout(input.about);
  return store(storage, schoolId, {
    id: newId(),
    ...content,
    threadKey,
    collected: false,
    sourceModel: links[0]?.model ?? null,
    occurredAt: new Date().toISOString(),
    updatedAt: new Date().toISOString(),
    visibility: 'ALL_STAFF',
    pinned: false,
    ...lead,
    author: { id: access.identity.userId, model: AUTHOR_MODEL[access.identity.role], name: byName },
    links,
    history: [],
  });
}

export function deleteMemoryEntry(storage: Storage, access: MemoryAccess, id: string): boolean {
  markDeleted(storage, editable(storage, access, id));
  return true;
}

export function pinMemoryEntry(storage: Storage, access: MemoryAccess, id: string, pinned: boolean) {
  leadOnly(access);
  const entry = findEntry(storage, access, id).data as unknown as MemoryEntryData;
  return store(storage, access.identity.schoolId, { ...entry, pinned: pinned === true });
}

export function setMemoryEntryVisibility(storage: Storage, access: MemoryAccess, id: string, visibility: string) {
  leadOnly(access);
  const entry = findEntry(storage, access, id).data as unknown as MemoryEntryData;
  return store(storage, access.identity.schoolId, { ...entry, visibility: cleanVisibility(visibility) });
}

/** Adds a recurring problem (the demo school's; the server's own grouping uses it too). */
export function saveMemoryThread(storage: Storage, schoolId: string, thread: MemoryThreadData): void {
  storage.saveDocument(MEMORY_THREADS, newId(), schoolId, { ...thread });
}
