import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { callerName } from '../exams/index.js';
import { liveOf, numberOf, ownRecord, refOf, termComponents, textOf, type Data } from './reportRecords.js';

export const resultsQualityTypeDefs = `
type ResultsSubject { subjectId: ID!, name: String, average: Float, students: Int! }
type ResultsQuality {
  classSectionId: ID!
  termId: ID!
  students: Int!
  subjects: [ResultsSubject!]!
  blocking: Int!
  warnings: Int!
  advice: Int!
  findings: [AssessmentFinding!]!
  note: String
  overrideNote: String
}
type AssessmentQualityAccess { enabled: Boolean!, isLead: Boolean! }
extend type Query {
  "The check of one class section's results for a term: missing CASS scores and scores far from the class average."
  resultsQuality(term: ID!, classSection: ID!): ResultsQuality!
  myAssessmentQualityAccess: AssessmentQualityAccess!
}
`;

/** Where the marks of results findings are kept, one document per finding key. */
const RESULTS_FINDING_CHECKS = 'results_finding_checks';
/** A subject average this many points from the class's average is worth a look. */
export const FAR_FROM_AVERAGE = 30;
const KEY_PREFIX = 'results:';
const MAX_NOTE = 1000;

export interface ResultsFinding {
  key: string;
  code: string;
  severity: 'BLOCKING' | 'WARNING';
  title: string;
  detail: string | null;
  questionId: null;
  studentId: string;
  subjectId: string;
  checked: boolean;
  checkedByName: string | null;
  checkedAt: string | null;
  checkNote: string | null;
}

const round1 = (n: number) => Math.round(n * 10) / 10;
const mean = (values: number[]) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : null);
const fullName = (student: Data) => `${textOf(student.firstName)} ${textOf(student.lastName)}`.trim() || 'A student';

/**
 * The results of one class section in one term: its students, each subject's class average,
 * a BLOCKING finding per CASS component a student has no score for (absent and excused scores
 * count as entered) and a WARNING per student whose subject average lies far from the class's.
 * Each finding carries whether somebody marked it checked.
 */
export function resultsQualityOf(storage: Storage, schoolId: string, sectionId: string, termId: string) {
  const term = ownRecord(storage, 'terms', schoolId, termId);
  if (!term) throw notFound('Term not found.');
  if (!ownRecord(storage, 'class_sections', schoolId, sectionId)) throw notFound('Class section not found.');
  const students = liveOf(storage, 'students', schoolId, 'class', sectionId);
  const studentIds = new Set(students.map((s) => s.id));
  const components = termComponents(storage, schoolId, term);
  const grades = liveOf(storage, 'grade_records', schoolId, 'term', termId).filter((g) =>
    studentIds.has(refOf(g.data, 'student') ?? ''),
  );
  const subjectIds = [...new Set(grades.map((g) => refOf(g.data, 'subject')).filter((s): s is string => !!s))];
  const subjectName = (id: string) => textOf(ownRecord(storage, 'subjects', schoolId, id)?.data.name) || 'A subject';
  const findings: ResultsFinding[] = [];
  const finding = (
    code: string,
    severity: ResultsFinding['severity'],
    studentId: string,
    subjectId: string,
    part: string,
    title: string,
    detail: string | null,
  ) => {
    const key = `${KEY_PREFIX}${termId}:${sectionId}:${code}:${studentId}:${subjectId}:${part}`;
    const mark = storage.getRecord(RESULTS_FINDING_CHECKS, key);
    const checked = mark?.schoolId === schoolId && mark.data.checked === true;
    findings.push({
      key,
      code,
      severity,
      title,
      detail,
      questionId: null,
      studentId,
      subjectId,
      checked,
      checkedByName: checked ? textOf(mark!.data.checkedByName) || null : null,
      checkedAt: checked ? textOf(mark!.data.checkedAt) || null : null,
      checkNote: checked ? textOf(mark!.data.checkNote) || null : null,
    });
  };

  const subjects = subjectIds
    .map((subjectId) => {
      const ofSubject = grades.filter((g) => refOf(g.data, 'subject') === subjectId);
      const averages = new Map<string, number>();
      for (const student of students) {
        const scores = ofSubject
          .filter((g) => refOf(g.data, 'student') === student.id && !g.data.cassStatus)
          .map((g) => numberOf(g.data.percentage))
          .filter((n): n is number => n !== null);
        const average = mean(scores);
        if (average !== null) averages.set(student.id, average);
      }
      const classAverage = mean([...averages.values()]);
      return { subjectId, name: subjectName(subjectId), ofSubject, averages, classAverage };
    })
    .sort((a, b) => a.name.localeCompare(b.name));

  for (const subject of subjects) {
    for (const student of students) {
      const name = fullName(student.data);
      for (const component of components) {
        const given = subject.ofSubject.some(
          (g) => refOf(g.data, 'student') === student.id && refOf(g.data, 'cass') === component.id,
        );
        if (given) continue;
        finding(
          'MISSING_SCORE',
          'BLOCKING',
          student.id,
          subject.subjectId,
          String(component.id),
          `${name}: ${subject.name} ${textOf(component.name) || 'CASS'} not entered`,
          'A score that is not entered counts as the school’s CASS score rules say.',
        );
      }
      const own = subject.averages.get(student.id);
      if (own === undefined || subject.classAverage === null) continue;
      if (Math.abs(own - subject.classAverage) < FAR_FROM_AVERAGE) continue;
      finding(
        'FAR_FROM_AVERAGE',
        'WARNING',
        student.id,
        subject.subjectId,
        '',
        `${name}: ${round1(own)}% in ${subject.name}, far from the class average of ${round1(subject.classAverage)}%`,
        'Check that the scores were entered for the right student.',
      );
    }
  }
  const open = findings.filter((f) => !f.checked);
  return {
    classSectionId: sectionId,
    termId,
    students: students.length,
    subjects: subjects.map((s) => ({
      subjectId: s.subjectId,
      name: s.name,
      average: s.classAverage === null ? null : round1(s.classAverage),
      students: s.averages.size,
    })),
    blocking: open.filter((f) => f.severity === 'BLOCKING').length,
    warnings: open.filter((f) => f.severity === 'WARNING').length,
    advice: 0,
    findings,
    note:
      students.length === 0
        ? 'This class section has no students.'
        : `${students.length} students, ${subjects.length} subjects with scores this term.`,
    overrideNote:
      'A report whose student has a score not entered asks for a reason when it is published, unless the finding was marked checked.',
  };
}

