/**
 * The rules of the administrator's weekly report list, apart from the screen: the local filter,
 * the class label, which selected reports a bulk action takes and what it says afterwards, the
 * buttons a report's drawer offers, and the report editor's values, checks and what it saves.
 */
import { titleCase } from '@/core/format/textCase';
import type { AcademicProgressEntry, WeeklyReport } from './weeklyReport';

type Rec = Record<string, unknown>;

export interface AdminReportFilters {
  search: string;
  status: string;
  sessionId: string;
  termId: string;
  classId: string;
  startDate: string;
  endDate: string;
}

export const NO_FILTERS: AdminReportFilters = {
  search: '',
  status: '',
  sessionId: '',
  termId: '',
  classId: '',
  startDate: '',
  endDate: '',
};

/** The local read's WHERE clause from the filters; null when nothing narrows. The session only narrows the term list. */
export function localFilter(
  filters: AdminReportFilters,
  schoolId: string | null | undefined,
): { clause: string; params: string[] } | null {
  const parts: Array<[string, string]> = [];
  if (filters.status) parts.push(['status = ?', filters.status]);
  if (filters.termId) parts.push(['term_id = ?', filters.termId]);
  if (filters.classId) parts.push(['class_id = ?', filters.classId]);
  if (schoolId) parts.push(['school_id = ?', schoolId]);
  if (filters.startDate) parts.push(['week_start >= ?', filters.startDate]);
  if (filters.endDate) parts.push(['week_end <= ?', filters.endDate]);
  if (parts.length === 0) return null;
  return { clause: parts.map(([clause]) => clause).join(' AND '), params: parts.map(([, value]) => value) };
}

/** The server fetch's input: the school, the filters that are set, the two date filters as week bounds, 200 at most. */
export function fetchInput(filters: AdminReportFilters, schoolId: string): Rec {
  return {
    school: schoolId,
    ...(filters.termId ? { termId: filters.termId } : {}),
    ...(filters.classId ? { classId: filters.classId } : {}),
    ...(filters.status ? { status: filters.status } : {}),
    ...(filters.startDate ? { weekStart: filters.startDate } : {}),
    ...(filters.endDate ? { weekEnd: filters.endDate } : {}),
    limit: 200,
  };
}

export interface ClassSectionOption {
  id: string;
  section?: string | null;
  class?: { id?: string; name?: string | null; status?: string | null } | null;
  classStatus?: string | null;
}

const idOf = (value: unknown): string => {
  if (typeof value === 'string') return value;
  const v = value as { id?: unknown } | null | undefined;
  return v?.id === undefined || v.id === null ? '' : String(v.id);
};

/** A report's class as "JSS 1 A": the section whose id the report names; empty when none does. */
export function classLabelOf(sections: readonly ClassSectionOption[]) {
  return (report: Rec): string => {
    const id = String(report.classId ?? '') || idOf(report.class);
    const section = id ? sections.find((s) => s.id === id) : undefined;
    if (!section) return '';
    return `${section.class?.name ?? ''}${section.section ? ` ${section.section}` : ''}`.trim();
  };
}

export type BulkAction = 'approve' | 'acknowledge' | 'send' | 'delete';

const statusOf = (report: Rec) => String(report.status ?? '');
const sent = (report: Rec) => report.isSent === true || report.isSent === 1;

/** Whether a report is one a bulk action takes. */
export const ELIGIBLE: Readonly<Record<BulkAction, (report: Rec) => boolean>> = {
  approve: (r) => statusOf(r) === 'SUBMITTED',
  acknowledge: (r) => statusOf(r) === 'REVIEWED',
  send: (r) => (statusOf(r) === 'REVIEWED' || statusOf(r) === 'ACKNOWLEDGED') && !sent(r),
  delete: (r) => statusOf(r) === 'AUTO_GENERATED' || statusOf(r) === 'DRAFT',
};

export const NONE_ELIGIBLE: Readonly<Record<BulkAction, string>> = {
  approve: 'None of the selected reports are in "submitted" status. Only submitted reports can be reviewed.',
  acknowledge: 'None of the selected reports are in "reviewed" status. Only reviewed reports can be acknowledged.',
  send: 'None of the selected reports are ready to send. Reports must be reviewed or acknowledged first.',
  delete: 'None of the selected reports can be deleted. Only auto-generated or draft reports may be deleted.',
};

export const BULK_FAILED: Readonly<Record<BulkAction, string>> = {
  approve: 'Bulk review failed',
  acknowledge: 'Bulk acknowledge failed',
  send: 'Bulk send failed',
  delete: 'Bulk delete failed',
};

/** The listed, selected reports an action takes, and how many selected ids it skips (those no longer listed too). */
export function bulkPlan<T extends Rec & { id: string }>(
  action: BulkAction,
  selected: ReadonlySet<string>,
  listed: readonly T[],
): { eligible: T[]; skipped: number } {
  const eligible = listed.filter((report) => selected.has(report.id) && ELIGIBLE[action](report));
  return { eligible, skipped: selected.size - eligible.length };
}

/** What a finished bulk approval, acknowledgement or sending says. */
export function bulkMessage(action: Exclude<BulkAction, 'delete'>, count: number, skipped: number, offline: boolean) {
  if (offline) {
    const done = { approve: 'marked reviewed', acknowledge: 'acknowledged', send: 'marked sent' }[action];
    return `${count} report(s) ${done} offline — will sync when online`;
  }
  if (action === 'send')
    return skipped > 0
      ? `${count} report(s) sent, ${skipped} skipped (not yet reviewed/acknowledged)`
      : `${count} report(s) sent to parents`;
  const done = action === 'approve' ? 'approved' : 'acknowledged';
  return `${count} report(s) ${done}${skipped > 0 ? `, ${skipped} skipped (wrong status)` : ''}`;
}

