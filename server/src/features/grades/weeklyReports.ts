import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { classTeacherChangeProblem, reportFor, sectionFor } from './classReports.js';
import { dataOf, liveOf, ownDataReader, ownRecord, refOf, textOf, type Data } from './reportRecords.js';
import { generateWeek, isDateText, weekOf } from './weeklyReportGeneration.js';
import { STATUS_KEPT, statusOf } from './weeklyReportSteps.js';
import {
  ACKNOWLEDGED_LOCKED,
  contentProblem,
  DELETABLE,
  DELETE_UNFINISHED,
  LIMITS,
  otherReportOfWeek,
  WEEKLY_REPORT_KIND,
  WEEKLY_REPORTS,
} from './weeklyReportRules.js';

export const weeklyReportTypeDefs = `
input CreateWeeklyReportInput {
  student: ID!, class: ID!, teacher: ID, term: ID!, school: ID, weekStart: String!, weekEnd: String!, status: String,
  academicProgress: JSON, behavioralNotes: JSON, strengths: JSON, areasForImprovement: JSON, teacherComments: String
}
input UpdateWeeklyReportInput {
  id: ID!, status: String, academicProgress: JSON, behavioralNotes: JSON, strengths: JSON, areasForImprovement: JSON,
  teacherComments: String
}
input AutoGenerateClassInput { classSectionId: ID!, termId: ID!, schoolId: ID, referenceDate: String!, force: Boolean }
input AutoGenerateStudentInput {
  studentId: ID!, classSectionId: ID!, teacherId: ID, termId: ID!, schoolId: ID, referenceDate: String!, force: Boolean
}
type GeneratorError { student: ID, error: String! }
type GeneratorResult {
  success: Boolean!, generated: Int!, skipped: Int!, failed: Int!, errors: [GeneratorError!]!, message: String
}
type WeeklyReportDeletion { success: Boolean!, message: String }
type ParentFeedback { id: ID!, parentComments: String, updatedAt: String }
extend type Query {
  "One class section's reports of a term, optionally of one week (weekStart, the Monday)."
  classWeeklyReports(input: WeeklyReportQueryInput!): WeeklyReportList
}
extend type Mutation {
  createWeeklyReport(input: CreateWeeklyReportInput!): WeeklyReport
  updateWeeklyReport(input: UpdateWeeklyReportInput!): WeeklyReport
  "A soft delete of an auto-generated or draft report."
  deleteWeeklyReport(id: ID!): WeeklyReportDeletion
  autoGenerateStudentWeeklyReport(input: AutoGenerateStudentInput!): WeeklyReport
  "Reports for the students of the section that have none for the week."
  autoGenerateClassWeeklyReports(input: AutoGenerateClassInput!): GeneratorResult
  addParentFeedback(id: ID!, feedback: String!): ParentFeedback
}
`;

/** The fields of a report the forms write, as the create and update inputs carry them. */
const CONTENT_FIELDS = ['academicProgress', 'behavioralNotes', 'strengths', 'areasForImprovement', 'teacherComments'];

const isObject = (value: unknown): value is Data =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** A report as the answers carry it: its student, class, teacher, term and school filled in. */
export function expandReport(ctx: Context, report: StoredRecord): Data {
  const { storage } = ctx.services;
  const schoolId = report.schoolId!;
  const get = ownDataReader(storage, schoolId);
  const data = dataOf(report);
  const section = get('class_sections', refOf(data, 'class'));
  const klass = get('classes', refOf(section, 'class'));
  const subjects = new Map(liveOf(storage, 'subjects', schoolId).map((s) => [s.id, textOf(s.data.name)]));
  const progress = Array.isArray(data.academicProgress) ? (data.academicProgress as Data[]) : [];
  return {
    ...data,
    student: get('students', refOf(data, 'student')),
    class: section ? { ...section, class: klass } : null,
    teacher: get('teachers', refOf(data, 'teacher')),
    term: get('terms', refOf(data, 'term')),
    school: get('schools', schoolId),
    academicProgress: progress.map((entry) => {
      const subjectId = refId(entry.subject) ?? refId(entry.subjectId);
      return { ...entry, subject: subjectId ? { id: subjectId, name: subjects.get(subjectId) ?? null } : null };
    }),
  };
}

