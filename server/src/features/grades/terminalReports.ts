import { normalizeGradeSystem, type CassScorePolicy } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { policyOf } from './cassScoreRules.js';
import { maySeeReport, VIEW_REPORTS } from './reportAccess.js';
import { generateClassReports, type GenerationScope } from './reportGeneration.js';
import { openBlockingTitles } from './resultsQuality.js';
import { terminalReportPdf } from './reportPdf.js';
import {
  dataOf,
  ownDataReader,
  liveOf,
  numberOf,
  ownRecord,
  refOf,
  reportOf,
  termComponents,
  TERMINAL_REPORTS,
  textOf,
  type Data,
} from './reportRecords.js';

export const terminalReportTypeDefs = `
input TerminalReportQueryInput { id: ID, student: ID, school: ID, class: ID, term: ID, limit: Int, offset: Int }
type TerminalReportPage { items: [TerminalReport!]!, total: Int!, hasMore: Boolean!, page: Int!, limit: Int! }
type NotEnteredScore { subjectName: String!, cassName: String!, pending: Boolean! }
type NotEnteredScores { report: ID!, items: [NotEnteredScore!]! }
type ReportTermChoice { id: ID!, name: String, sessionLabel: String, isCurrent: Boolean! }
type SchoolCalendar { schoolId: ID, terms: [ReportTermChoice!]! }
type TerminalReportPdfFile { base64: String!, filename: String! }
type ClassTerminalGeneration {
  success: Boolean!, generated: Int!, skipped: Int!, failed: Int!, errors: [String!]!, message: String
}
input AutoGenerateClassTerminalInput {
  classSectionId: ID!, termId: ID!, startDate: String, endDate: String, overwrite: Boolean
}
input AutoGenerateStudentTerminalInput {
  studentId: ID!, classSectionId: ID!, termId: ID!, startDate: String, endDate: String, force: Boolean
}
extend type Query {
  terminalReport(input: TerminalReportQueryInput!): TerminalReport
  terminalReports(input: TerminalReportQueryInput!): TerminalReportPage!
  "Per report not yet published: the CASS components of its subjects the student has no score for."
  terminalReportsNotEntered(ids: [ID!]!): [NotEnteredScores!]!
  schoolCalendar(schoolId: ID!): SchoolCalendar
}
extend type Mutation {
  submitTerminalReport(id: ID!): TerminalReport
  "Publishes a submitted report; refused with reason ASSESSMENT_CHECKS and its findings until a reason is given."
  reviewTerminalReport(id: ID!, overrideReason: String): TerminalReport
  acknowledgeTerminalReport(id: ID!): TerminalReport
  generateTerminalReportPdf(id: ID!): TerminalReportPdfFile
  autoGenerateClassTerminalReports(input: AutoGenerateClassTerminalInput!): ClassTerminalGeneration!
  autoGenerateStudentTerminalReport(input: AutoGenerateStudentTerminalInput!): TerminalReport
}
`;

const PUBLISHED = new Set(['REVIEWED', 'ACKNOWLEDGED']);
const MIN_REASON = 5;
const MAX_LIST = 500;

const pick = (source: Data | null | undefined, fields: readonly string[]): Data | null =>
  source ? Object.fromEntries(fields.map((f) => [f, source[f] ?? null])) : null;

function ownReport(ctx: Context, identity: Identity, id: string): StoredRecord {
  const report = ownRecord(ctx.services.storage, TERMINAL_REPORTS, identity.schoolId, id);
  if (!report) throw notFound('Terminal report not found.');
  return report;
}

function visibleReport(ctx: Context, identity: Identity, id: string): StoredRecord {
  const report = ownReport(ctx, identity, id);
  if (!maySeeReport(ctx.services.storage, identity, report)) throw forbidden('You may not read this terminal report.');
  return report;
}

/** The school's grade system as its report preferences hold it (the default scale when unset). */
function gradeSystemOf(ctx: Context, schoolId: string): unknown {
  const school = ctx.services.storage.getRecord('schools', schoolId);
  const prefs = school?.data.reportPreferences as Data | undefined;
  return normalizeGradeSystem(prefs?.gradeSystem);
}

