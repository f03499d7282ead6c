import { TRAIT_GROUPS } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { ownClassSection } from './reportAccess.js';
import { numberOf, ownRecord, refOf, TERMINAL_REPORTS, type Data } from './reportRecords.js';
import { reportForCard } from './terminalReportCard.js';

/** The words each extracurricular activity may hold. */
export const EXTRACURRICULAR_VALUES: Readonly<Record<string, readonly string[]>> = {
  artProjects: ['participated', 'not participated'],
  clubInvolvement: ['involved', 'not involved'],
  sportsParticipation: ['good', 'average', 'poor'],
};

const inputOf = (fields: readonly string[], type: string) => fields.map((f) => `${f}: ${type}`).join(', ');

export const terminalReportEditTypeDefs = `
input AffectiveAreasInput { ${inputOf(TRAIT_GROUPS.affectiveAreas, 'Float')} }
input PsychomotorSkillsInput { ${inputOf(TRAIT_GROUPS.psychomotorSkills, 'Float')} }
input CognitiveSkillsInput { ${inputOf(TRAIT_GROUPS.cognitiveSkills, 'Float')} }
input ExtracurricularActivitiesInput { ${inputOf(Object.keys(EXTRACURRICULAR_VALUES), 'String')} }
"totalDays: the days the school opened; attendance is worked out from it and daysPresent."
input TerminalAttendanceInput { attendance: Float, daysPresent: Float, daysAbsent: Float, totalDays: Float }
input TerminalRemarksInput { academicSummary: String, behavioralNote: String }
input ModifiedTerminalReport {
  id: ID!
  affectiveAreas: AffectiveAreasInput
  psychomotorSkills: PsychomotorSkillsInput
  cognitiveSkills: CognitiveSkillsInput
  extracurricularActivities: ExtracurricularActivitiesInput
  attendance: TerminalAttendanceInput
  remarks: TerminalRemarksInput
}
input ModifyTerminalReports { reports: [ModifiedTerminalReport!]! }
extend type Mutation {
  "A class teacher's or the administrator's ratings, attendance and remarks of terminal reports; nothing else changes."
  modifyTerminalReports(input: ModifyTerminalReports!): [TerminalReport!]!
}
`;

const MAX_REPORTS = 500;
const MAX_REMARK = 2000;
const OWN_CLASS_ONLY = "Teachers may change only their own class's terminal reports.";

type Input = Data & { id: string };

function ratings(group: string, value: unknown, stored: unknown): Data {
  const out: Data = { ...(stored && typeof stored === 'object' ? (stored as Data) : {}) };
  for (const [trait, rating] of Object.entries(value as Data)) {
    if (rating === null || rating === undefined) continue;
    if (typeof rating !== 'number' || !Number.isInteger(rating) || rating < 1 || rating > 5) {
      throw badInput(`${group}.${trait} must be a whole number from 1 to 5.`);
    }
    out[trait] = rating;
  }
  return out;
}

function extracurricular(value: Data, stored: unknown): Data {
  const out: Data = { ...(stored && typeof stored === 'object' ? (stored as Data) : {}) };
  for (const [item, word] of Object.entries(value)) {
    if (word === null || word === undefined) continue;
    if (typeof word !== 'string' || !EXTRACURRICULAR_VALUES[item]?.includes(word)) {
      throw badInput(`${item} must be one of: ${EXTRACURRICULAR_VALUES[item]?.join(', ')}.`);
    }
    out[item] = word;
  }
  return out;
}

/** The attendance as stored: the days given, and the rate in percent worked out from them. */
function attendanceOf(value: Data, stored: unknown): Data {
  const before = (stored && typeof stored === 'object' ? stored : {}) as Data;
  const count = (name: string) => {
    const given = value[name];
    if (given === null || given === undefined) return numberOf(before[name]);
    if (typeof given !== 'number' || !Number.isInteger(given) || given < 0 || given > 366) {
      throw badInput(`attendance.${name} must be a whole number of days from 0 to 366.`);
    }
    return given;
  };
  const totalDays = count('totalDays');
  const daysPresent = count('daysPresent');
  const daysAbsent = count('daysAbsent');
  if (totalDays !== null && daysPresent !== null && daysPresent > totalDays) {
    throw badInput('Days present can’t be more than the total attendance.');
  }
  const attendance =
    totalDays && daysPresent !== null ? Math.round((100 * daysPresent) / totalDays) : numberOf(before.attendance);
  return { ...before, attendance, daysPresent, daysAbsent, totalDays };
}

function remarksOf(value: Data, stored: unknown): Data {
  const out: Data = { ...(stored && typeof stored === 'object' ? (stored as Data) : {}) };
  for (const name of ['academicSummary', 'behavioralNote']) {
    const text = value[name];
    if (text === null || text === undefined) continue;
    if (typeof text !== 'string' || text.length > MAX_REMARK) {
      throw badInput(`remarks.${name} must be a text of at most ${MAX_REMARK} characters.`);
    }
    out[name] = text.trim();
  }
  return out;
}

/** The report's new data: only the groups the caller sent, checked; every other field as stored. */
function changedData(report: StoredRecord, input: Input): Data {
  const data: Data = { ...report.data };
  for (const group of Object.keys(TRAIT_GROUPS)) {
    if (input[group]) data[group] = ratings(group, input[group], report.data[group]);
  }
  if (input.extracurricularActivities) {
    data.extracurricularActivities = extracurricular(
      input.extracurricularActivities as Data,
      report.data.extracurricularActivities,
    );
  }
  if (input.attendance) data.attendance = attendanceOf(input.attendance as Data, report.data.attendance);
  if (input.remarks) data.remarks = remarksOf(input.remarks as Data, report.data.remarks);
  return data;
}

function editableReport(ctx: Context, identity: Identity, id: string): StoredRecord {
  const report = ownRecord(ctx.services.storage, TERMINAL_REPORTS, identity.schoolId, id);
  if (!report) throw notFound('Terminal report not found.');
  if (identity.role === 'teacher') {
    const section = ownClassSection(ctx.services.storage, identity);
    if (!section || refOf(report.data, 'class') !== section) throw forbidden(OWN_CLASS_ONLY);
  }
  return report;
}

/**
 * Writes the ratings, attendance and remarks of several reports at once: every report is checked
 * before any is written, so a refused one leaves all of them as they were.
 */
function modifyTerminalReports(_: unknown, { input }: { input: { reports: Input[] } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { reports } = input;
  if (reports.length > MAX_REPORTS) throw badInput(`Send at most ${MAX_REPORTS} reports at a time.`);
  if (new Set(reports.map((r) => r.id)).size !== reports.length) throw badInput('A report is listed twice.');
  const changes = reports.map((one) => {
    const report = editableReport(ctx, identity, one.id);
    return { report, data: changedData(report, one) };
  });
  const saved = ctx.services.storage.transaction(() =>
    changes.map(({ report, data }) =>
      saveDocument(ctx.services, { collection: TERMINAL_REPORTS, schoolId: identity.schoolId, id: report.id, data }),
    ),
  );
  return saved.map((record) => reportForCard(ctx, record));
}

export const terminalReportEditResolvers = { Mutation: { modifyTerminalReports } };
