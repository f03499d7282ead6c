import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import {
  adminOnly,
  isReferred,
  mentions,
  ownRecord,
  personRef,
  referring,
  refOf,
  schoolLevels,
} from '../../shared/records.js';

export const subjectTypeDefs = `
type SubjectAnswer {
  id: ID!, name: String, category: String, type: String, school: StructureRef, updatedAt: String,
  _deleted: Boolean, deletedAt: String
}
type SubjectAssignmentSubject { id: ID!, name: String }
type SubjectAssignmentAnswer {
  id: ID!, classes: [Int], teacher: StructurePerson, subject: SubjectAssignmentSubject, school: StructureRef
}
type SubjectRemoval { success: Boolean!, message: String }
input CreateSubjectInput { name: String!, category: String, type: String, "Ignored: the school is the caller's." school: ID }
input UpdateSubjectInput { id: ID!, name: String, category: String, type: String }
input CreateSubjectAssignmentInput {
  subject: ID!, teacher: ID!, "Ignored: the school is the caller's." school: ID, classes: [Int]
}
input UpdateSubjectAssignmentInput { id: ID!, classes: [Int]! }
extend type Query { subject(id: ID!): SubjectAnswer }
extend type Mutation {
  createSubject(input: CreateSubjectInput!): SubjectAnswer
  updateSubject(input: UpdateSubjectInput!): SubjectAnswer
  deleteSubject(id: ID!): SubjectRemoval
  createSubjectAssignment(input: CreateSubjectAssignmentInput!): SubjectAssignmentAnswer
  updateSubjectAssignment(input: UpdateSubjectAssignmentInput!): SubjectAssignmentAnswer
  deleteSubjectAssignment(id: ID!): SubjectRemoval
}
`;

export const SUBJECT_CATEGORIES = ['ALL', 'CORE', 'ELECTIVE', 'EXTRACURRICULAR'];
export const SUBJECT_TYPES = ['GENERAL', 'SCIENCE', 'ARTS', 'COMMERCIAL', 'TECHNICAL'];
export const MAX_SUBJECT_NAME = 100;

const SUBJECTS = 'subjects';
const ASSIGNMENTS = 'subject_assignments';

type Input = Record<string, unknown>;

/** Why a subject, as it would be stored, may not be; null when it may. */
export function subjectProblem(subject: Record<string, unknown>): string | null {
  const name = typeof subject.name === 'string' ? subject.name.trim() : '';
  if (!name) return 'A subject needs a name.';
  if (name.length > MAX_SUBJECT_NAME) return `A subject name has at most ${MAX_SUBJECT_NAME} characters.`;
  if (subject.category != null && !SUBJECT_CATEGORIES.includes(String(subject.category))) {
    return `A subject's category is one of ${SUBJECT_CATEGORIES.join(', ')}.`;
  }
  if (subject.type != null && !SUBJECT_TYPES.includes(String(subject.type))) {
    return `A subject's type is one of ${SUBJECT_TYPES.join(', ')}.`;
  }
  return null;
}

/** What still uses a subject, which keeps it from being removed; null when nothing does. */
export function subjectInUse(storage: Storage, schoolId: string, subjectId: string): string | null {
  const uses: string[] = [];
  if (isReferred(storage, 'grade_records', schoolId, 'subject', subjectId)) uses.push('grades');
  if (isReferred(storage, 'questions', schoolId, 'subject', subjectId)) uses.push('papers');
  if (
    mentions(storage, 'timetables', schoolId, subjectId) ||
    mentions(storage, 'timetable_constraints', schoolId, subjectId)
  ) {
    uses.push('timetables');
  }
  if (!uses.length) return null;
  const name = storage.getRecord(SUBJECTS, subjectId)?.data.name ?? 'This subject';
  return `${String(name)} is still used by ${uses.join(', ')}, so it can't be removed.`;
}