/** A report as the card reads it: the stored record with its student, class, term, school, grades and records. */
export function reportForCard(ctx: Context, report: StoredRecord): Data {
  const { storage } = ctx.services;
  const schoolId = report.schoolId!;
  const get = ownDataReader(storage, schoolId);
  const data = dataOf(report);
  const studentId = refOf(data, 'student');
  const termId = refOf(data, 'term');
  const student = get('students', studentId);
  const section = get('class_sections', refOf(data, 'class'));
  const klass = get('classes', refOf(section, 'class'));
  const termRecord = ownRecord(storage, 'terms', schoolId, termId);
  const components = termRecord
    ? termComponents(storage, schoolId, termRecord).map((c) => pick(c, ['id', 'name', 'percentage']))
    : [];
  const termSession = get('sessions', refOf(termRecord?.data, 'session'));
  const session = get('sessions', refOf(data, 'session')) ?? termSession;
  const teacher = get('teachers', refOf(data, 'classTeacher') ?? refOf(section, 'classTeacher'));
  const school = get('schools', schoolId);
  const cassById = new Map(components.map((c) => [String(c!.id), c]));
  const subjects = new Map(liveOf(storage, 'subjects', schoolId).map((s) => [s.id, textOf(s.data.name)]));
  const grades =
    studentId && termId
      ? liveOf(storage, 'grade_records', schoolId, 'student', studentId)
          .filter((g) => refOf(g.data, 'term') === termId)
          .map((g) => {
            const cassId = refOf(g.data, 'cass');
            const subjectId = refOf(g.data, 'subject');
            const cass = cassId
              ? (cassById.get(cassId) ?? pick(get('cass', cassId), ['id', 'name', 'percentage']))
              : null;
            return {
              id: g.id,
              cass,
              percentage: numberOf(g.data.percentage),
              cassStatus: g.data.cassStatus ?? null,
              comment: g.data.comment ?? null,
              subject: subjectId ? { id: subjectId, name: subjects.get(subjectId) ?? null } : null,
            };
          })
      : [];
  const disciplinaryRecords =
    studentId && termId
      ? liveOf(storage, 'disciplinary_records', schoolId, 'student', studentId)
          .filter((r) => refOf(r.data, 'term') === termId)
          .map((r) =>
            pick(dataOf(r), ['id', 'date', 'title', 'category', 'severity', 'status', 'description', 'actionTaken']),
          )
      : [];
  const educationSystem = school?.educationSystem as Data | undefined;
  return {
    ...data,
    student: pick(student, ['id', 'firstName', 'lastName', 'studentId', 'sex']),
    classTeacher: pick(teacher, ['id', 'title', 'firstName', 'lastName', 'signature']),
    class: section ? { id: section.id, section: section.section ?? null, class: pick(klass, ['id', 'name']) } : null,
    term: termRecord
      ? {
          ...pick(dataOf(termRecord), ['id', 'name', 'start', 'end']),
          cass: components,
          session: pick(termSession, ['id', 'year']),
        }
      : null,
    session: pick(session, ['id', 'year']),
    school: school
      ? {
          ...pick(school, ['id', 'name', 'email', 'phone']),
          address: pick(school.address as Data | undefined, ['street', 'city', 'state', 'country']),
          branding: pick(school.branding as Data | undefined, ['logo', 'signature', 'stamp']),
          educationSystem: { cassPercentages: educationSystem?.cassPercentages ?? null },
        }
      : null,
    grades,
    disciplinaryRecords,
  };
}

function terminalReport(_: unknown, { input }: { input: { id?: string | null } }, ctx: Context) {
  const identity = requireIdentity(ctx);
  if (!input.id) throw badInput('Give the id of the terminal report.');
  return reportForCard(ctx, visibleReport(ctx, identity, input.id));
}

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

