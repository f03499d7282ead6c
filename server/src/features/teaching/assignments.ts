/**
 * Assignments: work a teacher sets one class section in a subject and term, with its questions,
 * the students' submissions (which come from the student app) and the teacher's marks. A teacher
 * reaches only the assignments they set; the administrator every one of the school. The counts,
 * average, rate, overdue flag, total points and automatic scores are the server's, worked out again
 * on every change.
 */
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { COMPUTED_FIELDS, studentOf, timeOf, totalPointsOf, withFigures } from './assignmentFigures.js';
import { liveRecord, refOf } from './teachingRecords.js';

export const ASSIGNMENTS = 'assignments';

type Data = Record<string, unknown>;

const QUESTION_TYPES = ['MCQ', 'ESSAY', 'SHORT_ANSWER', 'TRUE_FALSE'];
const STATUSES = ['DRAFT', 'PUBLISHED', 'CLOSED', 'ARCHIVED'];
const TYPES = ['HOMEWORK', 'MCQ', 'ESSAY', 'ACTIVITY', 'FILEUPLOAD', 'PROJECT'];
/** The longest texts kept: a question, an option, an answer or explanation, a title, a comment. */
const LIMITS = { question: 3_000, option: 500, answer: 3_000, explanation: 1_000, title: 200, comment: 2_000 };

export const assignmentTypeDefs = `
type AssignmentClassLevel { id: ID, name: String, classNum: Int }
extend type Assignment_class { section: String, class: AssignmentClassLevel }
extend type Assignment_subject { name: String }
extend type Assignment_term { name: String }
extend type Assignment_teacher { firstName: String, lastName: String }
extend type Assignment_school { name: String }
type AssignmentGradeStudent { id: ID, firstName: String, lastName: String, studentId: String, image: String }
type AssignmentGradeLink { id: ID, percentage: Float }
type AssignmentGrader { id: ID, firstName: String, lastName: String }
type AssignmentGradeEntry {
  id: ID, score: Float, maxScore: Float, percentage: Float, feedback: String, gradedAt: String,
  student: AssignmentGradeStudent, gradeId: AssignmentGradeLink, gradedBy: AssignmentGrader
}
type AssignmentGradeEntriesItem {
  id: ID, score: Float, maxScore: Float, percentage: Float, feedback: String, gradedAt: String,
  student: AssignmentGradeStudent, gradeId: AssignmentGradeLink, gradedBy: AssignmentGrader
}
type SubmissionComment { id: ID, body: String, authorModel: String, createdAt: String }
type AssignmentSubmissionsItem {
  id: ID, submittedAt: String, isLate: Boolean, autoScore: Float, status: String, teacherComment: String,
  answers: JSON, files: [Assignment_resources], student: AssignmentGradeStudent, gradeId: AssignmentGradeLink,
  comments: [SubmissionComment!], createdAt: String, updatedAt: String
}
extend type Assignment {
  classId: ID
  submissionRate: Float
  gradeEntries: [AssignmentGradeEntriesItem!]
  submissions: [AssignmentSubmissionsItem!]
}
input AssignmentOptionInput { option: String, image: String }
input AssignmentQuestionInput {
  id: ID, question: String, questionType: String, difficulty: String, options: [AssignmentOptionInput],
  answer: String, explanation: String, points: Float, image: String, video: String, section: String, topic: String
}
input AssignmentResourceInput { name: String, url: String, mimeType: String, size: Float }
input UpdateAssignmentInput {
  id: ID!
  title: String
  description: String
  instructions: [String]
  dueDate: String
  opensAt: String
  totalPoints: Float
  allowLateSubmissions: Boolean
  allowResponses: Boolean
  questions: [AssignmentQuestionInput]
  resources: [AssignmentResourceInput]
}
input GradeEntryInput {
  studentId: ID!
  score: Float!
  maxScore: Float
  feedback: String
  "The term and subject of the grade record the entry makes; the assignment's own are used."
  termId: ID
  subjectId: ID
}
input CommentOnSubmissionInput { assignmentId: ID!, submissionId: ID!, body: String! }
"A new assignment: what the teacher's form sets, with the school and teacher, which must be the caller's."
input CreateAssignmentInput {
  title: String!
  assignmentType: String
  status: String
  subject: ID
  class: ID
  term: ID
  dueDate: String
  opensAt: String
  weekNumber: Int
  instructions: [String]
  description: String
  allowLateSubmissions: Boolean
  allowResponses: Boolean
  totalPoints: Float
  resources: [AssignmentResourceInput]
  questions: [AssignmentQuestionInput]
  school: ID!
  teacher: ID!
}
type DeleteAssignmentResult { success: Boolean!, message: String }
extend type Query {
  assignment(id: ID!): Assignment
}
extend type Mutation {
  createAssignment(input: CreateAssignmentInput!): Assignment!
  "Archives the assignment: it leaves the students' view and keeps its marks."
  deleteAssignment(id: ID!): DeleteAssignmentResult!
  updateAssignment(input: UpdateAssignmentInput!): Assignment!
  publishAssignment(id: ID!): Assignment!
  closeAssignment(id: ID!): Assignment!
  markAssignmentGraded(id: ID!): Assignment!
  upsertGradeEntry(assignmentId: ID!, entry: GradeEntryInput!): AssignmentGradeEntry!
  bulkUpsertGradeEntries(assignmentId: ID!, entries: [GradeEntryInput!]!): [AssignmentGradeEntry!]!
  commentOnSubmission(input: CommentOnSubmissionInput!): AssignmentSubmissionsItem!
  setSubmissionTeacherComment(assignmentId: ID!, submissionId: ID!, comment: String!): AssignmentSubmissionsItem!
}
`;

