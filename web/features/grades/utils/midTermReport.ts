/**
 * The mid-term report as the page keeps it: the temporary id of a draft written on this computer,
 * a server record turned into a local one, the input shape the server takes, the attendance figure
 * the class page shows, the editor's starting values and what a report still lets the user do.
 */
import { classReportReadiness, type ClassReportIds } from './classReports';
import { listOf } from './weeklyReport';

type Rec = Record<string, unknown>;

/** A mid-term report as the page reads it: a server answer or a row of `mid_term_reports_with_details`. */
export interface MidTermReport extends Rec {
  id: string;
  status?: string | null;
  studentId?: string | null;
  termId?: string | null;
  student?: Rec | string | null;
  term?: Rec | string | null;
  midtermPeriodStart?: string | null;
  midtermPeriodEnd?: string | null;
  academicProgress?: Rec[] | null;
  behavioralNotes?: Rec | null;
  strengths?: string[] | null;
  areasForImprovement?: string[] | null;
  recommendations?: string[] | null;
  teacherComments?: string | null;
  overallPerformance?: string | null;
}

export const MIDTERM_HOMEWORK_QUALITY = ['EXCELLENT', 'GOOD', 'FAIR', 'POOR'] as const;

const isObject = (value: unknown): value is Rec => typeof value === 'object' && value !== null && !Array.isArray(value);

/** The id of a record or reference: its `id`, else `_id`, else the value itself when it is text. */
export function refIdOf(value: unknown): string | null {
  if (typeof value === 'string') return value || null;
  if (!isObject(value)) return null;
  const id = value.id ?? value._id;
  return id === null || id === undefined || id === '' ? null : String(id);
}

/**
 * The id of a report written on this computer before the server has one: one per student and term,
 * so writing it again updates the same draft instead of breaking the one-report-a-term rule.
 */
export const localMidTermReportId = (studentId: string, termId: string) => `local_${studentId}_${termId}`;

/**
 * A server record as the local store keeps it: everything but `midTermPeriod` copied, the window
 * flattened into its start and end (the record's own fields, else null), stamped now. The references
 * are kept as objects; the store writes them as their ids.
 */
export function toLocalMidTermReport(wire: Rec): Rec {
  const { midTermPeriod, ...rest } = wire;
  const period = isObject(midTermPeriod) ? midTermPeriod : {};
  return {
    ...rest,
    midtermPeriodStart: period.startDate ?? wire.midtermPeriodStart ?? null,
    midtermPeriodEnd: period.endDate ?? wire.midtermPeriodEnd ?? null,
    updatedAt: new Date().toISOString(),
  };
}

/** A deep copy without any `__typename` or `id` field, at any depth. */
function withoutIds(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(withoutIds);
  if (!isObject(value)) return value;
  const out: Rec = {};
  for (const [key, inner] of Object.entries(value)) {
    if (key !== '__typename' && key !== 'id') out[key] = withoutIds(inner);
  }
  return out;
}

/** A subject entry as the server takes it: no ids or type names, the subject and CASS components as bare ids. */
function entryInput(entry: Rec): Rec {
  const out = withoutIds(entry) as Rec;
  if ('subject' in entry) out.subject = refIdOf(entry.subject);
  if (Array.isArray(entry.cass)) {
    out.cass = entry.cass.map((c: unknown) => {
      const copy = withoutIds(c);
      return isObject(c) && isObject(copy) ? { ...copy, cass: refIdOf(c.cass) } : copy;
    });
  }
  return out;
}

/** The content of a report in the shape the create and update inputs take. */
export function toMidTermReportInput(record: Rec): Rec {
  return {
    status: record.status,
    academicProgress: listOf<Rec>(record.academicProgress).map(entryInput),
    behavioralNotes: withoutIds(record.behavioralNotes ?? {}),
    strengths: record.strengths,
    areasForImprovement: record.areasForImprovement,
    recommendations: record.recommendations,
    teacherComments: record.teacherComments,
  };
}

const finite = (value: unknown): number | null => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
};