function save(ctx: Context, identity: Identity, id: string, data: Data): Data {
  const saved = saveDocument(ctx.services, { collection: WEEKLY_REPORTS, schoolId: identity.schoolId, id, data });
  return expandReport(ctx, saved);
}

/** The entries of a form as stored: the subject as its id, each entry with an id of its own. */
function storedProgress(value: unknown): Data[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return (value as Data[]).map((entry) => ({
    ...entry,
    id: textOf(entry.id) || newId(),
    subject: refId(entry.subject),
  }));
}

function contentOf(input: Data): Data {
  const out: Data = {};
  for (const field of CONTENT_FIELDS) if (input[field] !== undefined) out[field] = input[field];
  // Anything but a list stays as sent, for the content check to refuse.
  if (Array.isArray(out.academicProgress)) out.academicProgress = storedProgress(out.academicProgress);
  return out;
}

/**
 * The administrator's edit over the stored report: the behaviour notes keep the attendance and
 * whatever else the edit leaves out, and each subject entry keeps what the generator worked out
 * (homework, assessments, its own comment, its id) under the grade, level and comment written.
 */
function adminEdit(stored: Data, change: Data): Data {
  const out = { ...change };
  if (isObject(change.behavioralNotes) && isObject(stored.behavioralNotes))
    out.behavioralNotes = { ...stored.behavioralNotes, ...change.behavioralNotes };
  if (Array.isArray(change.academicProgress)) {
    const before = Array.isArray(stored.academicProgress) ? (stored.academicProgress as Data[]) : [];
    out.academicProgress = (change.academicProgress as Data[]).map((entry) => {
      const subject = refId(entry.subject);
      const kept = subject ? before.find((e) => (refId(e.subject) ?? refId(e.subjectId)) === subject) : undefined;
      if (!kept) return entry;
      const written = Object.fromEntries(Object.entries(entry).filter(([, value]) => value !== undefined));
      return { ...kept, ...written, id: kept.id ?? entry.id };
    });
  }
  return out;
}

function classWeeklyReports(_: unknown, args: { input: unknown }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const input = (isObject(args.input) ? args.input : {}) as Data;
  const section = sectionFor(ctx, identity, WEEKLY_REPORT_KIND, input.class);
  if (input.weekStart != null && !isDateText(input.weekStart)) throw badInput('weekStart must be a date (YYYY-MM-DD).');
  const limit = Math.min(Math.max(Number(input.limit) || 50, 1), 200);
  const page = Math.max(Number(input.page) || 1, 1);
  const all = liveOf(ctx.services.storage, WEEKLY_REPORTS, identity.schoolId, 'class', section.id).filter(
    (r) =>
      (!input.term || refOf(r.data, 'term') === input.term) &&
      (!input.weekStart || String(r.data.weekStart ?? '').slice(0, 10) === input.weekStart),
  );
  const items = all.slice((page - 1) * limit, page * limit).map((r) => expandReport(ctx, r));
  return { items, total: all.length, page, limit, hasMore: page * limit < all.length };
}

function createWeeklyReport(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const input = args.input;
  const section = sectionFor(ctx, identity, WEEKLY_REPORT_KIND, input.class);
  const { storage } = ctx.services;
  const student = ownRecord(storage, 'students', identity.schoolId, textOf(input.student));
  if (!student || refOf(student.data, 'class') !== section.id) throw badInput('The student is not in this class.');
  if (!ownRecord(storage, 'terms', identity.schoolId, textOf(input.term))) throw notFound('Term not found.');
  if (!isDateText(input.weekStart) || !isDateText(input.weekEnd))
    throw badInput('weekStart and weekEnd must be dates (YYYY-MM-DD).');
  const record: Data = {
    studentId: student.id,
    classId: section.id,
    teacherId:
      identity.role === 'teacher' ? identity.userId : (refId(input.teacher) ?? refOf(section.data, 'classTeacher')),
    termId: input.term,
    weekStart: input.weekStart,
    weekEnd: input.weekEnd,
    status: input.status ?? 'DRAFT',
    isAutoGenerated: false,
    isSent: false,
    ...contentOf(input),
  };
  const problem =
    contentProblem(record) ??
    (identity.role === 'teacher'
      ? classTeacherChangeProblem(WEEKLY_REPORT_KIND, storage, identity, null, record, record)
      : null);
  if (problem) throw badInput(problem);
  if (otherReportOfWeek(storage, identity.schoolId, record, null))
    throw badInput('This student already has a report for that week.');
  if (record.status === 'SUBMITTED') record.submittedAt = new Date().toISOString();
  return save(ctx, identity, newId(), record);
}