function terminalReports(_: unknown, { input }: { input: ListInput }, ctx: Context) {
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

function terminalReportsNotEntered(_: unknown, { ids }: { ids: string[] }, ctx: Context) {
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
function schoolCalendar(_: unknown, { schoolId }: { schoolId: string }, ctx: Context) {
  const identity =
    requireIdentity(ctx).role === 'non-teaching-staff'
      ? requirePermission(ctx, [VIEW_REPORTS, 'MANAGE_FINANCES'])
      : requireIdentity(ctx);
  if (schoolId !== identity.schoolId) throw forbidden('You may read only your own school’s calendar.');
  return { schoolId, terms: calendarTerms(ctx.services.storage, schoolId) };
}

function moveStatus(ctx: Context, identity: Identity, report: StoredRecord, changes: Data) {
  const saved = saveDocument(ctx.services, {
    collection: TERMINAL_REPORTS,
    schoolId: identity.schoolId,
    id: report.id,
    data: { ...report.data, ...changes },
  });
  return dataOf(saved);
}

function submitTerminalReport(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = ownReport(ctx, identity, id);
  const status = textOf(report.data.status) || 'AUTO_GENERATED';
  if (status !== 'AUTO_GENERATED' && status !== 'DRAFT') {
    throw badInput(`Only a generated or draft report can be submitted; this one is ${status}.`);
  }
  return moveStatus(ctx, identity, report, { status: 'SUBMITTED', submittedAt: new Date().toISOString() });
}

/**
 * What keeps a report from being published without a reason: under BLOCK every score not entered
 * or waiting for review; otherwise the results checks' open findings that need a reason (a score
 * not entered that nobody marked checked).
 */
function reviewFindings(ctx: Context, report: StoredRecord, policy: CassScorePolicy): string[] {
  if (policy.publishWhenMissing !== 'BLOCK') {
    const { data } = report;
    return openBlockingTitles(
      ctx.services.storage,
      report.schoolId!,
      refOf(data, 'class'),
      refOf(data, 'term'),
      refOf(data, 'student'),
    );
  }
  return notEnteredOf(ctx, report).map(
    (item) => `${item.subjectName}: ${item.cassName} ${item.pending ? 'waits for review' : 'not entered'}`,
  );
}

function reviewTerminalReport(_: unknown, args: { id: string; overrideReason?: string | null }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = ownReport(ctx, identity, args.id);
  const status = textOf(report.data.status);
  if (status !== 'SUBMITTED')
    throw badInput(`Only a submitted report can be published; this one is ${status || 'not submitted'}.`);
  const reason = typeof args.overrideReason === 'string' ? args.overrideReason.trim() : '';
  if (args.overrideReason != null && reason.length < MIN_REASON) {
    throw badInput(`An override reason needs at least ${MIN_REASON} characters.`);
  }
  const findings = reviewFindings(ctx, report, policyOf(ctx.services.storage, identity.schoolId));
  if (findings.length > 0 && !reason) {
    throw coded('BAD_USER_INPUT', 'This report has problems to check before it is published.', {
      reason: 'ASSESSMENT_CHECKS',
      findings,
    });
  }
  return moveStatus(ctx, identity, report, {
    status: 'REVIEWED',
    reviewedAt: new Date().toISOString(),
    reviewedBy: identity.userId,
    ...(findings.length > 0 ? { reviewOverrideReason: reason } : {}),
  });
}

function acknowledgeTerminalReport(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = ownReport(ctx, identity, id);
  if (textOf(report.data.status) !== 'REVIEWED') throw badInput('Only a published report can be acknowledged.');
  return moveStatus(ctx, identity, report, {
    status: 'ACKNOWLEDGED',
    acknowledgedAt: new Date().toISOString(),
    acknowledgedBy: identity.userId,
  });
}

/** A file name part: letters, digits and hyphens only. */
const namePart = (value: unknown) =>
  textOf(value)
    .replace(/[^A-Za-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');

async function generateTerminalReportPdf(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requirePermission(ctx, [VIEW_REPORTS]);
  const card = reportForCard(ctx, visibleReport(ctx, identity, id));
  const bytes = await terminalReportPdf(card);
  const student = card.student as Data | null;
  const term = card.term as Data | null;
  const parts = ['Terminal-Report', namePart(student?.firstName), namePart(student?.lastName), namePart(term?.name)];
  return { base64: Buffer.from(bytes).toString('base64'), filename: `${parts.filter(Boolean).join('-')}.pdf` };
}

interface GenerationInput {
  classSectionId: string;
  termId: string;
  startDate?: string | null;
  endDate?: string | null;
}

function generationScope(ctx: Context, identity: Identity, input: GenerationInput): GenerationScope {
  const { storage } = ctx.services;
  if (!ownRecord(storage, 'class_sections', identity.schoolId, input.classSectionId))
    throw notFound('Class section not found.');
  if (!ownRecord(storage, 'terms', identity.schoolId, input.termId)) throw notFound('Term not found.');
  for (const [name, value] of [
    ['startDate', input.startDate],
    ['endDate', input.endDate],
  ] as const) {
    if (value != null && Number.isNaN(Date.parse(value))) throw badInput(`${name} is not a date.`);
  }
  if (input.startDate && input.endDate && Date.parse(input.startDate) > Date.parse(input.endDate)) {
    throw badInput('startDate must not be after endDate.');
  }
  return { schoolId: identity.schoolId, ...input };
}

/** The fields a teacher or the parents entered survive a regeneration; the server's figures are replaced. */
const KEPT_ON_REGENERATION = [
  'remarks',
  'affectiveAreas',
  'psychomotorSkills',
  'cognitiveSkills',
  'extracurricularActivities',
  'parentFeedback',
];

function saveGenerated(ctx: Context, identity: Identity, existing: StoredRecord | null, generated: Data) {
  const school = ctx.services.storage.getRecord('schools', identity.schoolId);
  const remarksSettings = ((school?.data.reportPreferences as Data | undefined)?.remarksSettings ?? {}) as Data;
  const kept = existing ? pick(existing.data, KEPT_ON_REGENERATION) : null;
  const remarks = (kept?.remarks as Data | null) ?? {
    academicSummary: textOf(remarksSettings.defaultAcademicSummary),
    behavioralNote: textOf(remarksSettings.defaultBehavioralNote),
  };
  const saved = saveDocument(ctx.services, {
    collection: TERMINAL_REPORTS,
    schoolId: identity.schoolId,
    id: existing?.id ?? newId(),
    data: {
      ...kept,
      ...generated,
      // Attendance a teacher corrected stays unless the registers now say something.
      attendance: generated.attendance ?? existing?.data.attendance ?? null,
      remarks,
      schoolId: identity.schoolId,
      status: 'AUTO_GENERATED',
      isAutoGenerated: true,
      generatedAt: new Date().toISOString(),
      submittedAt: null,
      reviewedAt: null,
      acknowledgedAt: null,
      acknowledgedBy: null,
    },
  });
  return saved;
}

const studentName = (ctx: Context, schoolId: string, id: string) => {
  const s = ownRecord(ctx.services.storage, 'students', schoolId, id);
  return `${textOf(s?.data.firstName)} ${textOf(s?.data.lastName)}`.trim() || id;
};

function autoGenerateClassTerminalReports(
  _: unknown,
  { input }: { input: GenerationInput & { overwrite?: boolean | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const scope = generationScope(ctx, identity, input);
  const { reports, studentIds } = generateClassReports(
    storage,
    scope,
    policyOf(storage, identity.schoolId),
    gradeSystemOf(ctx, identity.schoolId),
  );
  let generated = 0;
  let skipped = 0;
  const errors: string[] = [];
  for (const studentId of studentIds) {
    const existing = reportOf(storage, identity.schoolId, studentId, input.termId);
    if (existing && input.overwrite !== true) {
      skipped += 1;
      continue;
    }
    const report = reports.get(studentId)!;
    if ((report.academicProgress as unknown[]).length === 0) {
      errors.push(`${studentName(ctx, identity.schoolId, studentId)} has no scores for this term.`);
      continue;
    }
    saveGenerated(ctx, identity, existing, report);
    generated += 1;
  }
  const failed = errors.length;
  const message =
    studentIds.length === 0
      ? 'This class section has no students.'
      : `${generated} generated, ${skipped} skipped (already generated), ${failed} failed.`;
  return { success: failed === 0, generated, skipped, failed, errors, message };
}

function autoGenerateStudentTerminalReport(
  _: unknown,
  { input }: { input: GenerationInput & { studentId: string; force?: boolean | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const scope = generationScope(ctx, identity, input);
  const student = ownRecord(storage, 'students', identity.schoolId, input.studentId);
  if (!student) throw notFound('Student not found.');
  if (refOf(student.data, 'class') !== input.classSectionId)
    throw badInput('The student is not in that class section.');
  const existing = reportOf(storage, identity.schoolId, student.id, input.termId);
  if (existing && input.force !== true) {
    throw badInput('This student already has a terminal report for the term; generate with force to replace it.');
  }
  const { reports } = generateClassReports(
    storage,
    scope,
    policyOf(storage, identity.schoolId),
    gradeSystemOf(ctx, identity.schoolId),
  );
  const report = reports.get(student.id)!;
  if ((report.academicProgress as unknown[]).length === 0) throw badInput('The student has no scores for this term.');
  return reportForCard(ctx, saveGenerated(ctx, identity, existing, report));
}

export const terminalReportResolvers = {
  Query: { terminalReport, terminalReports, terminalReportsNotEntered, schoolCalendar },
  Mutation: {
    submitTerminalReport,
    reviewTerminalReport,
    acknowledgeTerminalReport,
    generateTerminalReportPdf,
    autoGenerateClassTerminalReports,
    autoGenerateStudentTerminalReport,
  },
};