/** The open BLOCKING findings of one student's results: what a publication asks a reason for. */
export function openBlockingTitles(
  storage: Storage,
  schoolId: string,
  sectionId: string | null,
  termId: string | null,
  studentId: string | null,
): string[] {
  if (!sectionId || !termId || !studentId) return [];
  if (!ownRecord(storage, 'class_sections', schoolId, sectionId) || !ownRecord(storage, 'terms', schoolId, termId))
    return [];
  return resultsQualityOf(storage, schoolId, sectionId, termId)
    .findings.filter((f) => f.severity === 'BLOCKING' && !f.checked && f.studentId === studentId)
    .map((f) => f.title);
}

function resultsQuality(_: unknown, args: { term: string; classSection: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  return resultsQualityOf(ctx.services.storage, identity.schoolId, args.classSection, args.term);
}

/** The checks are the administrator's; teachers and staff see none of them here. */
function myAssessmentQualityAccess(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx);
  const admin = identity.role === 'admin';
  return { enabled: admin, isLead: admin };
}

/**
 * Marks a results finding checked or not, for `markAssessmentFindingChecked`; false when the key
 * is not a results finding's. A key that names no current finding of the caller's school is refused.
 */
export function markResultsFinding(
  storage: Storage,
  identity: Identity,
  key: string,
  checked: boolean,
  note: string,
): boolean {
  if (!key.startsWith(KEY_PREFIX)) return false;
  if (identity.role !== 'admin') throw badInput('Only the administrator checks results.');
  const [termId, sectionId] = key.slice(KEY_PREFIX.length).split(':');
  const exists =
    !!ownRecord(storage, 'terms', identity.schoolId, termId) &&
    !!ownRecord(storage, 'class_sections', identity.schoolId, sectionId) &&
    resultsQualityOf(storage, identity.schoolId, sectionId, termId).findings.some((f) => f.key === key);
  if (!exists) throw notFound('This finding is not in the results any more.');
  if (note.length > MAX_NOTE) throw badInput(`A note may be at most ${MAX_NOTE} characters.`);
  storage.saveDocument(RESULTS_FINDING_CHECKS, key, identity.schoolId, {
    key,
    checked,
    checkedByName: checked ? callerName(storage, identity) : null,
    checkedAt: checked ? new Date().toISOString() : null,
    checkNote: checked && note ? note : null,
  });
  return true;
}

export const resultsQualityResolvers = { Query: { resultsQuality, myAssessmentQualityAccess } };
