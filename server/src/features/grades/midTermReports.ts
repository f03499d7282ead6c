import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { classTeacherChangeProblem, reportFor, sectionFor } from './classReports.js';
import { ownClassSection } from './reportAccess.js';
import { dataOf, liveOf, ownDataReader, ownRecord, refOf, textOf, type Data } from './reportRecords.js';
import { generateMidTermReports } from './midTermReportGeneration.js';
import {
  CONTENT_FIELDS,
  contentProblem,
  DELETABLE,
  DELETE_UNFINISHED,
  lockedProblem,
  MID_TERM_REPORTS,
  ONE_PER_TERM,
  otherReportOfTerm,
  periodProblem,
  REVIEWED_LOCKED,
  TEACHER_EDITABLE,
  MID_TERM_REPORT_KIND,
} from './midTermReportRules.js';
import { LIMITS, TEACHER_STATUSES } from './weeklyReportRules.js';

export const midTermReportTypeDefs = `
input MidTermReportQueryInput { class: ID, term: ID, student: ID, limit: Int, page: Int }
input CreateMidTermReportInput {
  student: ID!, class: ID!, teacher: ID, term: ID!, school: ID, status: String, academicProgress: JSON,
  behavioralNotes: JSON, strengths: JSON, areasForImprovement: JSON, recommendations: JSON, academicGoals: JSON,
  teacherComments: String
}
input UpdateMidTermReportInput {
  id: ID!, status: String, academicProgress: JSON, behavioralNotes: JSON, strengths: JSON, areasForImprovement: JSON,
  recommendations: JSON, academicGoals: JSON, teacherComments: String
}
input AutoGenerateClassMidTermInput {
  classSectionId: ID!, termId: ID!, teacherId: ID, startDate: String, endDate: String, overwrite: Boolean
}
input AutoGenerateStudentMidTermInput {
  studentId: ID!, classSectionId: ID!, teacherId: ID, termId: ID!, schoolId: ID, startDate: String, endDate: String,
  force: Boolean
}
type MidTermReportAnswer { report: MidTermReport, message: String }
type MidTermReportDeletion { success: Boolean!, message: String }
type MidTermGenerationResult {
  success: Boolean!, generated: Int!, skipped: Int!, failed: Int!, errors: [String!]!, message: String
}
extend type Query {
  "A class section's reports of a term, or one student's reports."
  midTermReports(input: MidTermReportQueryInput!): MidTermReportList
}
extend type Mutation {
  createMidTermReport(input: CreateMidTermReportInput!): MidTermReportAnswer
  updateMidTermReport(input: UpdateMidTermReportInput!): MidTermReportAnswer
  submitMidTermReport(id: ID!): MidTermReportAnswer
  reviewMidTermReport(id: ID!): MidTermReportAnswer
  acknowledgeMidTermReport(id: ID!): MidTermReportAnswer
  addParentCommentsMidTerm(id: ID!, comments: String!): MidTermReportAnswer
  "Removes an auto-generated or draft report."
  deleteMidTermReport(id: ID!): MidTermReportDeletion
  "Reports for the section's students; existing ones are remade only with overwrite."
  autoGenerateClassMidTermReports(input: AutoGenerateClassMidTermInput!): MidTermGenerationResult
  "One student's report; an existing one is remade only with force."
  autoGenerateStudentMidTermReport(input: AutoGenerateStudentMidTermInput!): MidTermReportAnswer
}
`;

const isObject = (value: unknown): value is Data =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function studentOf(ctx: Context, identity: Identity, section: StoredRecord, studentId: unknown): StoredRecord {
  const student = ownRecord(ctx.services.storage, 'students', identity.schoolId, refId(studentId));
  if (!student || refOf(student.data, 'class') !== section.id) throw badInput('The student is not in this class.');
  return student;
}

function termOf(ctx: Context, identity: Identity, termId: unknown): StoredRecord {
  const term = ownRecord(ctx.services.storage, 'terms', identity.schoolId, refId(termId));
  if (!term) throw notFound('Term not found.');
  return term;
}

