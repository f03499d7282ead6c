import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { listRecords, type ListPage } from '../../sync/lists.js';
import { refId } from '../../sync/projection.js';
import { equalityFilters, toItem } from '../../sync/records.js';
import { heldPermissions } from '../permissions/index.js';
import { likePattern } from './search.js';

/** The keys that open the staff desk's student screens (and the lists they read). */
export const STUDENT_DESK_KEYS = ['MANAGE_STUDENTS', 'MANAGE_ADMISSIONS'] as const;
const MAX_SEARCH = 100;
const MAX_PAGE = 100;

/** The staff desk's terminal reports choose a class from every section of the school. */
const SECTION_READER_KEYS = [...STUDENT_DESK_KEYS, 'VIEW_REPORTS'] as const;

/** The caller when they may read the desk's lists: the administrator or a holder of one of `keys`. */
function deskReader(ctx: Context, keys: readonly string[] = STUDENT_DESK_KEYS): Identity | null {
  const identity = requireIdentity(ctx);
  if (identity.role === 'admin') return identity;
  const held = heldPermissions(ctx.services.storage, identity);
  return keys.some((key) => held.includes(key)) ? identity : null;
}

function pageOf(args: Record<string, unknown>): { size: number; page: number } {
  const limit = args.limit == null ? 50 : Number(args.limit);
  const page = args.page == null ? 1 : Number(args.page);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  if (!Number.isInteger(page) || page < 1) throw badInput('page must be a positive whole number.');
  return { size: Math.min(limit, MAX_PAGE), page };
}

function inputObject(input: unknown): Record<string, unknown> {
  const args = (input ?? {}) as Record<string, unknown>;
  if (typeof args !== 'object' || Array.isArray(args)) throw badInput('input must be an object.');
  return args;
}

/** A section with its letter and its class: id, name and status, and the older `class`/`year`. */
function sectionWithClass(storage: Storage, sectionId: string | null) {
  if (!sectionId) return null;
  const section = storage.getRecord('class_sections', sectionId);
  if (!section || section.deleted) return { id: sectionId, section: null, class: null };
  return { id: sectionId, section: section.data.section ?? null, class: classOf(storage, section) };
}

function classOf(storage: Storage, section: StoredRecord) {
  const classId = refId(section.data.classId ?? section.data.class);
  const level = classId ? storage.getRecord('classes', classId) : null;
  if (!level || level.deleted) return classId ? { id: classId } : null;
  const name = level.data.name ?? null;
  return { id: level.id, name, status: level.data.status ?? null, class: name, year: level.data.year ?? null };
}

const NAME_OF =
  "lower(coalesce(json_extract(data, '$.firstName'), '') || ' ' || coalesce(json_extract(data, '$.lastName'), ''))";
const ADMISSION_OF = "lower(coalesce(json_extract(data, '$.studentId'), json_extract(data, '$.student'), ''))";

/**
 * Students of the caller's school: `search` within names and the admission number (as plain
 * text), `isExternalCandidate` exam-only candidates or enrolled students, `isActive`, and any
 * other key by equality (`class` the section); `total` counts every match, not just the page.
 */
function deskStudents(ctx: Context, identity: Identity, input: unknown): ListPage {
  const args = inputObject(input);
  const { size, page } = pageOf(args);
  const clauses = ["collection = 'students'", 'school_id = ?', 'deleted = 0'];
  const params: unknown[] = [identity.schoolId];
  const search = typeof args.search === 'string' ? args.search.trim() : '';
  if (search.length > MAX_SEARCH) throw badInput('The search is too long.');
  if (search) {
    clauses.push(`(${NAME_OF} LIKE ? ESCAPE '\\' OR ${ADMISSION_OF} LIKE ? ESCAPE '\\')`);
    params.push(likePattern(search), likePattern(search));
  }
  if (typeof args.isExternalCandidate === 'boolean') {
    // A record without the flag is an enrolled student.
    clauses.push("coalesce(json_extract(data, '$.isExternalCandidate'), 0) = ?");
    params.push(args.isExternalCandidate ? 1 : 0);
  }
  if (typeof args.isActive === 'boolean') {
    // A record without the flag counts as active.
    clauses.push("coalesce(json_extract(data, '$.isActive'), 1) = ?");
    params.push(args.isActive ? 1 : 0);
  }
  // Every other key (the section as `class`, `status`, …) filters by equality, as the plain list does.
  const skip = ['limit', 'page', 'search', 'sort', 'orderBy', 'isExternalCandidate', 'isActive'];
  for (const filter of equalityFilters(args, skip)) {
    const op = filter.op === '>=' || filter.op === '<' ? filter.op : '=';
    clauses.push(`(${filter.paths.map(() => `json_extract(data, ?) ${op} ?`).join(' OR ')})`);
    for (const path of filter.paths)
      params.push(path, typeof filter.value === 'boolean' ? Number(filter.value) : filter.value);
  }
  const storage = ctx.services.storage;
  const where = clauses.join(' AND ');
  const total = (storage.db.prepare(`SELECT COUNT(*) AS n FROM records WHERE ${where}`).get(...params) as { n: number })
    .n;
  const rows = storage.db
    .prepare(
      `SELECT id FROM records WHERE ${where}
       ORDER BY lower(coalesce(json_extract(data, '$.lastName'), '')), lower(coalesce(json_extract(data, '$.firstName'), '')), id
       LIMIT ? OFFSET ?`,
    )
    .all(...params, size, (page - 1) * size) as Array<{ id: string }>;
  const items = rows.flatMap(({ id }) => {
    const record = storage.getRecord('students', id);
    if (!record) return [];
    return [{ ...toItem(record), class: sectionWithClass(storage, refId(record.data.classId ?? record.data.class)) }];
  });
  return { items, total, page, limit: size, hasMore: page * size < total };
}

/** The school's sections, each with its class's id, name and status. */
function deskSections(ctx: Context, identity: Identity, input: unknown): ListPage {
  const args = inputObject(input);
  const { size, page } = pageOf(args);
  const storage = ctx.services.storage;
  const { items, total } = storage.listLive({
    collection: 'class_sections',
    schoolId: identity.schoolId,
    where: equalityFilters(args, ['limit', 'page', 'search', 'sort', 'orderBy']),
    offset: (page - 1) * size,
    limit: size,
  });
  return {
    items: items.map((record) => ({ ...toItem(record), class: classOf(storage, record) })),
    total,
    page,
    limit: size,
    hasMore: page * size < total,
  };
}

/**
 * `students` and `classSections` for the staff desk: a holder of a desk key reads them like the
 * administrator; anyone else gets the plain list queries, which decide on their own.
 */
export const deskListResolvers = {
  students: (_: unknown, a: { input?: unknown }, ctx: Context) => {
    const reader = deskReader(ctx);
    return reader ? deskStudents(ctx, reader, a.input) : listRecords(ctx, 'students', a.input);
  },
  classSections: (_: unknown, a: { input?: unknown }, ctx: Context) => {
    const reader = deskReader(ctx, SECTION_READER_KEYS);
    return reader ? deskSections(ctx, reader, a.input) : listRecords(ctx, 'class_sections', a.input);
  },
};