const listOf = (value: unknown): Data[] =>
  Array.isArray(value) ? (value.filter((v) => v && typeof v === 'object') as Data[]) : [];

/** An assignment the caller may see and change: the administrator's school's, a teacher's own. */
function reachable(storage: Storage, identity: Identity, id: string): StoredRecord {
  const record = liveRecord(storage, ASSIGNMENTS, identity.schoolId, id);
  if (!record) throw notFound('Assignment not found.');
  if (identity.role === 'teacher' && refOf(record.data, 'teacher') !== identity.userId) {
    throw forbidden('This assignment belongs to another teacher.');
  }
  return record;
}

type SavingServices = Pick<Services, 'storage' | 'bus' | 'emitToSchool'>;

/** Saves the assignment's data with its figures worked out again as of `now`. */
function store(services: SavingServices, record: StoredRecord, data: Data, now: number): StoredRecord {
  const schoolId = record.schoolId ?? '';
  return saveDocument(services, {
    collection: ASSIGNMENTS,
    schoolId,
    id: record.id,
    data: withFigures(services.storage, schoolId, data, now),
  });
}

const person = (record: StoredRecord | null, id: string | null) =>
  id
    ? {
        id,
        firstName: record?.data.firstName ?? null,
        lastName: record?.data.lastName ?? null,
        studentId: record?.data.studentId ?? null,
        image: record?.data.image ?? null,
      }
    : null;

/** Who graded: a teacher by name, the school account by the school's name. */
function grader(storage: Storage, schoolId: string, id: unknown) {
  if (typeof id !== 'string') return null;
  if (id === schoolId) return { id, firstName: storage.getRecord('schools', id)?.data.name ?? 'School', lastName: '' };
  const teacher = liveRecord(storage, 'teachers', schoolId, id);
  return { id, firstName: teacher?.data.firstName ?? null, lastName: teacher?.data.lastName ?? null };
}

/** A stored grade entry as the operations answer it. */
function entryAnswer(storage: Storage, schoolId: string, entry: Data) {
  const studentId = studentOf(entry);
  return {
    ...entry,
    id: entry.id ?? null,
    student: person(liveRecord(storage, 'students', schoolId, studentId), studentId),
    gradeId: typeof entry.gradeId === 'string' ? { id: entry.gradeId, percentage: entry.percentage ?? null } : null,
    gradedBy: grader(storage, schoolId, entry.gradedById),
  };
}

/** A stored submission as the operations answer it. */
function submissionAnswer(storage: Storage, schoolId: string, submission: Data) {
  const studentId = studentOf(submission);
  const grade = typeof submission.gradeId === 'string' ? storage.getRecord('grade_records', submission.gradeId) : null;
  return {
    ...submission,
    answers: submission.answers ?? {},
    files: listOf(submission.files),
    comments: listOf(submission.comments),
    student: person(liveRecord(storage, 'students', schoolId, studentId), studentId),
    gradeId:
      typeof submission.gradeId === 'string'
        ? { id: submission.gradeId, percentage: grade?.data.percentage ?? null }
        : null,
  };
}