/** A report as the answers carry it: its student, teacher, class with its class, and term with its session. */
export function expandMidTermReport(ctx: Context, report: StoredRecord): Data {
  const get = ownDataReader(ctx.services.storage, report.schoolId!);
  const data = dataOf(report);
  const section = get('class_sections', refOf(data, 'class'));
  const term = get('terms', refOf(data, 'term'));
  return {
    ...data,
    student: get('students', refOf(data, 'student')),
    teacher: get('teachers', refOf(data, 'teacher')),
    class: section ? { ...section, class: get('classes', refOf(section, 'class')) } : null,
    term: term ? { ...term, session: get('sessions', refOf(term, 'session')) } : null,
    academicProgress: (Array.isArray(data.academicProgress) ? (data.academicProgress as Data[]) : []).map((entry) => ({
      ...entry,
      subject: refId(entry.subject) ? { id: refId(entry.subject) } : null,
      cass: (Array.isArray(entry.cass) ? (entry.cass as Data[]) : []).map((c) => ({
        ...c,
        cass: refId(c.cass) ? { id: refId(c.cass) } : null,
      })),
    })),
  };
}

function answer(ctx: Context, identity: Identity, id: string, data: Data, message: string) {
  const saved = saveDocument(ctx.services, { collection: MID_TERM_REPORTS, schoolId: identity.schoolId, id, data });
  return { report: expandMidTermReport(ctx, saved), message };
}

/** The content fields of an input as stored: subjects and CASS components as their ids, each entry with an id. */
function contentOf(input: Data): Data {
  const out: Data = {};
  for (const field of CONTENT_FIELDS) if (input[field] !== undefined) out[field] = input[field];
  if (Array.isArray(out.academicProgress)) {
    out.academicProgress = (out.academicProgress as unknown[]).map((entry) =>
      isObject(entry)
        ? {
            ...entry,
            id: textOf(entry.id) || newId(),
            subject: refId(entry.subject),
            cass: Array.isArray(entry.cass)
              ? (entry.cass as unknown[]).map((c) => (isObject(c) ? { ...c, cass: refId(c.cass) } : c))
              : entry.cass,
          }
        : entry,
    );
  }
  return out;
}

function midTermReports(_: unknown, args: { input: unknown }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const input = (isObject(args.input) ? args.input : {}) as Data;
  const { storage } = ctx.services;
  let all: StoredRecord[];
  if (input.class) {
    const section = sectionFor(ctx, identity, MID_TERM_REPORT_KIND, input.class);
    all = liveOf(storage, MID_TERM_REPORTS, identity.schoolId, 'class', section.id).filter(
      (r) =>
        (!input.term || refOf(r.data, 'term') === input.term) &&
        (!input.student || refOf(r.data, 'student') === input.student),
    );
  } else if (input.student) {
    all = liveOf(storage, MID_TERM_REPORTS, identity.schoolId, 'student', textOf(input.student)).filter(
      (r) => (!input.term || refOf(r.data, 'term') === input.term) && mayRead(ctx, identity, r),
    );
  } else {
    throw badInput('Name a class or a student.');
  }
  const limit = Math.min(Math.max(Number(input.limit) || 50, 1), 200);
  const page = Math.max(Number(input.page) || 1, 1);
  const items = all.slice((page - 1) * limit, page * limit).map((r) => expandMidTermReport(ctx, r));
  return { items, total: all.length, page, limit, hasMore: page * limit < all.length };
}

function mayRead(ctx: Context, identity: Identity, report: StoredRecord): boolean {
  return identity.role === 'admin' || refOf(report.data, 'class') === ownClassSection(ctx.services.storage, identity);
}

function createMidTermReport(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { input } = args;
  const section = sectionFor(ctx, identity, MID_TERM_REPORT_KIND, input.class);
  const student = studentOf(ctx, identity, section, input.student);
  const term = termOf(ctx, identity, input.term);
  const status = input.status ?? 'DRAFT';
  if (!TEACHER_STATUSES.includes(String(status))) throw badInput('A new report is saved as a draft or as submitted.');
  const record: Data = {
    studentId: student.id,
    classId: section.id,
    teacherId:
      identity.role === 'teacher' ? identity.userId : (refId(input.teacher) ?? refOf(section.data, 'classTeacher')),
    termId: term.id,
    status,
    isAutoGenerated: false,
    behavioralNotes: { conduct: 'SATISFACTORY', behavioralPoints: 100, notes: '' },
    ...contentOf(input),
  };
  const problem =
    contentProblem(record) ??
    (identity.role === 'teacher'
      ? classTeacherChangeProblem(MID_TERM_REPORT_KIND, ctx.services.storage, identity, null, record, record)
      : null);
  if (problem) throw badInput(problem);
  if (otherReportOfTerm(ctx.services.storage, identity.schoolId, student.id, term.id, null))
    throw badInput(ONE_PER_TERM);
  if (status === 'SUBMITTED') record.submittedAt = new Date().toISOString();
  return answer(ctx, identity, newId(), record, 'Report created');
}