function updateWeeklyReport(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const report = reportFor(ctx, identity, WEEKLY_REPORT_KIND, textOf(args.input.id));
  const change: Data =
    identity.role === 'admin' ? adminEdit(report.data, contentOf(args.input)) : { ...contentOf(args.input) };
  if (args.input.status != null) change.status = args.input.status;
  if (identity.role === 'admin' && 'status' in change && change.status !== statusOf(report.data))
    throw badInput(STATUS_KEPT);
  const record = { ...report.data, ...change };
  const problem =
    contentProblem(change) ??
    (identity.role === 'teacher'
      ? classTeacherChangeProblem(WEEKLY_REPORT_KIND, ctx.services.storage, identity, report.data, change, record)
      : null);
  if (problem) throw badInput(problem);
  if (change.status === 'SUBMITTED' && report.data.status !== 'SUBMITTED')
    record.submittedAt = new Date().toISOString();
  return save(ctx, identity, report.id, record);
}

function deleteWeeklyReport(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const report = reportFor(ctx, identity, WEEKLY_REPORT_KIND, args.id);
  if (!DELETABLE.includes(String(report.data.status ?? 'AUTO_GENERATED'))) throw badInput(DELETE_UNFINISHED);
  markDeleted(ctx.services.storage, report);
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [WEEKLY_REPORTS] });
  return { success: true, message: 'Report deleted' };
}

export interface GenerateInput {
  studentId?: string;
  classSectionId: string;
  teacherId?: string;
  termId: string;
  referenceDate: string;
  force?: boolean;
}

/**
 * Makes or remakes one student's report of the week. A new report is auto-generated; a remade one
 * gets the figures afresh but keeps what people wrote: the status, the comments, conduct and notes,
 * and each subject's own comment.
 */
function generateOne(ctx: Context, identity: Identity, section: StoredRecord, studentId: string, input: GenerateInput) {
  const { storage } = ctx.services;
  const week = weekOf(input.referenceDate);
  const key = { studentId, termId: input.termId, weekEnd: week.weekEnd };
  const existing = otherReportOfWeek(storage, identity.schoolId, key, null);
  if (existing && !input.force) return { report: existing, made: false };
  if (existing && identity.role === 'teacher' && existing.data.status === 'ACKNOWLEDGED')
    throw forbidden(ACKNOWLEDGED_LOCKED);
  const generated = generateWeek(storage, {
    schoolId: identity.schoolId,
    studentId,
    classSectionId: section.id,
    termId: input.termId,
    ...week,
  });
  const before = existing?.data ?? {};
  const notes = isObject(before.behavioralNotes) ? before.behavioralNotes : {};
  const manual = new Map<string | null, unknown>(
    (Array.isArray(before.academicProgress) ? (before.academicProgress as Data[]) : []).map((e) => [
      refId(e.subject) ?? refId(e.subjectId),
      e.manualComment,
    ]),
  );
  const data: Data = {
    ...before,
    studentId,
    classId: section.id,
    teacherId: refOf(before, 'teacher') ?? refOf(section.data, 'classTeacher') ?? input.teacherId ?? null,
    termId: input.termId,
    ...week,
    status: before.status ?? 'AUTO_GENERATED',
    isAutoGenerated: existing ? (before.isAutoGenerated ?? true) : true,
    isSent: before.isSent ?? false,
    generatedAt: new Date().toISOString(),
    academicProgress: generated.academicProgress.map((e) => ({
      ...e,
      manualComment: manual.get(refId(e.subject)) ?? '',
    })),
    behavioralNotes: {
      conduct: 'SATISFACTORY',
      behavioralPoints: 100,
      notes: '',
      ...notes,
      attendance: generated.attendance,
    },
    attendancePercentage: generated.attendancePercentage,
    overallPerformance: generated.overallPerformance,
    strengths: existing ? (before.strengths ?? []) : generated.strengths,
    areasForImprovement: existing ? (before.areasForImprovement ?? []) : generated.areasForImprovement,
  };
  const saved = saveDocument(ctx.services, {
    collection: WEEKLY_REPORTS,
    schoolId: identity.schoolId,
    id: existing?.id ?? newId(),
    data,
  });
  return { report: saved, made: true };
}