/** The whole assignment as `assignment` and the changes answer it, references spelled out. */
export function assignmentAnswer(services: Services, record: StoredRecord): Data {
  const { storage } = services;
  const schoolId = record.schoolId ?? '';
  const d = withFigures(storage, schoolId, record.data, schoolNow(services));
  const named = (collection: string, id: string | null) =>
    id ? { id, name: liveRecord(storage, collection, schoolId, id)?.data.name ?? null } : null;
  const sectionId = refOf(d, 'class');
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const klassId = section ? refOf(section.data, 'class') : null;
  const klass = liveRecord(storage, 'classes', schoolId, klassId);
  const teacherId = refOf(d, 'teacher');
  const teacher = liveRecord(storage, 'teachers', schoolId, teacherId);
  return {
    ...d,
    id: record.id,
    createdAt: d.createdAt ?? iso(record.updatedMs),
    updatedAt: iso(record.updatedMs),
    classId: sectionId,
    class: sectionId
      ? {
          id: sectionId,
          section: section?.data.section ?? null,
          class: klassId
            ? { id: klassId, name: klass?.data.name ?? null, classNum: klass?.data.classNum ?? null }
            : null,
        }
      : null,
    subject: named('subjects', refOf(d, 'subject')),
    term: named('terms', refOf(d, 'term')),
    school: { id: schoolId, name: storage.getRecord('schools', schoolId)?.data.name ?? null },
    teacher: teacherId
      ? { id: teacherId, firstName: teacher?.data.firstName ?? null, lastName: teacher?.data.lastName ?? null }
      : null,
    gradeEntries: listOf(d.gradeEntries).map((e) => entryAnswer(storage, schoolId, e)),
    submissions: listOf(d.submissions).map((s) => submissionAnswer(storage, schoolId, s)),
  };
}

/** A text input within its limit, null when absent; throws BAD_USER_INPUT otherwise. */
function textOf(value: unknown, limit: number, what: string): string | null {
  if (value === null || value === undefined) return null;
  if (typeof value !== 'string') throw badInput(`${what} must be text.`);
  if (value.length > limit) throw badInput(`${what} may hold at most ${limit} characters.`);
  return value;
}

/** A date-time as the store keeps it (ISO text); millisecond digits are read too; throws when it does not read. */
export function isoOf(value: unknown, what: string): string | null {
  if (value === null || value === undefined || value === '') return null;
  const ms = timeOf(value);
  if (ms === null) throw badInput(`${what} is not a date and time.`);
  return new Date(ms).toISOString();
}

/** The questions as kept: known types, texts within their limits, points a number of at least 1. */
export function questionsOf(value: unknown): Data[] {
  if (!Array.isArray(value)) throw badInput('The questions must be a list.');
  return value.map((raw, i) => {
    const q = (raw && typeof raw === 'object' ? raw : {}) as Data;
    const n = i + 1;
    const questionType = String(q.questionType ?? 'MCQ');
    if (!QUESTION_TYPES.includes(questionType)) throw badInput(`Question ${n} has an unknown type.`);
    const points = Number(q.points ?? 1);
    if (!Number.isFinite(points) || points < 1) throw badInput(`Question ${n} must be worth at least 1 point.`);
    const options = listOf(q.options).map((o) => ({
      option: textOf(o.option, LIMITS.option, `An option of question ${n}`) ?? '',
      image: typeof o.image === 'string' ? o.image : '',
    }));
    const optional = (name: string) => (typeof q[name] === 'string' && q[name] ? { [name]: q[name] } : {});
    return {
      id: typeof q.id === 'string' && q.id ? q.id : `AQ${newId()}`,
      question: textOf(q.question, LIMITS.question, `Question ${n}`) ?? '',
      questionType,
      difficulty: ['EASY', 'MEDIUM', 'HARD'].includes(String(q.difficulty)) ? q.difficulty : 'EASY',
      options,
      answer: textOf(q.answer, LIMITS.answer, `The answer of question ${n}`) ?? '',
      explanation: textOf(q.explanation, LIMITS.explanation, `The explanation of question ${n}`) ?? '',
      points,
      ...optional('image'),
      ...optional('video'),
      ...optional('section'),
      ...optional('topic'),
    };
  });
}

