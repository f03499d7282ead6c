/** How a queued change is named and its fields are shown in the Sync Centre. */
import type { ChangeRecord } from '@/core/data/changeLog';

type Fields = Record<string, unknown>;

/** Bookkeeping fields that never appear in a change's field table. */
export const HIDDEN_DIFF_FIELDS: ReadonlySet<string> = new Set([
  'id',
  '_id',
  '__typename',
  'version',
  'updatedAt',
  'createdAt',
  'isDirty',
  'is_dirty',
  '_deleted',
  'deletedAt',
  'encPayload',
  'dekIv',
  'dekCipher',
  'school',
]);

const stripTags = (text: string) => text.replace(/<[^>]*>/g, '');
const isEmpty = (value: unknown) => value === null || value === undefined || value === '';

function firstPick(record: Fields): unknown {
  const name = [record.firstName, record.lastName].filter((part) => !isEmpty(part)).join(' ');
  const subject = record.subject as Fields | null | undefined;
  const candidates = [
    name,
    record.name,
    record.title,
    record.section,
    subject && typeof subject === 'object' ? subject.name : undefined,
    record.description,
  ];
  return candidates.find((value) => !isEmpty(value));
}

/** A short human title for a record (a person's name, a school's name, a title or a date), or null. */
export function recordTitle(record: Fields): string | null {
  const pick = firstPick(record);
  if (typeof pick === 'string') {
    const text = stripTags(pick).trim();
    return text.length > 60 ? `${text.slice(0, 57)}…` : text;
  }
  if (record.date) {
    const date = new Date(String(record.date));
    if (!Number.isNaN(date.getTime())) return date.toLocaleDateString();
  }
  return null;
}

/** A queued change as the Sync Centre lists it: with its stored record's title when it carries none. */
export type ListedChange = ChangeRecord & { recordLabel?: string | null };

type Named = Pick<ChangeRecord, 'payload' | 'serverCopy'> & { recordLabel?: string | null };

/** A short human title for the record a change touches, or null. */
export function changeTitle(change: Named): string | null {
  return recordTitle((change.payload ?? change.serverCopy ?? {}) as Fields) ?? change.recordLabel ?? null;
}

/**
 * How a row names a change. An edit that carries only some fields (a settings section saved
 * offline) is named by its record and those fields: "Green Hill College — Address".
 */
export function changeName(change: Named & Pick<ChangeRecord, 'operation'>): string | null {
  const title = changeTitle(change);
  const partial = change.operation === 'update' && recordTitle((change.payload ?? {}) as Fields) === null;
  const fields = partial ? visibleFields(change.payload as Fields | null).map(fieldLabel) : [];
  if (fields.length === 0) return title;
  return `${title ?? 'Record'} — ${fields.join(', ')}`;
}

/** "classSectionId" → "Class section", "studentIds" → "Students". */
export function fieldLabel(name: string): string {
  const text = name
    .replace(/Ids$/, 's')
    .replace(/Id$/, '')
    .replace(/([a-z])([A-Z])/g, '$1 $2')
    .replace(/_/g, ' ');
  return text.charAt(0).toUpperCase() + text.slice(1).toLowerCase();
}

const cut = (text: string) => (text.length > 80 ? `${text.slice(0, 77)}…` : text);
const ISO_DATE_TIME = /^\d{4}-\d{2}-\d{2}T/;

/** A field's value as one short line of text. */
export function formatFieldValue(value: unknown): string {
  if (isEmpty(value)) return '—';
  if (value === true) return 'Yes';
  if (value === false) return 'No';
  if (typeof value === 'object') {
    const object = value as Fields;
    if (!Array.isArray(value) && 'id' in object && Object.keys(object).length <= 2) return String(object.id).slice(-6);
    return cut(JSON.stringify(value));
  }
  const text = stripTags(String(value));
  if (ISO_DATE_TIME.test(text)) {
    const time = new Date(text);
    if (!Number.isNaN(time.getTime())) return time.toLocaleString();
  }
  return cut(text);
}

/** The payload's visible fields whose values differ from the server copy's. */
export function differingFields(payload: Fields | null, serverCopy: Fields | null): string[] {
  if (!payload) return [];
  const server = serverCopy ?? {};
  return visibleFields(payload).filter(
    (field) => JSON.stringify(payload[field] ?? null) !== JSON.stringify(server[field] ?? null),
  );
}

export function visibleFields(payload: Fields | null): string[] {
  return payload ? Object.keys(payload).filter((field) => !HIDDEN_DIFF_FIELDS.has(field)) : [];
}

export type DialogState = 'WAITING' | 'CONFLICT' | 'REJECTED' | 'DELETED' | 'FAILING';

export function dialogStateOf(change: Pick<ChangeRecord, 'status' | 'kind'>): DialogState {
  if (change.status !== 'failed') return 'WAITING';
  if (change.kind === 'CONFLICT' || change.kind === 'REJECTED' || change.kind === 'DELETED') return change.kind;
  return 'FAILING';
}

export const OPERATION_WORD: Readonly<Record<string, string>> = { create: 'New', update: 'Edited', delete: 'Deleted' };

export const localDateTime = (time: string | null | undefined) => (time ? new Date(time).toLocaleString() : '');