function generationScope(ctx: Context, identity: Identity, input: GenerateInput): StoredRecord {
  const section = sectionFor(ctx, identity, WEEKLY_REPORT_KIND, input.classSectionId);
  if (!ownRecord(ctx.services.storage, 'terms', identity.schoolId, input.termId)) throw notFound('Term not found.');
  if (!isDateText(input.referenceDate)) throw badInput('referenceDate must be a date (YYYY-MM-DD).');
  return section;
}

function autoGenerateStudentWeeklyReport(_: unknown, args: { input: GenerateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const section = generationScope(ctx, identity, args.input);
  const student = ownRecord(ctx.services.storage, 'students', identity.schoolId, textOf(args.input.studentId));
  if (!student || refOf(student.data, 'class') !== section.id) throw badInput('The student is not in this class.');
  return expandReport(ctx, generateOne(ctx, identity, section, student.id, args.input).report);
}

/** What a generation over many students did. */
export interface GenerationTally {
  generated: number;
  skipped: number;
  errors: Array<{ student: string; error: string }>;
}

/**
 * Generates the week's reports of one section's students into `tally`: a student with a report is
 * skipped unless `force` asks to remake it and it is unfinished (submitted and later reports are
 * people's work and are never touched); one student's failure is counted and the others go on.
 */
export function generateSectionWeek(
  ctx: Context,
  identity: Identity,
  section: StoredRecord,
  input: GenerateInput,
  tally: GenerationTally,
): void {
  const { storage } = ctx.services;
  const week = weekOf(input.referenceDate);
  for (const student of liveOf(storage, 'students', identity.schoolId, 'class', section.id)) {
    const key = { studentId: student.id, termId: input.termId, weekEnd: week.weekEnd };
    const existing = otherReportOfWeek(storage, identity.schoolId, key, null);
    const overwrite = input.force && existing && DELETABLE.includes(String(existing.data.status));
    if (existing && !overwrite) {
      tally.skipped += 1;
      continue;
    }
    try {
      generateOne(ctx, identity, section, student.id, { ...input, force: true });
      tally.generated += 1;
    } catch (error) {
      tally.errors.push({ student: student.id, error: error instanceof Error ? error.message : String(error) });
    }
  }
}

/** A generation's answer from its tally. */
export const generatorResult = ({ generated, skipped, errors }: GenerationTally) => ({
  success: errors.length === 0,
  generated,
  skipped,
  failed: errors.length,
  errors,
  message: `Generated ${generated}, skipped ${skipped}`,
});

function autoGenerateClassWeeklyReports(_: unknown, args: { input: GenerateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const section = generationScope(ctx, identity, args.input);
  const tally: GenerationTally = { generated: 0, skipped: 0, errors: [] };
  generateSectionWeek(ctx, identity, section, args.input, tally);
  return generatorResult(tally);
}

/** Records a parent's feedback on a report (the administrator, on the parents' behalf). */
function addParentFeedback(_: unknown, args: { id: string; feedback: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = reportFor(ctx, identity, WEEKLY_REPORT_KIND, args.id);
  if (args.feedback.length > LIMITS.comment) throw badInput(`Feedback may be at most ${LIMITS.comment} characters.`);
  const saved = save(ctx, identity, report.id, { ...report.data, parentComments: args.feedback });
  return { id: saved.id, parentComments: saved.parentComments, updatedAt: saved.updatedAt };
}

export const weeklyReportResolvers = {
  Query: { classWeeklyReports },
  Mutation: {
    createWeeklyReport,
    updateWeeklyReport,
    deleteWeeklyReport,
    autoGenerateStudentWeeklyReport,
    autoGenerateClassWeeklyReports,
    addParentFeedback,
  },
};