/** What a finished bulk deletion says, and whether as an error. */
export function bulkDeleteMessage(eligible: number, skipped: number, failed: number) {
  const parts = [`${eligible - failed} report(s) deleted`];
  if (skipped > 0) parts.push(`${skipped} skipped (wrong status)`);
  if (failed > 0) parts.push(`${failed} failed`);
  return { text: parts.join(', '), error: failed > 0 };
}

export type DrawerAction = 'approve' | 'acknowledge' | 'send' | 'delete';

/** The status-bound buttons of a report's drawer. */
export function drawerActions(report: Rec): DrawerAction[] {
  return (['approve', 'acknowledge', 'send', 'delete'] as const).filter((action) => ELIGIBLE[action](report));
}

/** The generation's result line: "3 generated · 1 skipped", with " · 2 error(s)" when any failed. */
export function generationLine(result: { generated?: number; skipped?: number; errors?: unknown[] | null }) {
  const errors = result.errors?.length ?? 0;
  return `${result.generated ?? 0} generated · ${result.skipped ?? 0} skipped${errors > 0 ? ` · ${errors} error(s)` : ''}`;
}

// The report editor.

export interface EditorEntry {
  averageGrade: string;
  performance: string;
  manualComment: string;
}

export interface EditorValues {
  entries: EditorEntry[];
  strengths: string;
  areasForImprovement: string;
  teacherComments: string;
  conduct: string;
  behavioralPoints: string;
  notes: string;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** The editor's values from a report. */
export function editorValues(report: WeeklyReport): EditorValues {
  const notes = report.behavioralNotes ?? {};
  return {
    entries: (report.academicProgress ?? []).map((entry) => ({
      averageGrade: text(entry.averageGrade),
      performance: text(entry.performance),
      manualComment: text(entry.manualComment),
    })),
    strengths: (report.strengths ?? []).join('\n'),
    areasForImprovement: (report.areasForImprovement ?? []).join('\n'),
    teacherComments: text(report.teacherComments),
    conduct: text(notes.conduct) || 'SATISFACTORY',
    behavioralPoints: text(notes.behavioralPoints),
    notes: text(notes.notes),
  };
}

/** A subject's name as its card shows it: short names in capitals, "Subject" when missing. */
export function editorSubjectName(entry: AcademicProgressEntry): string {
  const subject = entry.subject;
  const name = entry.subjectName || (subject && typeof subject === 'object' ? subject.name : null);
  return name ? titleCase(name, true) : 'Subject';
}

const blank = (value: string) => value.trim() === '';

/** Why the editor's values cannot be saved, or null. */
export function editorProblem(report: WeeklyReport, values: EditorValues): string | null {
  const entries = report.academicProgress ?? [];
  for (const [i, entry] of values.entries.entries()) {
    if (blank(entry.averageGrade)) continue;
    const grade = Number(entry.averageGrade);
    if (!Number.isFinite(grade) || grade < 0 || grade > 100) {
      const raw = entries[i];
      const name = raw?.subjectName || (raw?.subject && typeof raw.subject === 'object' ? raw.subject.name : null);
      const label = name ? titleCase(name, true) : titleCase('A subject');
      return `${label}: the grade must be from 0 to 100.`;
    }
  }
  if (!blank(values.behavioralPoints) && !Number.isFinite(Number(values.behavioralPoints)))
    return 'Behaviour points must be a number.';
  return null;
}

/** Lines as a list: trimmed, empty ones dropped. */
export const linesOf = (value: string): string[] =>
  value
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter(Boolean);

/** A number text as its number (a negative zero as 0), null when empty. */
export const numberOrNull = (value: string): number | null => (blank(value) ? null : Number(value) + 0);

const trimmedOrNull = (value: string): string | null => (blank(value) ? null : value.trim());

const subjectIdOf = (entry: AcademicProgressEntry): unknown => {
  const subject = entry.subject;
  return (subject && typeof subject === 'object' ? subject.id : subject) ?? (entry as Rec).subjectId ?? null;
};

/** What the editor sends (`UpdateWeeklyReportInput`) and what it writes locally. */
export function editorSave(report: WeeklyReport, values: EditorValues) {
  const behaviour = {
    conduct: values.conduct,
    behavioralPoints: numberOrNull(values.behavioralPoints),
    notes: trimmedOrNull(values.notes),
  };
  const entries = report.academicProgress ?? [];
  const written = entries.map((_, i) => ({
    averageGrade: numberOrNull(values.entries[i]?.averageGrade ?? ''),
    performance: values.entries[i]?.performance || null,
    manualComment: trimmedOrNull(values.entries[i]?.manualComment ?? ''),
  }));
  const common = {
    id: report.id,
    strengths: linesOf(values.strengths),
    areasForImprovement: linesOf(values.areasForImprovement),
    teacherComments: values.teacherComments,
  };
  return {
    input: {
      ...common,
      behavioralNotes: behaviour,
      academicProgress: entries.map((entry, i) => ({
        subject: subjectIdOf(entry),
        subjectName: entry.subjectName ?? null,
        ...written[i],
      })),
    },
    localRecord: {
      ...common,
      behavioralNotes: { ...(report.behavioralNotes ?? {}), ...behaviour },
      academicProgress: entries.map((entry, i) => ({ ...entry, ...written[i] })),
    },
  };
}
