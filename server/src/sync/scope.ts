import type { Identity } from '../shared/identity.js';
import type { ReferenceFilter, StoredRecord } from '../storage/db.js';
import { teacherPullSelection } from '@qen/contract';
import type { StoreDef } from './stores.js';
import { parseSelection } from './typegen.js';

/**
 * Where a notification names the one person it is for. A record carries a single recipient and a
 * single read flag, so there is no broadcast form: a notice for several people is several records.
 * The reference is read as leniently as every other one (`recipientId`, `recipient: "…"`,
 * `recipient: {id}`), and the same paths serve the SQL filter of a pull and the check of a push.
 */
const RECIPIENT_PATHS: Array<[string, string?]> = [
  ['recipientId'],
  ['recipient'],
  ['recipient', 'id'],
  ['recipient', '_id'],
];

/** What a pull of one store is narrowed to beyond the caller's school. */
export interface PullScope {
  /** Only these record ids. */
  ids?: string[];
  /** JSON equality filters, each matching when any of its paths holds the value (with `!=`, when none does). */
  where: Array<{ paths: string[]; value: unknown; op?: '!=' }>;
  /**
   * Reference filters, each matching when one of its references names one of its ids: how a scope
   * of many records (a teacher's reach among a school's grades, say) stays one query of sets.
   */
  references?: ReferenceFilter[];
}

/** Stores whose records are each one teacher's own: a teacher pulls only theirs, as only theirs can they change. */
const TEACHERS_OWN: ReadonlySet<string> = new Set([
  'questions',
  'lesson_notes',
  'lesson_summaries',
  'lesson_key_points',
  'daily_reports',
]);

/**
 * The part of a school's store the caller may pull. The administrator pulls the whole school; a
 * teacher pulls only their own profile among the teachers, only the question sets, lesson notes, lesson
 * summaries, key points and daily reports they wrote and only the notifications addressed to them (the school account's own and other people's stay out).
 */
export function pullScope(identity: Identity, store: StoreDef): PullScope {
  // Staff who signed themselves up reach the school's records once approved, not while they wait.
  if (identity.role === 'admin' && (store.store === 'teachers' || store.store === 'non_teaching_staff')) {
    return {
      where: ['PENDING', 'DISAPPROVED'].map((status) => ({ paths: ['$.status'], value: status, op: '!=' as const })),
    };
  }
  if (identity.role !== 'teacher') return { where: [] };
  if (store.store === 'teachers') return { ids: [identity.userId], where: [] };
  if (store.store === 'notifications')
    return { where: [{ paths: RECIPIENT_PATHS.map((p) => `$.${p.join('.')}`), value: identity.userId }] };
  if (TEACHERS_OWN.has(store.store))
    return { where: [{ paths: ['$.teacherId', '$.teacher', '$.teacher.id'], value: identity.userId }] };
  return { where: [] };
}

/**
 * The fields of a store's records a role may read, when it may not read them all. A teacher reads
 * of the school record only what the teacher's own pull selects: the administrator's feedback,
 * API access (webhook address, key hint), join code and security settings stay out, whatever a
 * hand-written query selects.
 */
const TEACHER_VISIBLE: Readonly<Record<string, ReadonlySet<string>>> = {
  schools: new Set([
    'id',
    'updatedAt',
    '_deleted',
    'deletedAt',
    ...parseSelection(teacherPullSelection('schools') ?? '').keys(),
  ]),
};

/** A pulled item cut to the fields the caller's role may read of the store. */
export function visibleItem(
  identity: Identity,
  store: StoreDef,
  item: Record<string, unknown>,
): Record<string, unknown> {
  const visible = identity.role === 'teacher' ? TEACHER_VISIBLE[store.store] : undefined;
  if (!visible) return item;
  return Object.fromEntries(Object.entries(item).filter(([field]) => visible.has(field)));
}

/** The ids a notification's data names at its recipient paths (none when it names nobody). */
function recipientIds(data: Record<string, unknown>): unknown[] {
  const out: unknown[] = [];
  for (const [key, inner] of RECIPIENT_PATHS) {
    let value = data[key];
    if (inner !== undefined)
      value = value !== null && typeof value === 'object' ? (value as Record<string, unknown>)[inner] : undefined;
    if (value !== undefined && value !== null && (inner !== undefined || typeof value !== 'object')) out.push(value);
  }
  return out;
}

const ONLY_THEIRS = 'Teachers may change only notifications addressed to them.';

/**
 * Why a teacher may not write this notification, or null. A teacher changes only notifications
 * addressed to them alone (marking them read, say) and may not readdress one to someone else or
 * to nobody; a delete of a record the server does not have carries nothing to check and stays
 * harmless.
 */
export function notificationScopeProblem(
  identity: Identity,
  existing: StoredRecord | null,
  data: Record<string, unknown>,
): string | null {
  const onlyThem = (ids: unknown[]) => ids.length > 0 && ids.every((id) => id === identity.userId);
  if (existing && !onlyThem(recipientIds(existing.data))) return ONLY_THEIRS;
  if (!existing && Object.keys(data).length === 0) return null;
  // The record as it would be stored: clearing the recipient readdresses it too.
  return onlyThem(recipientIds({ ...existing?.data, ...data })) ? null : ONLY_THEIRS;
}