/** The attached links as kept: a name and an address of at most 2,000 characters each. */
function resourcesOf(value: unknown): Data[] {
  if (!Array.isArray(value)) throw badInput('The resources must be a list.');
  return listOf(value).map((r) => ({
    name: textOf(r.name, 500, 'A resource name') ?? '',
    url: textOf(r.url, 2_000, 'A resource link') ?? '',
    mimeType: typeof r.mimeType === 'string' ? r.mimeType : null,
    size: Number.isFinite(Number(r.size)) ? Number(r.size) : null,
  }));
}

interface UpdateInput {
  id: string;
  title?: string | null;
  description?: string | null;
  instructions?: Array<string | null> | null;
  dueDate?: string | null;
  opensAt?: string | null;
  totalPoints?: number | null;
  allowLateSubmissions?: boolean | null;
  allowResponses?: boolean | null;
  questions?: unknown[] | null;
  resources?: unknown[] | null;
}

/** The fields of an update the input carries, checked; absent fields stay as stored. */
function editedFields(input: UpdateInput): Data {
  const out: Data = {};
  if (input.title !== undefined && input.title !== null) {
    const title = textOf(input.title, LIMITS.title, 'The title')!.trim();
    if (!title) throw badInput('The title may not be empty.');
    out.title = title;
  }
  if (input.description !== undefined) out.description = textOf(input.description, 5_000, 'The description');
  if (input.instructions != null) out.instructions = input.instructions.filter((s) => typeof s === 'string');
  if (input.dueDate != null) out.dueDate = isoOf(input.dueDate, 'The due date');
  if (input.opensAt !== undefined) out.opensAt = isoOf(input.opensAt, 'The opening time');
  if (input.totalPoints != null) {
    if (!Number.isFinite(input.totalPoints) || input.totalPoints < 0)
      throw badInput('Total points may not be below 0.');
    out.totalPoints = input.totalPoints;
  }
  if (input.allowLateSubmissions != null) out.allowLateSubmissions = input.allowLateSubmissions;
  if (input.allowResponses != null) out.allowResponses = input.allowResponses;
  if (input.questions != null) out.questions = questionsOf(input.questions);
  if (input.resources != null) out.resources = resourcesOf(input.resources);
  return out;
}

function assignment(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  return assignmentAnswer(ctx.services, reachable(ctx.services.storage, identity, id));
}

function updateAssignment(_: unknown, { input }: { input: UpdateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const record = reachable(ctx.services.storage, identity, input.id);
  const saved = store(ctx.services, record, { ...record.data, ...editedFields(input) }, schoolNow(ctx.services));
  return assignmentAnswer(ctx.services, saved);
}

/** A status change allowed only from the listed statuses. */
function moveStatus(ctx: Context, id: string, from: string[], patch: Data, refusal: string) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const record = reachable(ctx.services.storage, identity, id);
  if (!from.includes(String(record.data.status ?? 'DRAFT'))) throw badInput(refusal);
  return assignmentAnswer(
    ctx.services,
    store(ctx.services, record, { ...record.data, ...patch }, schoolNow(ctx.services)),
  );
}

interface CreateInput {
  title: string;
  assignmentType?: string | null;
  status?: string | null;
  subject?: string | null;
  class?: string | null;
  term?: string | null;
  dueDate?: string | null;
  opensAt?: string | null;
  weekNumber?: number | null;
  instructions?: Array<string | null> | null;
  description?: string | null;
  allowLateSubmissions?: boolean | null;
  allowResponses?: boolean | null;
  totalPoints?: number | null;
  resources?: unknown[] | null;
  questions?: unknown[] | null;
  school: string;
  teacher: string;
}

/** A reference the input names, which must be a live record of the caller's school; null when not named. */
function schoolRef(
  storage: Storage,
  schoolId: string,
  collection: string,
  id: string | null | undefined,
  what: string,
) {
  if (!id) return null;
  if (!liveRecord(storage, collection, schoolId, id)) throw badInput(`No ${what} of your school has that id.`);
  return id;
}

