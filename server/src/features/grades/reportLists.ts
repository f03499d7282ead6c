import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { listRecords, type ListPage } from '../../sync/lists.js';
import { DISCIPLINARY_RECORDS, disciplinaryAnswer } from './discipline.js';
import { ownClassSection } from './reportAccess.js';
import { liveOf, refOf, textOf, type Data } from './reportRecords.js';
import { expandReport } from './weeklyReports.js';
import { isDateText } from './weeklyReportGeneration.js';
import { WEEKLY_REPORTS } from './weeklyReportRules.js';

const MAX_PAGE = 200;

export function inputOf(input: unknown): Data {
  if (input == null) return {};
  if (typeof input !== 'object' || Array.isArray(input)) throw badInput('input must be an object.');
  return input as Data;
}

export function pageOf(input: Data, defaultLimit: number): { page: number; limit: number } {
  const limit = input.limit == null ? defaultLimit : Number(input.limit);
  const page = input.page == null ? 1 : Number(input.page);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  if (!Number.isInteger(page) || page < 1) throw badInput('page must be a positive whole number.');
  return { page, limit: Math.min(limit, MAX_PAGE) };
}

export function paged<T>(
  all: readonly T[],
  { page, limit }: { page: number; limit: number },
  expand: (item: T) => Data,
) {
  const items = all.slice((page - 1) * limit, page * limit).map(expand);
  return { items, total: all.length, page, limit, hasMore: page * limit < all.length };
}

/** A plain list's page with each item answered as the area's own operations answer it. */
function withRecords(
  ctx: Context,
  page: ListPage,
  collection: string,
  expand: (ctx: Context, record: StoredRecord) => Data,
): ListPage {
  const { storage } = ctx.services;
  return {
    ...page,
    items: page.items.map((item) => {
      const record = storage.getRecord(collection, String(item.id));
      return record ? expand(ctx, record) : item;
    }),
  };
}

/** A filter value as text, or null when the input leaves it out; anything but text matches nothing. */
export function wanted(input: Data, key: string): string | null {
  const value = input[key];
  if (value === undefined || value === null || value === '') return null;
  return typeof value === 'string' ? value : '\u0000';
}

/**
 * The students whose records the caller may list: every student of the school for the
 * administrator, the students of the section a teacher leads for a teacher (none without one).
 * `section` narrows to one class section.
 */
function visibleStudents(ctx: Context, identity: Identity, section: string | null): Set<string> | null {
  const { storage } = ctx.services;
  const own = identity.role === 'teacher' ? ownClassSection(storage, identity) : null;
  if (identity.role === 'teacher' && (!own || (section && section !== own))) return new Set();
  const narrowed = own ?? section;
  if (!narrowed) return null;
  return new Set(liveOf(storage, 'students', identity.schoolId, 'class', narrowed).map((s) => s.id));
}

/**
 * Disciplinary records with their students and terms, newest first: the administrator's of the
 * whole school, a teacher's of the students of the class they lead only, whatever the input names.
 */
function disciplinaryRecords(_: unknown, args: { input?: unknown }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const input = inputOf(args.input);
  // The administrator's list by anything but a class keeps the plain list's filters and order.
  if (identity.role === 'admin' && !wanted(input, 'class'))
    return withRecords(ctx, listRecords(ctx, DISCIPLINARY_RECORDS, input), DISCIPLINARY_RECORDS, disciplinaryAnswer);
  const paging = pageOf(input, 50);
  const students = visibleStudents(ctx, identity, wanted(input, 'class'));
  const student = wanted(input, 'student');
  const term = wanted(input, 'term');
  const same = (record: StoredRecord, key: string) => {
    const value = wanted(input, key);
    return !value || textOf(record.data[key]) === value;
  };
  const all = liveOf(ctx.services.storage, DISCIPLINARY_RECORDS, identity.schoolId).filter((record) => {
    const owner = refOf(record.data, 'student');
    if (students && (!owner || !students.has(owner))) return false;
    if (student && owner !== student) return false;
    if (term && refOf(record.data, 'term') !== term) return false;
    return same(record, 'category') && same(record, 'severity') && same(record, 'status');
  });
  all.sort((a, b) => textOf(b.data.date).localeCompare(textOf(a.data.date)) || a.id.localeCompare(b.id));
  return paged(all, paging, (record) => disciplinaryAnswer(ctx, record));
}