function updateMidTermReport(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const report = reportFor(ctx, identity, MID_TERM_REPORT_KIND, textOf(args.input.id));
  const change: Data = contentOf(args.input);
  if (args.input.status != null) change.status = args.input.status;
  const record = { ...report.data, ...change };
  const problem =
    contentProblem(change) ??
    lockedProblem(report.data, identity) ??
    (identity.role === 'teacher'
      ? classTeacherChangeProblem(MID_TERM_REPORT_KIND, ctx.services.storage, identity, report.data, change, record)
      : null);
  if (problem) throw badInput(problem);
  if ('status' in change && !TEACHER_STATUSES.includes(String(change.status)))
    throw badInput('A report is saved as a draft or as submitted.');
  if (change.status === 'SUBMITTED' && report.data.status !== 'SUBMITTED')
    record.submittedAt = new Date().toISOString();
  return answer(ctx, identity, report.id, record, 'Report updated');
}

/** One of the administrator's status steps: from the statuses named to the next, stamped. */
function step(from: string[], to: string, stamp: string, message: string) {
  return (_: unknown, args: { id: string }, ctx: Context) => {
    const identity = requireIdentity(ctx, ['admin']);
    const report = reportFor(ctx, identity, MID_TERM_REPORT_KIND, args.id);
    const status = String(report.data.status ?? 'AUTO_GENERATED');
    if (!from.includes(status)) throw badInput(`Only ${from.join(' or ')} reports can be ${message}.`);
    const extra = to === 'ACKNOWLEDGED' ? { acknowledgedBy: { id: identity.schoolId, model: 'School' } } : {};
    return answer(
      ctx,
      identity,
      report.id,
      { ...report.data, status: to, [stamp]: new Date().toISOString(), ...extra },
      `Report ${message}`,
    );
  };
}

function addParentCommentsMidTerm(_: unknown, args: { id: string; comments: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = reportFor(ctx, identity, MID_TERM_REPORT_KIND, args.id);
  if (args.comments.length > LIMITS.comment) throw badInput(`Comments may be at most ${LIMITS.comment} characters.`);
  return answer(ctx, identity, report.id, { ...report.data, parentComments: args.comments }, 'Parent comments saved');
}

function deleteMidTermReport(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const report = reportFor(ctx, identity, MID_TERM_REPORT_KIND, args.id);
  if (!DELETABLE.includes(String(report.data.status ?? 'AUTO_GENERATED'))) throw badInput(DELETE_UNFINISHED);
  markDeleted(ctx.services.storage, report);
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [MID_TERM_REPORTS] });
  return { success: true, message: 'Report deleted' };
}

interface GenerateInput {
  studentId?: string;
  classSectionId: string;
  teacherId?: string | null;
  termId: string;
  startDate?: string | null;
  endDate?: string | null;
  force?: boolean;
  overwrite?: boolean;
}

/** Why the caller may not regenerate the stored report, or null. */
function regenerateProblem(identity: Identity, stored: StoredRecord): string | null {
  const status = String(stored.data.status ?? 'AUTO_GENERATED');
  if (status === 'REVIEWED') return REVIEWED_LOCKED;
  if (identity.role === 'teacher' && !TEACHER_EDITABLE.includes(status)) return lockedProblem(stored.data, identity);
  return null;
}

/**
 * Makes or remakes one student's report from the generated figures. A new report is auto-generated;
 * a remade one gets the figures afresh but keeps what people wrote: its status, comments, conduct,
 * points and notes, goals, and each subject's own comment.
 */
