/**
 * Assignments: work a teacher sets one class section in a subject and term, with its questions,
 * the students' submissions (which come from the student app) and the teacher's marks. A teacher
 * reaches only the assignments they set; the administrator every one of the school. The counts,
 * average, rate, overdue flag, total points and automatic scores are the server's, worked out again
 * on every change.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { withFigures } from './assignmentFigures.js';
import { bulkUpsertGradeEntries, markAssignmentGraded, upsertGradeEntry } from './assignmentGrading.js';
import { editedFields, LIMITS, textOf, TYPES, type UpdateInput } from './assignmentInput.js';
import { ASSIGNMENTS, assignmentAnswer, reachable, store, type Data } from './assignmentRecords.js';
import { commentOnSubmission, setSubmissionTeacherComment } from './assignmentSubmissions.js';
import { liveRecord } from './teachingRecords.js';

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