/** Why an assignment, as it would be stored, may not be; null when it may. `ownId` is its own id. */
export function assignmentProblem(
  storage: Storage,
  identity: Identity,
  assignment: Record<string, unknown>,
  ownId: string | null,
): string | null {
  const subjectId = refOf(assignment, 'subject');
  const teacherId = refOf(assignment, 'teacher');
  const live = (collection: string, id: string | null) => {
    const record = id ? storage.getRecord(collection, id) : null;
    return record && !record.deleted && record.schoolId === identity.schoolId ? record : null;
  };
  if (!live(SUBJECTS, subjectId)) return 'That subject does not exist in your school.';
  if (!live('teachers', teacherId)) return 'That teacher does not exist in your school.';
  const classes = assignment.classes ?? [];
  const levels = schoolLevels(storage, identity.schoolId);
  if (!Array.isArray(classes) || classes.some((c) => !Number.isInteger(c) || c < 0 || c >= levels.length)) {
    return `Classes are class levels of your school, numbered 0 to ${levels.length - 1}.`;
  }
  const twin = referring(storage, ASSIGNMENTS, identity.schoolId, 'subject', subjectId!).find(
    (other) => other.id !== ownId && refOf(other.data, 'teacher') === teacherId,
  );
  return twin ? 'This teacher is already assigned to this subject.' : null;
}

function subjectAnswer(record: StoredRecord) {
  return {
    ...record.data,
    id: record.id,
    school: record.schoolId ? { id: record.schoolId } : null,
    updatedAt: iso(record.updatedMs),
    _deleted: record.deleted,
    deletedAt: record.deleted ? (record.data.deletedAt ?? iso(record.updatedMs)) : null,
  };
}

function assignmentAnswer(storage: Storage, record: StoredRecord) {
  const subjectId = refOf(record.data, 'subject');
  const subject = subjectId ? storage.getRecord(SUBJECTS, subjectId) : null;
  return {
    id: record.id,
    classes: Array.isArray(record.data.classes) ? record.data.classes : [],
    teacher: personRef(storage, 'teachers', refOf(record.data, 'teacher')),
    subject: subjectId ? { id: subjectId, name: subject?.data.name ?? null } : null,
    school: record.schoolId ? { id: record.schoolId } : null,
  };
}

const sameSchool = (identity: Identity, school: unknown) => {
  if (school != null && school !== identity.schoolId)
    throw forbidden('A subject can only be saved in your own school.');
};

function subjectFields(input: Input, stored: Record<string, unknown> = {}) {
  const fields: Record<string, unknown> = { ...stored };
  if (input.name !== undefined) fields.name = typeof input.name === 'string' ? input.name.trim() : input.name;
  if (input.category != null) fields.category = input.category;
  if (input.type != null) fields.type = input.type;
  const problem = subjectProblem(fields);
  if (problem) throw badInput(problem);
  return fields;
}

function createSubject(ctx: Context, input: Input) {
  const identity = adminOnly(ctx);
  sameSchool(identity, input.school);
  const fields = subjectFields({ ...input, category: input.category ?? 'ALL', type: input.type ?? 'GENERAL' });
  const saved = saveDocument(ctx.services, {
    collection: SUBJECTS,
    schoolId: identity.schoolId,
    data: { ...fields, schoolId: identity.schoolId },
  });
  return subjectAnswer(saved);
}

function updateSubject(ctx: Context, input: Input) {
  const identity = adminOnly(ctx);
  const stored = ownRecord(ctx.services.storage, identity, SUBJECTS, input.id, 'Subject');
  const fields = subjectFields({ name: input.name, category: input.category, type: input.type }, stored.data);
  return subjectAnswer(
    saveDocument(ctx.services, { collection: SUBJECTS, schoolId: identity.schoolId, id: stored.id, data: fields }),
  );
}

/** Removes a subject that nothing uses, with its teacher assignments. */
export function removeSubject(storage: Storage, schoolId: string, subject: StoredRecord): void {
  for (const assignment of referring(storage, ASSIGNMENTS, schoolId, 'subject', subject.id))
    markDeleted(storage, assignment);
  markDeleted(storage, subject);
}

function deleteSubject(ctx: Context, id: string) {
  const identity = adminOnly(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const subject = ownRecord(storage, identity, SUBJECTS, id, 'Subject');
    const inUse = subjectInUse(storage, identity.schoolId, subject.id);
    if (inUse) throw badInput(inUse);
    removeSubject(storage, identity.schoolId, subject);
  });
  bus.publish({ schoolId: identity.schoolId, collections: [SUBJECTS, ASSIGNMENTS] });
  return { success: true, message: 'Subject removed' };
}

