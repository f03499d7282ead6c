/** Reading one terminal report: whose it is, who may see it, and the report card's answer with its names spelt out. */
import { normalizeGradeSystem } from '@qen/contract';
import { type Context, type Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { maySeeReport } from './reportAccess.js';
import {
  dataOf,
  ownDataReader,
  liveOf,
  numberOf,
  ownRecord,
  refOf,
  termComponents,
  TERMINAL_REPORTS,
  textOf,
  type Data,
} from './reportRecords.js';

export const pick = (source: Data | null | undefined, fields: readonly string[]): Data | null =>
  source ? Object.fromEntries(fields.map((f) => [f, source[f] ?? null])) : null;

export function ownReport(ctx: Context, identity: Identity, id: string): StoredRecord {
  const report = ownRecord(ctx.services.storage, TERMINAL_REPORTS, identity.schoolId, id);
  if (!report) throw notFound('Terminal report not found.');
  return report;
}

export function visibleReport(ctx: Context, identity: Identity, id: string): StoredRecord {
  const report = ownReport(ctx, identity, id);
  if (!maySeeReport(ctx.services.storage, identity, report)) throw forbidden('You may not read this terminal report.');
  return report;
}

/** The school's grade system as its report preferences hold it (the default scale when unset). */
export function gradeSystemOf(ctx: Context, schoolId: string): unknown {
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
