import type { Identity, Context } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { currentTerm } from '../../shared/schoolDay.js';
import { liveOf, numberOf, ownRecord, refOf, textOf, type Data } from './reportRecords.js';

export const cassGradeTypeDefs = `
input ClassCassGradesQueryInput { school: ID!, class: Int!, subject: ID!, term: ID! }
"One CASS score to keep: SCORED with a percentage (0 to 100), or ABSENT or EXCUSED."
input CassGradeEntry {
  student: ID!, subject: ID!, term: ID!, cass: ID!, comment: String, status: String!, percentage: Float
}
input SaveCassGradesInput { entries: [CassGradeEntry!]! }
input CassAssignmentScopeInput { school: ID!, subject: ID!, classLevel: Int!, term: ID! }
input CassFromAssignmentsInput {
  school: ID!, subject: ID!, classLevel: Int!, term: ID!, missingAsZero: Boolean,
  assignments: [ID!], from: String, to: String
}
type CassGradeRef { id: ID }
type CassGradeComponent { id: ID, name: String, percentage: Float }
type CassGradeStudent { id: ID!, firstName: String, lastName: String, studentId: String }
type CassGrade {
  id: ID!, student: CassGradeRef, subject: CassGradeRef, term: CassGradeRef, cass: CassGradeComponent,
  percentage: Float, cassStatus: String, comment: String, fromAssessment: Boolean!,
  terminalReport: CassGradeRef, createdAt: String, updatedAt: String
}
type ClassCassGrades {
  students: [CassGradeStudent!]!, grades: [CassGrade!]!, isCurrentTerm: Boolean!, publishedStudentIds: [ID!]!
}
type CassAssignmentChoice { id: ID!, title: String, dueDate: String, className: String, gradedCount: Int! }
type CassFillProposal { student: ID!, percentage: Float!, graded: Int!, counted: Int! }
type CassFromAssignments { proposals: [CassFillProposal!]!, assignmentCount: Int!, skippedStudents: Int! }
extend type Query {
  classCassGrades(input: ClassCassGradesQueryInput!): ClassCassGrades
  cassAssignmentChoices(input: CassAssignmentScopeInput!): [CassAssignmentChoice!]!
  cassFromAssignments(input: CassFromAssignmentsInput!): CassFromAssignments
}
extend type Mutation {
  "Keeps the scores all together, or none of them with a message naming what stopped them."
  saveCassGrades(input: SaveCassGradesInput!): [CassGrade!]!
}
`;

const GRADES = 'grade_records';
const PUBLISHED = new Set(['REVIEWED', 'ACKNOWLEDGED']);
const STATUSES = new Set(['SCORED', 'ABSENT', 'EXCUSED']);

interface Scope {
  identity: Identity;
  subject: StoredRecord;
  term: StoredRecord;
  level: number;
}

/** The class level a student is in: their section's class's number; null when unknown. */
function levelOfStudent(storage: Storage, schoolId: string, student: StoredRecord): number | null {
  const section = ownRecord(storage, 'class_sections', schoolId, refOf(student.data, 'class'));
  const klass = section ? ownRecord(storage, 'classes', schoolId, refOf(section.data, 'class')) : null;
  return klass ? numberOf(klass.data.classNum) : null;
}

/** The class levels a teacher is given a subject in, from the school's subject assignments. */
function teachesAt(storage: Storage, identity: Identity, subjectId: string, level: number): boolean {
  return liveOf(storage, 'subject_assignments', identity.schoolId, 'teacher', identity.userId).some(
    (a) =>
      refOf(a.data, 'subject') === subjectId &&
      Array.isArray(a.data.classes) &&
      a.data.classes.some((c) => numberOf(c) === level),
  );
}

/**
 * Checks who asks for a class level's scores in a subject and term: the school's administrator,
 * or a teacher given that subject at that level. Throws FORBIDDEN or NOT_FOUND.
 */
function scopeOf(ctx: Context, input: { school: string; subject: string; term: string }, level: number): Scope {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  if (input.school !== identity.schoolId) throw forbidden('You may see only your own school’s scores.');
  const subject = ownRecord(storage, 'subjects', identity.schoolId, input.subject);
  const term = ownRecord(storage, 'terms', identity.schoolId, input.term);
  if (!subject || !term) throw notFound('That subject or term is not in your school.');
  if (identity.role === 'teacher' && !teachesAt(storage, identity, subject.id, level)) {
    throw forbidden('You may see and enter scores only for the subjects and classes you teach.');
  }
  return { identity, subject, term, level };
}