/** The report's attendance rate rounded; else days present over school days when those are known; else 0. */
export function midTermAttendancePercent(report: Pick<MidTermReport, 'behavioralNotes'> | null | undefined): number {
  const attendance = isObject(report?.behavioralNotes?.attendance) ? report.behavioralNotes.attendance : {};
  const rate = finite(attendance.attendanceRate);
  if (rate !== null) return Math.round(rate);
  const days = finite(attendance.totalSchoolDays);
  if (!days) return 0;
  return Math.round((100 * (finite(attendance.totalDaysPresent) ?? 0)) / days);
}

/** The values the editor works on. */
export interface MidTermEditorValues {
  status: 'DRAFT' | 'SUBMITTED';
  teacherComments: string;
  strengths: string[];
  areasForImprovement: string[];
  recommendations: string[];
  academicProgress: Rec[];
  behavioralNotes: Rec;
}

export const ATTENDANCE_FIELDS = [
  ['Days Present', 'totalDaysPresent'],
  ['Days Absent', 'totalDaysAbsent'],
  ['Days Excused', 'totalDaysExcused'],
  ['Late', 'totalTardiness'],
  ['Total School Days', 'totalSchoolDays'],
] as const;

/** The editor's starting values: the report's, with the empty forms where it has none. */
export function midTermEditorStart(report: MidTermReport | null | undefined): MidTermEditorValues {
  const notes = isObject(report?.behavioralNotes) ? report.behavioralNotes : {};
  const attendance: Rec = Object.fromEntries(ATTENDANCE_FIELDS.map(([, key]) => [key, 0]));
  Object.assign(attendance, withoutIds(isObject(notes.attendance) ? notes.attendance : {}));
  return {
    status: report?.status === 'SUBMITTED' ? 'SUBMITTED' : 'DRAFT',
    teacherComments: report?.teacherComments ?? '',
    strengths: [...listOf<string>(report?.strengths)],
    areasForImprovement: [...listOf<string>(report?.areasForImprovement)],
    recommendations: [...listOf<string>(report?.recommendations)],
    academicProgress: listOf<Rec>(report?.academicProgress).map((entry) => ({ ...entry })),
    behavioralNotes: {
      conduct: notes.conduct ?? 'SATISFACTORY',
      notes: notes.notes ?? '',
      behavioralPoints: notes.behavioralPoints ?? 100,
      attendance,
    },
  };
}

/** A number field's text as a number from 0 (up to `max` when given); an emptied field counts 0. */
export function countFromField(text: string, max?: number): number {
  const n = Number(text);
  const value = Number.isFinite(n) && n > 0 ? n : 0;
  return max === undefined ? value : Math.min(max, value);
}

/** What the class page offers for a student's report. */
export interface MidTermReportActions {
  generate: boolean;
  edit: boolean;
  pdf: boolean;
  delete: boolean;
  write: boolean;
}

/** Whether a report may still be edited and regenerated here: acknowledged ones only by the administrator. */
export function isMidTermEditable(report: MidTermReport | null | undefined, canChangeAcknowledged: boolean): boolean {
  const status = report?.status ?? '';
  return (
    ['AUTO_GENERATED', 'DRAFT', 'SUBMITTED'].includes(status) || (status === 'ACKNOWLEDGED' && canChangeAcknowledged)
  );
}

/**
 * The actions of a student's card: without a report "Generate" and "Write"; with one "PDF", and
 * "Edit" and a live "Generate" while it may be edited, and delete while it is unfinished.
 */
export function midTermReportActions(
  report: MidTermReport | null | undefined,
  canChangeAcknowledged: boolean,
): MidTermReportActions {
  if (!report) return { generate: true, edit: false, pdf: false, delete: false, write: true };
  const editable = isMidTermEditable(report, canChangeAcknowledged);
  return {
    generate: editable,
    edit: editable,
    pdf: true,
    delete: report.status === 'AUTO_GENERATED' || report.status === 'DRAFT',
    write: false,
  };
}

export const NO_CLASS_TEACHER = 'This class has no class teacher assigned. Assign one before writing reports.';
export { DETAILS_NOT_LOADED, isLocalId } from './classReports';

/** What stops generating, writing and saving, or null: the class teacher alone, or any other detail missing. */
export const midTermReadiness = (ids: ClassReportIds): string | null => classReportReadiness(ids, NO_CLASS_TEACHER);