/**
 * A new assignment, as a draft or published: the school is the caller's, a teacher sets their own
 * work only and the administrator sets it for one of the school's teachers; the section, subject
 * and term must be the school's. Throws FORBIDDEN for another school or teacher, BAD_USER_INPUT
 * for a field that does not read.
 */
function createAssignment(_: unknown, { input }: { input: CreateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  if (input.school !== identity.schoolId) throw forbidden('You may create assignments only for your own school.');
  if (identity.role === 'teacher' && input.teacher !== identity.userId) {
    throw forbidden('You may create assignments only as yourself.');
  }
  if (identity.role === 'admin' && !liveRecord(storage, 'teachers', identity.schoolId, input.teacher)) {
    throw badInput('No teacher of your school has that id.');
  }
  const status = input.status ?? 'DRAFT';
  if (!['DRAFT', 'PUBLISHED'].includes(status)) throw badInput('A new assignment is a draft or published.');
  const assignmentType = input.assignmentType ?? 'HOMEWORK';
  if (!TYPES.includes(assignmentType)) throw badInput('Unknown assignment type.');
  const week = input.weekNumber ?? null;
  if (week !== null && (!Number.isInteger(week) || week < 1 || week > 20)) {
    throw badInput('The week is a number from 1 to 20.');
  }
  const title = (textOf(input.title, LIMITS.title, 'The title') ?? '').trim();
  if (!title) throw badInput('The title may not be empty.');
  const fields = editedFields({
    id: '',
    description: input.description ?? null,
    instructions: input.instructions ?? [],
    dueDate: input.dueDate ?? null,
    opensAt: input.opensAt ?? null,
    totalPoints: input.totalPoints ?? null,
    allowLateSubmissions: input.allowLateSubmissions ?? false,
    allowResponses: input.allowResponses ?? true,
    questions: input.questions ?? [],
    resources: input.resources ?? [],
  });
  const now = schoolNow(ctx.services);
  const data: Data = {
    schoolId: identity.schoolId,
    teacherId: input.teacher,
    classId: schoolRef(storage, identity.schoolId, 'class_sections', input.class, 'class section'),
    subjectId: schoolRef(storage, identity.schoolId, 'subjects', input.subject, 'subject'),
    termId: schoolRef(storage, identity.schoolId, 'terms', input.term, 'term'),
    title,
    assignmentType,
    status,
    weekNumber: week,
    totalPoints: 100,
    isGraded: false,
    ...fields,
    instructions: (fields.instructions as string[]).map((line) => line.trim()).filter(Boolean),
    submissions: [],
    gradeEntries: [],
    createdAt: new Date(now).toISOString(),
  };
  const saved = saveDocument(ctx.services, {
    collection: ASSIGNMENTS,
    schoolId: identity.schoolId,
    data: withFigures(storage, identity.schoolId, data, now),
  });
  return assignmentAnswer(ctx.services, saved);
}

/**
 * A teacher's delete: the assignment is archived (no more submissions, gone from the students'
 * view) and keeps its submissions and marks. Only its owner or the administrator.
 */
function deleteAssignment(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const record = reachable(ctx.services.storage, identity, id);
  store(ctx.services, record, { ...record.data, status: 'ARCHIVED', allowResponses: false }, schoolNow(ctx.services));
  return { success: true, message: 'Assignment archived.' };
}

const publishAssignment = (_: unknown, { id }: { id: string }, ctx: Context) =>
  moveStatus(
    ctx,
    id,
    ['DRAFT', 'CLOSED', 'PUBLISHED'],
    { status: 'PUBLISHED', allowResponses: true },
    'Only a draft or a closed assignment can be published.',
  );

const closeAssignment = (_: unknown, { id }: { id: string }, ctx: Context) =>
  moveStatus(
    ctx,
    id,
    ['PUBLISHED', 'CLOSED'],
    { status: 'CLOSED', allowResponses: false },
    'Only a published assignment can be closed.',
  );

function markAssignmentGraded(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const record = reachable(ctx.services.storage, identity, id);
  if (listOf(record.data.gradeEntries).length === 0) {
    throw badInput('Grade at least one student before marking the assignment graded.');
  }
  return assignmentAnswer(
    ctx.services,
    store(ctx.services, record, { ...record.data, isGraded: true }, schoolNow(ctx.services)),
  );
}

interface EntryInput {
  studentId: string;
  score: number;
  maxScore?: number | null;
  feedback?: string | null;
}

/**
 * Writes grade entries, one per student, replacing a student's earlier entry in place: the
 * percentage is worked out, the grader is the caller, each entry links a grade record of the
 * assignment's subject and term, and the student's submission becomes graded. All or nothing.
 */
function writeEntries(ctx: Context, assignmentId: string, inputs: EntryInput[]): Data[] {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { services } = ctx;
  const { storage } = services;
  return storage.transaction(() => {
    const record = reachable(storage, identity, assignmentId);
    const total = totalPointsOf(record.data);
    const entries = listOf(record.data.gradeEntries).map((e) => ({ ...e }));
    const submissions = listOf(record.data.submissions).map((s) => ({ ...s }));
    const now = iso(storage.stamp());
    const written: Data[] = [];
    for (const input of inputs) {
      const student = liveRecord(storage, 'students', identity.schoolId, input.studentId);
      if (!student) throw badInput('No student of your school has that id.');
      const maxScore = input.maxScore ?? total;
      if (!Number.isFinite(maxScore) || maxScore <= 0) throw badInput('The maximum score must be above 0.');
      if (!Number.isFinite(input.score) || input.score < 0 || input.score > maxScore) {
        throw badInput(`The score must be between 0 and ${maxScore}.`);
      }
      const percentage = (input.score / maxScore) * 100;
      const at = entries.findIndex((e) => studentOf(e) === student.id);
      const earlier = at >= 0 ? entries[at] : null;
      const grade = saveDocument(services, {
        collection: 'grade_records',
        schoolId: identity.schoolId,
        id: typeof earlier?.gradeId === 'string' ? earlier.gradeId : undefined,
        data: {
          schoolId: identity.schoolId,
          type: 'ASSIGNMENT',
          studentId: student.id,
          subjectId: refOf(record.data, 'subject'),
          termId: refOf(record.data, 'term'),
          assignmentId: record.id,
          percentage,
          totalPoints: maxScore,
          reviewStatus: 'APPROVED',
        },
      });
      const feedback = typeof input.feedback === 'string' && input.feedback.trim() ? input.feedback.trim() : null;
      const entry = {
        id: typeof earlier?.id === 'string' ? earlier.id : newId(),
        studentId: student.id,
        score: input.score,
        maxScore,
        percentage,
        feedback: textOf(feedback, LIMITS.comment, 'The feedback'),
        gradedAt: now,
        gradedById: identity.userId,
        gradeId: grade.id,
      };
      if (at >= 0) entries[at] = entry;
      else entries.push(entry);
      for (const s of submissions) {
        if (studentOf(s) !== student.id) continue;
        s.gradeId = grade.id;
        if (String(s.status ?? '').toLowerCase() !== 'graded') s.status = 'graded';
        s.updatedAt = now;
      }
      written.push(entry);
    }
    store(services, record, { ...record.data, gradeEntries: entries, submissions }, schoolNow(services));
    return written.map((e) => entryAnswer(storage, identity.schoolId, e));
  });
}

const upsertGradeEntry = (_: unknown, args: { assignmentId: string; entry: EntryInput }, ctx: Context) =>
  writeEntries(ctx, args.assignmentId, [args.entry])[0];

const bulkUpsertGradeEntries = (_: unknown, args: { assignmentId: string; entries: EntryInput[] }, ctx: Context) =>
  writeEntries(ctx, args.assignmentId, args.entries);

/** Changes one submission of an assignment the caller reaches and answers it. */
function changeSubmission(ctx: Context, assignmentId: string, submissionId: string, change: (s: Data) => Data) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const record = reachable(storage, identity, assignmentId);
  const submissions = listOf(record.data.submissions);
  const at = submissions.findIndex((s) => s.id === submissionId);
  if (at < 0) throw notFound('Submission not found.');
  const changed = { ...change(submissions[at]), updatedAt: iso(storage.stamp()) };
  const next = submissions.map((s, i) => (i === at ? changed : s));
  store(ctx.services, record, { ...record.data, submissions: next }, schoolNow(ctx.services));
  return submissionAnswer(storage, identity.schoolId, changed);
}