function store(
  ctx: Context,
  identity: Identity,
  section: StoredRecord,
  input: GenerateInput,
  studentId: string,
  generated: Data,
  existing: StoredRecord | null,
): StoredRecord {
  const before = existing?.data ?? {};
  const notes = isObject(before.behavioralNotes) ? before.behavioralNotes : {};
  const manual = new Map<string | null, unknown>(
    (Array.isArray(before.academicProgress) ? (before.academicProgress as Data[]) : []).map((e) => [
      refId(e.subject),
      e.manualComment,
    ]),
  );
  const { attendance, ...figures } = generated;
  const data: Data = {
    ...before,
    ...figures,
    studentId,
    classId: section.id,
    teacherId: refOf(before, 'teacher') ?? refOf(section.data, 'classTeacher') ?? refId(input.teacherId) ?? null,
    termId: input.termId,
    status: before.status ?? 'AUTO_GENERATED',
    isAutoGenerated: existing ? (before.isAutoGenerated ?? true) : true,
    generatedAt: new Date().toISOString(),
    academicProgress: (generated.academicProgress as Data[]).map((e) => ({
      ...e,
      manualComment: manual.get(refId(e.subject)) ?? '',
    })),
    behavioralNotes: { conduct: 'SATISFACTORY', behavioralPoints: 100, notes: '', ...notes, attendance },
    strengths: existing ? (before.strengths ?? []) : generated.strengths,
    areasForImprovement: existing ? (before.areasForImprovement ?? []) : generated.areasForImprovement,
    recommendations: existing ? (before.recommendations ?? []) : generated.recommendations,
  };
  return saveDocument(ctx.services, {
    collection: MID_TERM_REPORTS,
    schoolId: identity.schoolId,
    id: existing?.id ?? newId(),
    data,
  });
}

function generationScope(ctx: Context, identity: Identity, input: GenerateInput) {
  const section = sectionFor(ctx, identity, MID_TERM_REPORT_KIND, input.classSectionId);
  termOf(ctx, identity, input.termId);
  const problem = periodProblem(input.startDate, input.endDate);
  if (problem && (input.startDate || input.endDate)) throw badInput(problem);
  return section;
}

function autoGenerateStudentMidTermReport(_: unknown, args: { input: GenerateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const input = args.input;
  const section = generationScope(ctx, identity, input);
  const student = studentOf(ctx, identity, section, input.studentId);
  const { storage } = ctx.services;
  const existing = otherReportOfTerm(storage, identity.schoolId, student.id, input.termId, null);
  if (existing && !input.force) return { report: expandMidTermReport(ctx, existing), message: 'Report already exists' };
  const refused = existing ? regenerateProblem(identity, existing) : null;
  if (refused) throw badInput(refused);
  const generated = generateMidTermReports(storage, { ...input, schoolId: identity.schoolId }).get(student.id)!;
  const saved = store(ctx, identity, section, input, student.id, generated, existing);
  return { report: expandMidTermReport(ctx, saved), message: 'Report generated' };
}

function autoGenerateClassMidTermReports(_: unknown, args: { input: GenerateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const input = args.input;
  const section = generationScope(ctx, identity, input);
  const { storage } = ctx.services;
  const generated = generateMidTermReports(storage, { ...input, schoolId: identity.schoolId });
  let made = 0;
  let skipped = 0;
  const errors: string[] = [];
  for (const [studentId, figures] of generated) {
    const existing = otherReportOfTerm(storage, identity.schoolId, studentId, input.termId, null);
    if (existing && (!input.overwrite || regenerateProblem(identity, existing))) {
      skipped += 1;
      continue;
    }
    try {
      store(ctx, identity, section, input, studentId, figures, existing);
      made += 1;
    } catch (error) {
      errors.push(`${studentId}: ${error instanceof Error ? error.message : String(error)}`);
    }
  }
  return {
    success: errors.length === 0,
    generated: made,
    skipped,
    failed: errors.length,
    errors,
    message: `Generated ${made} report(s), skipped ${skipped}`,
  };
}

export const midTermReportResolvers = {
  Query: { midTermReports },
  Mutation: {
    createMidTermReport,
    updateMidTermReport,
    submitMidTermReport: step(['AUTO_GENERATED', 'DRAFT'], 'SUBMITTED', 'submittedAt', 'submitted'),
    reviewMidTermReport: step(['SUBMITTED'], 'REVIEWED', 'reviewedAt', 'reviewed'),
    acknowledgeMidTermReport: step(['REVIEWED'], 'ACKNOWLEDGED', 'acknowledgedAt', 'acknowledged'),
    addParentCommentsMidTerm,
    deleteMidTermReport,
    autoGenerateClassMidTermReports,
    autoGenerateStudentMidTermReport,
  },
};
