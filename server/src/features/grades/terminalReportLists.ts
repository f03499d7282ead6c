/** Lists of terminal reports for their readers, the scores still to be entered, and the school's terms to choose from. */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { requirePermission } from '../permissions/index.js';
import { maySeeReport, VIEW_REPORTS } from './reportAccess.js';
import { liveOf, numberOf, ownRecord, refOf, termComponents, TERMINAL_REPORTS, textOf } from './reportRecords.js';

import { reportForCard } from './terminalReportCard.js';

const PUBLISHED = new Set(['REVIEWED', 'ACKNOWLEDGED']);

const MAX_LIST = 500;

interface ListInput {
  id?: string | null;
  student?: string | null;
  school?: string | null;
  class?: string | null;
  term?: string | null;
  limit?: number | null;
  offset?: number | null;
}

/**
 * The caller of a report read: the administrator and teachers as they are (a teacher sees their own
 * class's reports, or every class's with the key); non-teaching staff only with the key.
 */
function reportReader(ctx: Context): Identity {
  const identity = requireIdentity(ctx);
  return identity.role === 'non-teaching-staff' ? requirePermission(ctx, [VIEW_REPORTS]) : identity;
}

export function terminalReports(_: unknown, { input }: { input: ListInput }, ctx: Context) {
  const identity = reportReader(ctx);
  const { storage } = ctx.services;
  if (input.school && input.school !== identity.schoolId)
    throw forbidden('You may read only your own school’s reports.');
  const limit = input.limit ?? 50;
  const offset = input.offset ?? 0;
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_LIST) throw badInput(`limit must be 1 to ${MAX_LIST}.`);
  if (!Number.isInteger(offset) || offset < 0) throw badInput('offset must be 0 or more.');
  const matches = liveOf(storage, TERMINAL_REPORTS, identity.schoolId).filter(
    (r) =>
      (!input.id || r.id === input.id) &&
      (!input.student || refOf(r.data, 'student') === input.student) &&
      (!input.class || refOf(r.data, 'class') === input.class) &&
      (!input.term || refOf(r.data, 'term') === input.term) &&
      maySeeReport(storage, identity, r),
  );
  // Position order, unranked reports last.
  const rank = (r: StoredRecord) => numberOf(r.data.position) ?? Number.MAX_SAFE_INTEGER;
  matches.sort((a, b) => rank(a) - rank(b) || a.id.localeCompare(b.id));
  const page = matches.slice(offset, offset + limit);
  return {
    items: page.map((r) => reportForCard(ctx, r)),
    total: matches.length,
    hasMore: offset + page.length < matches.length,
    page: Math.floor(offset / limit) + 1,
    limit,
  };
}

export interface NotEnteredItem {
  subjectName: string;
  cassName: string;
  pending: boolean;
}

/**
 * The CASS components of the report's subjects the student has no score for (pending when a score
 * waits for review). The subjects are those the student takes and those graded in the class for
 * the term.
 */
export function notEnteredOf(ctx: Context, report: StoredRecord): NotEnteredItem[] {
  const { storage } = ctx.services;
  const schoolId = report.schoolId!;
  const studentId = refOf(report.data, 'student');
  const termId = refOf(report.data, 'term');
  const term = ownRecord(storage, 'terms', schoolId, termId);
  if (!studentId || !term) return [];
  const components = termComponents(storage, schoolId, term);
  const classmates = new Set(
    liveOf(storage, 'students', schoolId, 'class', refOf(report.data, 'class') ?? '').map((s) => s.id),
  );
  const termGrades = liveOf(storage, 'grade_records', schoolId, 'term', term.id);
  const student = ownRecord(storage, 'students', schoolId, studentId);
  const subjectIds = new Set<string>(
    (Array.isArray(student?.data.subjectIds) ? student.data.subjectIds : []).map((s) => refId(s) ?? ''),
  );
  for (const g of termGrades) {
    const subject = refOf(g.data, 'subject');
    if (subject && classmates.has(refOf(g.data, 'student') ?? '')) subjectIds.add(subject);
  }
  subjectIds.delete('');
  const mine = termGrades.filter((g) => refOf(g.data, 'student') === studentId);
  const items: NotEnteredItem[] = [];
  for (const subjectId of subjectIds) {
    const subject = ownRecord(storage, 'subjects', schoolId, subjectId);
    if (!subject) continue;
    for (const component of components) {
      const given = mine.filter(
        (g) => refOf(g.data, 'subject') === subjectId && refOf(g.data, 'cass') === component.id,
      );
      const pending = given.length > 0 && given.every((g) => g.data.reviewStatus === 'PENDING');
      if (given.length === 0 || pending) {
        items.push({ subjectName: textOf(subject.data.name), cassName: textOf(component.name), pending });
      }
    }
  }
  return items.sort((a, b) => a.subjectName.localeCompare(b.subjectName));
}

export function terminalReportsNotEntered(_: unknown, { ids }: { ids: string[] }, ctx: Context) {
  const identity = requireIdentity(ctx);
  const { storage } = ctx.services;
  if (ids.length > MAX_LIST) throw badInput(`Ask for at most ${MAX_LIST} reports at a time.`);
  return [...new Set(ids)].flatMap((id) => {
    const report = ownRecord(storage, TERMINAL_REPORTS, identity.schoolId, id);
    if (!report || !maySeeReport(storage, identity, report)) return [];
    if (PUBLISHED.has(textOf(report.data.status))) return [];
    return [{ report: id, items: notEnteredOf(ctx, report) }];
  });
}

/**
 * The school's terms in calendar order (the latest session first, each session's terms in its own
 * order), each with its session's label and whether it is the term the school is in now.
 */
export function calendarTerms(storage: Storage, schoolId: string) {
  const school = storage.getRecord('schools', schoolId);
  const currentSession = refOf(school?.data, 'session');
  const sessions = liveOf(storage, 'sessions', schoolId).sort(
    (a, b) => (numberOf(b.data.year) ?? 0) - (numberOf(a.data.year) ?? 0),
  );
  const terms = liveOf(storage, 'terms', schoolId);
  return sessions.flatMap((session) => {
    const year = numberOf(session.data.year);
    const label = year === null ? '' : `${year}/${year + 1}`;
    const listed = Array.isArray(session.data.termIds) ? session.data.termIds.map((t) => refId(t)) : [];
    const own = terms
      .filter((t) => refOf(t.data, 'session') === session.id)
      .sort((a, b) => {
        const at = (t: StoredRecord) => (listed.includes(t.id) ? listed.indexOf(t.id) : 99);
        return at(a) - at(b) || textOf(a.data.start).localeCompare(textOf(b.data.start));
      });
    const current = numberOf(session.data.currentTerm);
    return own.map((t, i) => ({
      id: t.id,
      name: textOf(t.data.name),
      sessionId: session.id,
      sessionLabel: label,
      isCurrent: session.id === currentSession && i === current,
    }));
  });
}

/** The school's terms for a term choice: report readers, and staff who keep the school's fees. */
export function schoolCalendar(_: unknown, { schoolId }: { schoolId: string }, ctx: Context) {
  const identity =
    requireIdentity(ctx).role === 'non-teaching-staff'
      ? requirePermission(ctx, [VIEW_REPORTS, 'MANAGE_FINANCES'])
      : requireIdentity(ctx);
  if (schoolId !== identity.schoolId) throw forbidden('You may read only your own school’s calendar.');
  return { schoolId, terms: calendarTerms(ctx.services.storage, schoolId) };
}