function commentOnSubmission(
  _: unknown,
  { input }: { input: { assignmentId: string; submissionId: string; body: string } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const body = textOf(input.body, LIMITS.comment, 'A comment')?.trim();
  if (!body) throw badInput('A comment may not be empty.');
  return changeSubmission(ctx, input.assignmentId, input.submissionId, (s) => ({
    ...s,
    comments: [
      ...listOf(s.comments),
      {
        id: newId(),
        body,
        authorModel: identity.role === 'admin' ? 'School' : 'Teacher',
        authorId: identity.userId,
        createdAt: iso(ctx.services.storage.stamp()),
      },
    ],
  }));
}

function setSubmissionTeacherComment(
  _: unknown,
  args: { assignmentId: string; submissionId: string; comment: string },
  ctx: Context,
) {
  const comment = textOf(args.comment, LIMITS.comment, 'The comment') ?? '';
  return changeSubmission(ctx, args.assignmentId, args.submissionId, (s) => ({ ...s, teacherComment: comment }));
}

/** The fields of an assignment a teacher's push may set; the rest are the server's. */
const TEACHER_FIELDS = [
  'title',
  'description',
  'instructions',
  'questions',
  'resources',
  'dueDate',
  'opensAt',
  'totalPoints',
  'allowLateSubmissions',
  'allowResponses',
  'assignmentType',
  'status',
  'weekNumber',
  // Marks given offline; each is checked and kept as the grading operations keep theirs.
  'gradeEntries',
  'class',
  'classId',
  'subject',
  'subjectId',
  'term',
  'termId',
];

const SERVER_FIELDS = ['submissions', 'gradeEntries', ...COMPUTED_FIELDS];

/**
 * The marks a teacher's push carries, laid over the stored ones by student: each student must be
 * the school's and each score within its maximum; the grader is the caller. Marks that equal the
 * stored ones are left as they are. Answers why the push is refused, or null.
 */
function pushedEntries(change: RuleChange): string | null {
  const { identity, storage, record } = change;
  const entries = listOf(change.stored?.data.gradeEntries).map((e) => ({ ...e }));
  const total = totalPointsOf(record);
  const now = iso(storage.stamp());
  for (const pushed of listOf(change.data.gradeEntries)) {
    const student = liveRecord(storage, 'students', identity.schoolId, studentOf(pushed));
    if (!student) return 'No student of your school has that id.';
    const score = Number(pushed.score);
    const maxScore = pushed.maxScore == null ? total : Number(pushed.maxScore);
    if (!Number.isFinite(maxScore) || maxScore <= 0) return 'The maximum score must be above 0.';
    if (!Number.isFinite(score) || score < 0 || score > maxScore) return `The score must be between 0 and ${maxScore}.`;
    const feedback = typeof pushed.feedback === 'string' && pushed.feedback.trim() ? pushed.feedback.trim() : null;
    const at = entries.findIndex((e) => studentOf(e) === student.id);
    const earlier = at >= 0 ? entries[at] : null;
    if (earlier && earlier.score === score && earlier.maxScore === maxScore && (earlier.feedback ?? null) === feedback)
      continue;
    const entry = {
      id: typeof earlier?.id === 'string' ? earlier.id : newId(),
      studentId: student.id,
      score,
      maxScore,
      percentage: (score / maxScore) * 100,
      feedback,
      gradedAt: typeof pushed.gradedAt === 'string' && timeOf(pushed.gradedAt) !== null ? pushed.gradedAt : now,
      gradedById: identity.userId,
      gradeId: earlier?.gradeId ?? null,
    };
    if (at >= 0) entries[at] = entry;
    else entries.push(entry);
  }
  record.gradeEntries = entries;
  return null;
}

/** A reference the push sent, else the stored one. */
const pushedRef = (change: RuleChange, name: string): string | null =>
  refId(change.data[`${name}Id`]) ?? refId(change.data[name]) ?? refOf(change.stored?.data ?? {}, name);

/**
 * A push of an assignment: its section, subject and term must be the school's, its type and
 * status known, its texts within their limits; the references are kept in one form, a teacher's
 * assignment is the caller's own, and the figures are worked out again.
 */
function validateAssignmentPush(change: RuleChange): string | null {
  const { identity, storage, record, operation } = change;
  if (operation === 'delete') return null;
  const refs = { class: 'class_sections', subject: 'subjects', term: 'terms' } as const;
  const ids: Data = {};
  for (const [name, collection] of Object.entries(refs)) {
    const id = pushedRef(change, name);
    if (id && !liveRecord(storage, collection, identity.schoolId, id)) return `No ${name} of your school has that id.`;
    ids[`${name}Id`] = id;
  }
  if (record.status != null && !STATUSES.includes(String(record.status))) return 'Unknown assignment status.';
  if (record.assignmentType != null && !TYPES.includes(String(record.assignmentType)))
    return 'Unknown assignment type.';
  try {
    if (record.questions != null) record.questions = questionsOf(record.questions);
    if (record.resources != null) record.resources = resourcesOf(record.resources);
    record.dueDate = isoOf(record.dueDate, 'The due date');
    record.opensAt = isoOf(record.opensAt, 'The opening time');
    textOf(record.title, LIMITS.title, 'The title');
  } catch (error) {
    return (error as Error).message;
  }
  if (identity.role === 'teacher' && change.data.gradeEntries != null) {
    const refused = pushedEntries(change);
    if (refused) return refused;
  }
  const teacherId = identity.role === 'teacher' ? identity.userId : pushedRef(change, 'teacher');
  for (const name of ['class', 'subject', 'term', 'teacher', 'school']) delete record[name];
  Object.assign(record, ids, { teacherId, schoolId: identity.schoolId });
  Object.assign(record, withFigures(storage, identity.schoolId, record, Date.now()));
  return null;
}

export const ASSIGNMENT_PUSH_RULE: PushRule = {
  owner: 'teacher',
  // The administrator sets an assignment's teacher; it must be one of the school's teachers.
  refs: { teacher: 'teachers' },
  fields: { teacher: { writable: TEACHER_FIELDS }, admin: { serverOnly: SERVER_FIELDS } },
  validate: validateAssignmentPush,
  pullScope: (identity) =>
    identity.role === 'teacher'
      ? { where: [{ paths: ['$.teacherId', '$.teacher', '$.teacher.id'], value: identity.userId }] }
      : null,
};

export const assignmentResolvers = {
  Query: { assignment },
  Mutation: {
    createAssignment,
    deleteAssignment,
    updateAssignment,
    publishAssignment,
    closeAssignment,
    markAssignmentGraded,
    upsertGradeEntry,
    bulkUpsertGradeEntries,
    commentOnSubmission,
    setSubmissionTeacherComment,
  },
};

export interface SubmissionInput {
  assignmentId?: unknown;
  studentId?: unknown;
  answers?: unknown;
  files?: unknown;
  submittedAt?: unknown;
}

/**
 * A student's submission as the student app hands it in (test mode): the student's earlier one
 * is replaced; it is late when handed in after the due date. Answers the submission, or an error.
 */
export function recordSubmission(
  services: SavingServices,
  input: SubmissionInput,
  now: number,
): { submission: Data } | { error: string } {
  const { storage } = services;
  const record = typeof input.assignmentId === 'string' ? storage.getRecord(ASSIGNMENTS, input.assignmentId) : null;
  // An archived assignment is out of the students' view, so nothing can be handed in to it.
  if (!record || record.deleted || record.data.status === 'ARCHIVED') return { error: 'No assignment has that id.' };
  const schoolId = record.schoolId ?? '';
  const student =
    typeof input.studentId === 'string' ? liveRecord(storage, 'students', schoolId, input.studentId) : null;
  if (!student) return { error: 'No student of the assignment’s school has that id.' };
  const at = timeOf(input.submittedAt) ?? now;
  const due = timeOf(record.data.dueDate);
  const stamp = new Date(at).toISOString();
  const submission: Data = {
    id: newId(),
    studentId: student.id,
    submittedAt: stamp,
    isLate: due !== null && at > due,
    status: 'submitted',
    teacherComment: '',
    answers: input.answers && typeof input.answers === 'object' ? input.answers : {},
    files: resourcesOf(Array.isArray(input.files) ? input.files : []),
    comments: [],
    createdAt: stamp,
    updatedAt: stamp,
  };
  const others = listOf(record.data.submissions).filter((s) => studentOf(s) !== student.id);
  const saved = store(services, record, { ...record.data, submissions: [...others, submission] }, now);
  return { submission: listOf(saved.data.submissions).find((s) => s.id === submission.id)! };
}
