import type { Context, Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { ownClassSection } from './reportAccess.js';
import { ownRecord, refOf, type Data } from './reportRecords.js';

/**
 * What sets one kind of class-teacher report (weekly, mid-term) apart: who may still change a stored
 * one, and which fields only the school sets. The rest of a class teacher's rights are the same for
 * both kinds and live here.
 */
export interface ClassReportKind {
  collection: string;
  /** Said when a report cannot be found, e.g. "Weekly report not found." */
  notFound: string;
  /** Said when a teacher reaches for another class's reports. */
  ownClassOnly: string;
  /** Why nobody in the caller's role may change the stored report any more, or null. */
  lockedProblem(stored: Data | null, identity: Identity): string | null;
  /** The fields set only by the administrator's steps or by generation. */
  schoolFields: readonly string[];
  /** Said when a teacher's change touches some of `schoolFields`. */
  schoolFieldsProblem(touched: string[]): string;
}

/** The statuses a teacher may move a report to; the rest are the administrator's steps. */
export const TEACHER_STATUSES: readonly string[] = ['DRAFT', 'SUBMITTED'];
export const TEACHER_STATUS = 'Teachers may save a report only as a draft or as submitted.';

/** Whether two values say the same, an absent value agreeing with null, false, 0, "" and []. */
export function sameValue(a: unknown, b: unknown): boolean {
  const empty = (v: unknown) => v == null || v === false || v === 0 || v === '' || (Array.isArray(v) && !v.length);
  if (empty(a) || empty(b)) return empty(a) && empty(b);
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * Why a teacher may not make this change to a report, or null. `stored` is the report as the server
 * holds it (null for a new one); `record` the report as it would be after the change. A teacher
 * keeps to the class they lead (before and after the change), leaves locked reports and the
 * school's fields alone, and moves a report only to draft or submitted.
 */
export function classTeacherChangeProblem(
  kind: ClassReportKind,
  storage: Storage,
  identity: Identity,
  stored: Data | null,
  change: Data,
  record: Data,
): string | null {
  const section = ownClassSection(storage, identity);
  if (!section || refOf(stored ?? record, 'class') !== section || refOf(record, 'class') !== section)
    return kind.ownClassOnly;
  const locked = kind.lockedProblem(stored, identity);
  if (locked) return locked;
  const touched = kind.schoolFields.filter((field) => field in change && !sameValue(change[field], stored?.[field]));
  if (touched.length) return kind.schoolFieldsProblem(touched);
  if (
    'status' in change &&
    change.status !== (stored?.status ?? null) &&
    !TEACHER_STATUSES.includes(String(change.status))
  )
    return TEACHER_STATUS;
  return null;
}

/** Only unfinished reports may be deleted. */
export const DELETABLE: readonly string[] = ['AUTO_GENERATED', 'DRAFT'];
export const DELETE_UNFINISHED = 'Only auto-generated and draft reports can be deleted.';

/**
 * Why the caller may not delete the stored report, or null: a teacher keeps to the reports they may
 * change, and only an unfinished report is deleted at all.
 */
export function classReportDeleteProblem(
  kind: ClassReportKind,
  storage: Storage,
  identity: Identity,
  stored: Data,
): string | null {
  if (identity.role === 'teacher') {
    const problem = classTeacherChangeProblem(kind, storage, identity, stored, {}, stored);
    if (problem) return problem;
  }
  return DELETABLE.includes(String(stored.status ?? 'AUTO_GENERATED')) ? null : DELETE_UNFINISHED;
}

/** The class section the caller may work on: any of the school for the administrator, their own for a teacher. */
export function sectionFor(ctx: Context, identity: Identity, kind: ClassReportKind, sectionId: unknown): StoredRecord {
  if (identity.role === 'teacher' && ownClassSection(ctx.services.storage, identity) !== refId(sectionId))
    throw forbidden(kind.ownClassOnly);
  const section = ownRecord(ctx.services.storage, 'class_sections', identity.schoolId, refId(sectionId));
  if (!section) throw notFound('Class section not found.');
  return section;
}

/** A report of the caller's school, and for a teacher of the class they lead. */
export function reportFor(ctx: Context, identity: Identity, kind: ClassReportKind, id: string): StoredRecord {
  const report = ownRecord(ctx.services.storage, kind.collection, identity.schoolId, id);
  if (!report) throw notFound(kind.notFound);
  if (identity.role === 'teacher' && refOf(report.data, 'class') !== ownClassSection(ctx.services.storage, identity))
    throw forbidden(kind.ownClassOnly);
  return report;
}