function subject(ctx: Context, id: string) {
  const identity = adminOnly(ctx);
  return subjectAnswer(ownRecord(ctx.services.storage, identity, SUBJECTS, id, 'Subject'));
}

function createSubjectAssignment(ctx: Context, input: Input) {
  const identity = adminOnly(ctx);
  sameSchool(identity, input.school);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const data = {
      schoolId: identity.schoolId,
      subjectId: input.subject,
      teacherId: input.teacher,
      classes: input.classes ?? [],
    };
    const problem = assignmentProblem(storage, identity, data, null);
    if (problem) throw badInput(problem);
    return assignmentAnswer(
      storage,
      saveDocument(ctx.services, { collection: ASSIGNMENTS, schoolId: identity.schoolId, data }),
    );
  });
}

function updateSubjectAssignment(ctx: Context, input: Input) {
  const identity = adminOnly(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const stored = ownRecord(storage, identity, ASSIGNMENTS, input.id, 'Subject assignment');
    const data = { ...stored.data, classes: input.classes };
    const problem = assignmentProblem(storage, identity, data, stored.id);
    if (problem) throw badInput(problem);
    return assignmentAnswer(
      storage,
      saveDocument(ctx.services, { collection: ASSIGNMENTS, schoolId: identity.schoolId, id: stored.id, data }),
    );
  });
}

function deleteSubjectAssignment(ctx: Context, id: string) {
  const identity = adminOnly(ctx);
  const { storage, bus } = ctx.services;
  markDeleted(storage, ownRecord(storage, identity, ASSIGNMENTS, id, 'Subject assignment'));
  bus.publish({ schoolId: identity.schoolId, collections: [ASSIGNMENTS] });
  return { success: true, message: 'Assignment removed' };
}

const NOBODY_ELSE: PushRule['fields'] = { teacher: { writable: [] }, 'non-teaching-staff': { writable: [] } };

const onlyAdmin = (change: RuleChange, what: string) =>
  change.identity.role === 'admin' ? null : `Only the administrator sets ${what}.`;

/**
 * The offline changes of the two stores, held to the operations' rules. A subject deletion that
 * passes takes the subject's assignments with it: `validate` runs last, inside the change's
 * transaction, so answering null here means the deletion is applied.
 */
export const SUBJECT_PUSH_RULES: Record<string, PushRule> = {
  subjects: {
    fields: NOBODY_ELSE,
    validate: (change) => {
      const refused = onlyAdmin(change, 'subjects');
      if (refused) return refused;
      if (change.operation !== 'delete') return subjectProblem(change.record);
      if (!change.stored) return null;
      const inUse = subjectInUse(change.storage, change.identity.schoolId, change.stored.id);
      if (inUse) return inUse;
      for (const assignment of referring(
        change.storage,
        ASSIGNMENTS,
        change.identity.schoolId,
        'subject',
        change.stored.id,
      )) {
        markDeleted(change.storage, assignment);
      }
      return null;
    },
  },
  subject_assignments: {
    fields: NOBODY_ELSE,
    validate: (change) =>
      onlyAdmin(change, 'subject assignments') ??
      (change.operation === 'delete'
        ? null
        : assignmentProblem(change.storage, change.identity, change.record, change.stored?.id ?? null)),
  },
};

export const subjectResolvers = {
  Query: { subject: (_: unknown, a: { id: string }, ctx: Context) => subject(ctx, a.id) },
  Mutation: {
    createSubject: (_: unknown, a: { input: Input }, ctx: Context) => createSubject(ctx, a.input),
    updateSubject: (_: unknown, a: { input: Input }, ctx: Context) => updateSubject(ctx, a.input),
    deleteSubject: (_: unknown, a: { id: string }, ctx: Context) => deleteSubject(ctx, a.id),
    createSubjectAssignment: (_: unknown, a: { input: Input }, ctx: Context) => createSubjectAssignment(ctx, a.input),
    updateSubjectAssignment: (_: unknown, a: { input: Input }, ctx: Context) => updateSubjectAssignment(ctx, a.input),
    deleteSubjectAssignment: (_: unknown, a: { id: string }, ctx: Context) => deleteSubjectAssignment(ctx, a.id),
  },
};
