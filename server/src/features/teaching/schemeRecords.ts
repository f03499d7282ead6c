/** A scheme of work and its weeks as stored and as the screens read them, and who may read or write them. */
import { type Context, type Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { levelsTaught, liveRecord, liveRecords, refOf } from './teachingRecords.js';

export type Data = Record<string, unknown>;
export type Services = Context['services'];

export const MAX_ACTIVITIES_CHARS = 4000;
export const MAX_RESOURCES = 30;
export const MAX_STRANDS = 6;

export const WEEK_STATUSES = ['EMPTY', 'DRAFT', 'COMPLETE'];
export const CONFLICT_TEXT =
  'This week has two versions waiting for the administrator to choose; it can be saved again once they have.';
export const NOT_EDITABLE_TEXT =
  'This week cannot be changed now: the scheme is awaiting approval or approved, or the week was not sent back for revision.';

export const list = <T = Data>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);
export const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null);

export function personRef(storage: Storage, schoolId: string, id: string | null) {
  const teacher = liveRecord(storage, 'teachers', schoolId, id);
  return id
    ? { id, firstName: textOrNull(teacher?.data.firstName), lastName: textOrNull(teacher?.data.lastName) }
    : null;
}

export const weeksOfScheme = (storage: Storage, schoolId: string, schemeId: string) =>
  liveRecords(storage, SCHEME_WEEKS, schoolId, 'schemeOfWork', schemeId).sort(
    (a, b) => Number(a.data.weekNumber) - Number(b.data.weekNumber),
  );

export const coAuthorIds = (scheme: StoredRecord) =>
  list<Data>(scheme.data.coAuthors).flatMap((a) => {
    const id = refOf(a, 'teacher');
    return id ? [id] : [];
  });

/** The scheme as the screens read it, its counts worked out from its weeks. */
export function schemeOut(storage: Storage, scheme: StoredRecord) {
  const d = scheme.data;
  const schoolId = scheme.schoolId ?? '';
  const weeks = weeksOfScheme(storage, schoolId, scheme.id);
  const named = (collection: string, id: string | null) => {
    const record = liveRecord(storage, collection, schoolId, id);
    return id ? { id, name: textOrNull(record?.data.name) } : null;
  };
  const coAuthors = list<Data>(d.coAuthors).map((a) => {
    const teacherId = refOf(a, 'teacher');
    return {
      id: String(a.id ?? `${scheme.id}:${teacherId}`),
      signedOff: a.signedOff === true,
      signedOffAt: textOrNull(a.signedOffAt),
      teacher: personRef(storage, schoolId, teacherId),
    };
  });
  const policy = (d.policy ?? {}) as Data;
  return {
    id: scheme.id,
    classGrade: Number(d.classGrade),
    classGradeName: textOrNull(d.classGradeName),
    displayName: String(d.displayName ?? ''),
    totalWeeks: Number(d.totalWeeks ?? weeks.length),
    status: String(d.status ?? 'DRAFT'),
    publishedToCalendar: d.publishedToCalendar === true,
    completedWeeks: weeks.filter((w) => w.data.status === 'COMPLETE').length,
    openConflictCount: weeks.filter((w) => w.data.syncStatus === 'CONFLICT').length,
    allSignedOff: coAuthors.length > 0 && coAuthors.every((a) => a.signedOff),
    approvedBy: d.approvedBy ?? null,
    approvedAt: textOrNull(d.approvedAt),
    createdAt: textOrNull(d.createdAt),
    updatedAt: textOrNull(d.updatedAt),
    school: { id: schoolId, name: textOrNull(storage.getRecord('schools', schoolId)?.data.name) },
    subject: named('subjects', refOf(d, 'subject')),
    term: named('terms', refOf(d, 'term')),
    coAuthors,
    revisionNotes: list<Data>(d.revisionNotes).map((n, i) => ({
      id: String(n.id ?? `${scheme.id}:note${i}`),
      week: Number(n.week),
      comment: textOrNull(n.comment),
      requestedBy: n.requestedBy ?? null,
      requestedAt: textOrNull(n.requestedAt),
      resolved: n.resolved === true,
    })),
    policy: {
      sharedAssignments: policy.sharedAssignments === true,
      sharedLessonNotes: policy.sharedLessonNotes === true,
    },
  };
}

/** The week as the screens read it: its first topic beside the list, its version from the store. */
export function weekOut(week: StoredRecord) {
  const d = week.data;
  const topics = list<Data>(d.topics).filter((t) => t && t.topic);
  return {
    ...d,
    id: week.id,
    schemeOfWorkId: refOf(d, 'schemeOfWork'),
    topics,
    topic: (topics[0]?.topic as Data | undefined) ?? null,
    resources: list(d.resources),
    status: String(d.status ?? 'EMPTY'),
    syncStatus: String(d.syncStatus ?? 'SYNCED'),
    version: week.version ?? Number(d.version ?? 1),
    conflictVersions: list(d.conflictVersions),
  };
}

// ---- Rules -----------------------------------------------------------------------------------

/** Whether a week may be written now, as the screens decide it too. */
export function weekEditable(scheme: Data, week: Data): boolean {
  if (week.syncStatus === 'CONFLICT') return false;
  if (scheme.status === 'DRAFT' || scheme.status === undefined) return true;
  if (scheme.status !== 'REVISION_REQUESTED') return false;
  return list<Data>(scheme.revisionNotes).some(
    (n) => n.resolved !== true && Number(n.week) === Number(week.weekNumber),
  );
}

export const isEmptyWeek = (week: Data) =>
  list(week.topics).length === 0 && !week.topic && (week.status ?? 'EMPTY') === 'EMPTY';

export function schemeOfSchool(storage: Storage, identity: Identity, id: string): StoredRecord {
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, id);
  if (!scheme) throw notFound('No scheme of work of your school has that id.');
  return scheme;
}

/** Refuses a teacher who is not one of the scheme's co-authors. */
export function requireCoAuthor(scheme: StoredRecord, identity: Identity): void {
  if (!coAuthorIds(scheme).includes(identity.userId)) {
    throw forbidden('Only the co-authors of this scheme of work may change it.');
  }
}

/** The administrator, a co-author, or a teacher of the subject at the scheme's level may read a scheme. */
export function mayRead(storage: Storage, identity: Identity, scheme: StoredRecord): boolean {
  if (identity.role === 'admin') return true;
  if (identity.role !== 'teacher') return false;
  if (coAuthorIds(scheme).includes(identity.userId)) return true;
  const subjectId = refOf(scheme.data, 'subject');
  return (
    Boolean(subjectId) &&
    levelsTaught(storage, identity.schoolId, identity.userId, subjectId!).has(Number(scheme.data.classGrade))
  );
}

export function weekOfSchool(storage: Storage, identity: Identity, id: string) {
  const week = liveRecord(storage, SCHEME_WEEKS, identity.schoolId, id);
  if (!week) throw notFound('No scheme-of-work week of your school has that id.');
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, refOf(week.data, 'schemeOfWork'));
  if (!scheme) throw notFound('This week belongs to no scheme of work.');
  return { week, scheme };
}