/**
 * The administrator's weekly reports by student, class, term and status, newest week first, with
 * their students, classes and terms filled in. Teachers keep the plain list, narrowed to their class.
 */
function weeklyReports(_: unknown, args: { input?: unknown }, ctx: Context) {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') return listRecords(ctx, WEEKLY_REPORTS, args.input);
  const input = inputOf(args.input);
  if (!wanted(input, 'student') && input.school !== undefined) return schoolWeeklyReports(ctx, identity, input);
  // Without a student (the on-demand fetch of the store) the plain list's filters and order hold.
  if (!wanted(input, 'student'))
    return withRecords(ctx, listRecords(ctx, WEEKLY_REPORTS, input), WEEKLY_REPORTS, expandReport);
  const paging = pageOf(input, 12);
  const filters = (['student', 'class', 'term'] as const).map((key) => [key, wanted(input, key)] as const);
  const status = wanted(input, 'status');
  const all = liveOf(ctx.services.storage, WEEKLY_REPORTS, identity.schoolId).filter(
    (report) =>
      filters.every(([key, value]) => !value || refOf(report.data, key) === value) &&
      (!status || textOf(report.data.status || 'AUTO_GENERATED') === status),
  );
  all.sort((a, b) => textOf(b.data.weekStart).localeCompare(textOf(a.data.weekStart)) || a.id.localeCompare(b.id));
  return paged(all, paging, (report) => expandReport(ctx, report));
}

/** What the administrator's list of the school's weekly reports may ask for. */
const SCHOOL_REPORT_FILTERS = ['school', 'termId', 'classId', 'status', 'weekStart', 'weekEnd', 'limit', 'page'];

/**
 * The school's weekly reports for the administrator's list: by term, class section and status, the
 * weeks from `weekStart` and up to `weekEnd` (date texts), newest week first, up to 200 a page.
 * The school named must be the caller's own; a filter this list does not know is refused.
 */
function schoolWeeklyReports(ctx: Context, identity: Identity, input: Data) {
  if (input.school !== identity.schoolId) throw forbidden("You may list only your own school's reports.");
  const unknown = Object.keys(input).find((key) => !SCHOOL_REPORT_FILTERS.includes(key));
  if (unknown) throw badInput(`"${unknown.slice(0, 64)}" is not a filter of the weekly reports.`);
  for (const key of ['weekStart', 'weekEnd'])
    if (wanted(input, key) && !isDateText(input[key])) throw badInput(`${key} must be a date (YYYY-MM-DD).`);
  const paging = pageOf(input, 50);
  const [term, section, status, from, to] = ['termId', 'classId', 'status', 'weekStart', 'weekEnd'].map((key) =>
    wanted(input, key),
  );
  const all = liveOf(ctx.services.storage, WEEKLY_REPORTS, identity.schoolId).filter((report) => {
    const week = [textOf(report.data.weekStart).slice(0, 10), textOf(report.data.weekEnd).slice(0, 10)];
    return (
      (!term || refOf(report.data, 'term') === term) &&
      (!section || refOf(report.data, 'class') === section) &&
      (!status || textOf(report.data.status || 'AUTO_GENERATED') === status) &&
      (!from || week[0] >= from) &&
      (!to || week[1] <= to)
    );
  });
  all.sort(
    (a, b) =>
      textOf(b.data.weekStart).localeCompare(textOf(a.data.weekStart)) ||
      textOf(b.data.updatedAt).localeCompare(textOf(a.data.updatedAt)) ||
      a.id.localeCompare(b.id),
  );
  return paged(all, paging, (report) => expandReport(ctx, report));
}

export const reportListResolvers = { Query: { disciplinaryRecords, weeklyReports } };