/** The students of a class level, by name. */
function studentsAt(storage: Storage, schoolId: string, level: number): StoredRecord[] {
  const levelOf = new Map<string, number | null>();
  return liveOf(storage, 'students', schoolId)
    .filter((s) => {
      const section = refOf(s.data, 'class') ?? '';
      if (!levelOf.has(section)) levelOf.set(section, levelOfStudent(storage, schoolId, s));
      return levelOf.get(section) === level;
    })
    .sort((a, b) =>
      `${textOf(a.data.firstName)} ${textOf(a.data.lastName)}`.localeCompare(
        `${textOf(b.data.firstName)} ${textOf(b.data.lastName)}`,
      ),
    );
}

/** Whether a grade came from the student's own test (a marked paper), not typed in. */
const fromAssessment = (grade: Data) => !!refOf(grade, 'question');

const isCurrent = (storage: Storage, schoolId: string, termId: string) => currentTerm(storage, schoolId)?.id === termId;

/** The CASS grades of a subject and term, keyed by student. */
function gradesOf(storage: Storage, schoolId: string, subjectId: string, termId: string): StoredRecord[] {
  return liveOf(storage, GRADES, schoolId, 'term', termId).filter(
    (g) => refOf(g.data, 'subject') === subjectId && !!refOf(g.data, 'cass'),
  );
}

function publishedIds(storage: Storage, schoolId: string, termId: string, studentIds: Set<string>): string[] {
  return liveOf(storage, 'terminal_reports', schoolId, 'term', termId)
    .filter((r) => PUBLISHED.has(textOf(r.data.status)))
    .map((r) => refOf(r.data, 'student') ?? '')
    .filter((id) => studentIds.has(id));
}

/** A grade as the entry sheet reads it. */
function gradeView(storage: Storage, schoolId: string, grade: StoredRecord) {
  const data = grade.data;
  const cassId = refOf(data, 'cass');
  const cass = ownRecord(storage, 'cass', schoolId, cassId);
  const report = refOf(data, 'terminalReport');
  return {
    id: grade.id,
    student: { id: refOf(data, 'student') },
    subject: { id: refOf(data, 'subject') },
    term: { id: refOf(data, 'term') },
    cass: { id: cassId, name: cass?.data.name ?? null, percentage: numberOf(cass?.data.percentage) },
    percentage: numberOf(data.percentage),
    cassStatus: data.cassStatus ?? null,
    comment: data.comment ?? null,
    fromAssessment: fromAssessment(data),
    terminalReport: report ? { id: report } : null,
    createdAt: data.createdAt ?? null,
    updatedAt: data.updatedAt ?? null,
  };
}

/** One class level's students and CASS grades in a subject and term, with what locks them. */
function classCassGrades(
  _: unknown,
  { input }: { input: { school: string; class: number; subject: string; term: string } },
  ctx: Context,
) {
  const { identity, subject, term, level } = scopeOf(ctx, input, input.class);
  const { storage } = ctx.services;
  const students = studentsAt(storage, identity.schoolId, level);
  const ids = new Set(students.map((s) => s.id));
  const grades = gradesOf(storage, identity.schoolId, subject.id, term.id).filter((g) =>
    ids.has(refOf(g.data, 'student') ?? ''),
  );
  return {
    students: students.map((s) => ({
      id: s.id,
      firstName: s.data.firstName ?? null,
      lastName: s.data.lastName ?? null,
      studentId: s.data.studentId ?? null,
    })),
    grades: grades.map((g) => gradeView(storage, identity.schoolId, g)),
    isCurrentTerm: isCurrent(storage, identity.schoolId, term.id),
    publishedStudentIds: publishedIds(storage, identity.schoolId, term.id, ids),
  };
}

interface Entry {
  student: string;
  subject: string;
  term: string;
  cass: string;
  comment?: string | null;
  status: string;
  percentage?: number | null;
}

const nameOf = (student: StoredRecord) => `${textOf(student.data.firstName)} ${textOf(student.data.lastName)}`.trim();

/**
 * Keeps CASS scores: every entry is checked first (the caller's right to the subject and class,
 * the component being the term's, the status and percentage), and one refused entry refuses them
 * all. Locked rows (another term, a published report) and scores from a student's own test are
 * refused with the students' names. Only the score, status and comment are taken from an entry;
 * the student, subject, term, component and school come from the checked scope.
 */
function saveCassGrades(_: unknown, { input }: { input: { entries: Entry[] } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const entries = input.entries ?? [];
  if (entries.length === 0) return [];
  const seen = new Set<string>();
  const locked = new Map<string, string>();
  const fromTest = new Map<string, string>();
  const checked = entries.map((entry) => {
    if (!STATUSES.has(entry.status))
      throw badInput(`A score's status is SCORED, ABSENT or EXCUSED, not "${entry.status}".`);
    const percentage = entry.status === 'SCORED' ? entry.percentage : null;
    if (entry.status === 'SCORED' && (typeof percentage !== 'number' || !(percentage >= 0 && percentage <= 100))) {
      throw badInput('A score is a percentage from 0 to 100.');
    }
    const student = ownRecord(storage, 'students', schoolId, entry.student);
    if (!student) throw notFound('A score names a student who is not in your school.');
    const level = levelOfStudent(storage, schoolId, student);
    if (level === null) throw badInput(`${nameOf(student)} is not in a class.`);
    const { subject, term } = scopeOf(ctx, { school: schoolId, subject: entry.subject, term: entry.term }, level);
    const cass = ownRecord(storage, 'cass', schoolId, entry.cass);
    const termCass = Array.isArray(term.data.cassIds) ? term.data.cassIds.map((id) => refId(id)) : [];
    if (!cass || (refOf(cass.data, 'term') !== term.id && !termCass.includes(cass.id))) {
      throw badInput('A score names a CASS component that is not one of the term’s.');
    }
    const key = `${student.id}|${subject.id}|${term.id}|${cass.id}`;
    if (seen.has(key)) throw badInput(`${nameOf(student)} has two scores for one component.`);
    seen.add(key);
    if (
      !isCurrent(storage, schoolId, term.id) ||
      publishedIds(storage, schoolId, term.id, new Set([student.id])).length
    ) {
      locked.set(student.id, nameOf(student));
    }
    const existing = gradesOf(storage, schoolId, subject.id, term.id).find(
      (g) => refOf(g.data, 'student') === student.id && refOf(g.data, 'cass') === cass.id,
    );
    if (existing && fromAssessment(existing.data)) fromTest.set(student.id, nameOf(student));
    return { entry, percentage, student, subject, term, cass, existing };
  });
  if (locked.size > 0) {
    throw forbidden(
      `These scores can't be changed (another term, or a published report): ${[...locked.values()].join(', ')}.`,
    );
  }
  if (fromTest.size > 0) {
    throw forbidden(
      `These scores come from the students' own tests; change them by reviewing the test: ${[...fromTest.values()].join(', ')}.`,
    );
  }
  const saved = checked.map(({ entry, percentage, student, subject, term, cass, existing }) => {
    const comment = typeof entry.comment === 'string' && entry.comment.trim() ? entry.comment : null;
    const data: Data = {
      ...(existing?.data ?? { type: 'CASS', reviewStatus: 'APPROVED' }),
      schoolId,
      studentId: student.id,
      subjectId: subject.id,
      termId: term.id,
      sessionId: refOf(term.data, 'session'),
      cassId: cass.id,
      percentage: percentage ?? 0,
      cassStatus: entry.status === 'SCORED' ? null : entry.status,
      comment,
    };
    // References may have been kept in another shape: one shape only from here on.
    for (const ref of ['student', 'subject', 'term', 'session', 'cass', 'school']) delete data[ref];
    return storage.saveDocument(GRADES, existing?.id ?? newId(), schoolId, data);
  });
  ctx.services.bus.publish({ schoolId, collections: [GRADES] });
  return saved.map((g) => gradeView(storage, schoolId, g));
}

interface AssignmentScope {
  school: string;
  subject: string;
  classLevel: number;
  term: string;
}

/** The scope's assignments: of the subject and term, set for a section of the class level. */
function assignmentsIn(ctx: Context, input: AssignmentScope) {
  const { identity, subject, term, level } = scopeOf(ctx, input, input.classLevel);
  const { storage } = ctx.services;
  const sections = new Map<string, string>();
  for (const klass of liveOf(storage, 'classes', identity.schoolId)) {
    if (numberOf(klass.data.classNum) !== level) continue;
    for (const section of liveOf(storage, 'class_sections', identity.schoolId, 'class', klass.id)) {
      sections.set(section.id, `${textOf(klass.data.name)} ${textOf(section.data.section)}`.trim());
    }
  }
  const assignments = liveOf(storage, 'assignments', identity.schoolId, 'term', term.id).filter(
    (a) => refOf(a.data, 'subject') === subject.id && sections.has(refOf(a.data, 'class') ?? ''),
  );
  return { identity, level, sections, assignments };
}

interface Mark {
  studentId: string;
  percentage: number;
  gradedAt: number | null;
}

/** The marks an assignment holds, each as a percentage; entries without a usable score are left out. */
function marksOf(assignment: StoredRecord): Mark[] {
  const entries = Array.isArray(assignment.data.gradeEntries) ? (assignment.data.gradeEntries as Data[]) : [];
  const total = numberOf(assignment.data.totalPoints) ?? 100;
  return entries.flatMap((e) => {
    const studentId = refId(e.studentId) ?? refOf(e, 'student');
    const given = numberOf(e.percentage);
    const score = numberOf(e.score);
    const max = numberOf(e.maxScore) ?? total;
    const percentage = given ?? (score !== null && max > 0 ? (score / max) * 100 : null);
    if (!studentId || percentage === null) return [];
    const at = typeof e.gradedAt === 'string' || typeof e.gradedAt === 'number' ? Date.parse(String(e.gradedAt)) : NaN;
    return [{ studentId, percentage: Math.min(100, Math.max(0, percentage)), gradedAt: Number.isNaN(at) ? null : at }];
  });
}

function cassAssignmentChoices(_: unknown, { input }: { input: AssignmentScope }, ctx: Context) {
  const { sections, assignments } = assignmentsIn(ctx, input);
  return (
    assignments
      .map((a) => ({
        id: a.id,
        title: a.data.title ?? null,
        dueDate: a.data.dueDate ?? null,
        className: sections.get(refOf(a.data, 'class') ?? '') ?? null,
        gradedCount: new Set(marksOf(a).map((m) => m.studentId)).size,
      }))
      // By due date; work without one last.
      .sort((a, b) => String(a.dueDate ?? '\uffff').localeCompare(String(b.dueDate ?? '\uffff')))
  );
}

const timeOf = (text: unknown): number | null => {
  const ms = typeof text === 'string' && text ? Date.parse(text) : NaN;
  return Number.isNaN(ms) ? null : ms;
};

/**
 * Each student's average assignment mark as a percentage, over the chosen assignments or the marks
 * given between two times. Only assignments with at least one mark count; with `missingAsZero` an
 * assignment of the student's own section that has no mark for them counts as 0.
 */
function cassFromAssignments(
  _: unknown,
  {
    input,
  }: {
    input: AssignmentScope & { missingAsZero?: boolean; assignments?: string[] | null; from?: string; to?: string };
  },
  ctx: Context,
) {
  const { identity, level, assignments } = assignmentsIn(ctx, input);
  const { storage } = ctx.services;
  let chosen: Array<{ assignment: StoredRecord; marks: Mark[] }>;
  if (input.assignments) {
    const wanted = new Set(input.assignments);
    chosen = assignments.filter((a) => wanted.has(a.id)).map((a) => ({ assignment: a, marks: marksOf(a) }));
  } else {
    const from = timeOf(input.from);
    const to = timeOf(input.to);
    if (from === null || to === null) throw badInput('Give the assignments, or a from and a to time.');
    if (from > to) throw badInput('The from time is after the to time.');
    chosen = assignments.map((a) => ({
      assignment: a,
      marks: marksOf(a).filter((m) => m.gradedAt !== null && m.gradedAt >= from && m.gradedAt <= to),
    }));
  }
  const used = chosen.filter((c) => c.marks.length > 0);
  const students = studentsAt(storage, identity.schoolId, level);
  const proposals = students.flatMap((student) => {
    const section = refOf(student.data, 'class');
    let sum = 0;
    let graded = 0;
    let counted = 0;
    for (const { assignment, marks } of used) {
      const mark = marks.find((m) => m.studentId === student.id);
      if (mark) {
        sum += mark.percentage;
        graded += 1;
        counted += 1;
      } else if (input.missingAsZero && refOf(assignment.data, 'class') === section) {
        counted += 1;
      }
    }
    if (graded === 0) return [];
    return [{ student: student.id, percentage: Math.round((sum / counted) * 100) / 100, graded, counted }];
  });
  return { proposals, assignmentCount: used.length, skippedStudents: students.length - proposals.length };
}

export const cassGradeResolvers = {
  Query: { classCassGrades, cassAssignmentChoices, cassFromAssignments },
  Mutation: { saveCassGrades },
};
