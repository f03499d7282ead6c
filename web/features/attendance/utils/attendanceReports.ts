/**
 * The student attendance reports read from the school server: tab sets, labels, the register's
 * range and its CSV file. Nothing here is kept locally.
 */
import { quotedCsv } from '@/core/ui/csv/csv';
import { formatPersonName } from '@/core/format/personName';

export type ReportTab = 'today' | 'register' | 'flags' | 'gate' | 'sms';

export const ATTENDANCE_REPORT_TABS: ReadonlyArray<{ key: ReportTab; label: string }> = [
  { key: 'today', label: 'Today' },
  { key: 'register', label: 'Register' },
  { key: 'flags', label: 'Absent in a row' },
  { key: 'gate', label: 'Gate log' },
  { key: 'sms', label: 'SMS' },
];

/** The tabs a host shows: without the SMS tab outside the administrator's, or only the named ones. */
export function reportTabs(adminTabs = true, only?: readonly string[]) {
  return ATTENDANCE_REPORT_TABS.filter((tab) => (adminTabs || tab.key !== 'sms') && (!only || only.includes(tab.key)));
}

export const ATTENDANCE_SOURCE_LABELS: Record<string, string> = {
  TEACHER: 'Class register',
  GATE_QR: 'Gate scan',
  DEVICE: 'Kiosk',
  ADMIN_OVERRIDE: 'Admin',
  SYSTEM: 'Auto-marked absent',
  UNKNOWN: 'Older records',
};

export const SMS_KIND_LABELS: Record<string, string> = {
  ABSENCE: 'Absent',
  CONSECUTIVE_ABSENCE: 'Absent several days',
  ARRIVED_AFTER_ABSENCE: 'Arrived after absence text',
};

export type BadgeTone = 'ok' | 'bad' | 'muted' | 'warn' | 'info';

export const SMS_STATUS_BADGES: Record<string, { tone: BadgeTone; label: string }> = {
  SENT: { tone: 'ok', label: 'Sent' },
  FAILED: { tone: 'bad', label: 'Failed' },
  PENDING: { tone: 'muted', label: 'Sending' },
  SKIPPED_CAP: { tone: 'warn', label: 'Not sent: allowance used' },
};

const known = <T>(table: Record<string, T>, key: string): T | undefined =>
  Object.hasOwn(table, key) ? table[key] : undefined;

export const sourceLabel = (source: unknown) => known(ATTENDANCE_SOURCE_LABELS, String(source)) ?? String(source);
export const smsKindLabel = (kind: unknown) => known(SMS_KIND_LABELS, String(kind)) ?? String(kind);
export const smsStatusBadge = (status: unknown) =>
  known(SMS_STATUS_BADGES, String(status)) ?? { tone: 'muted' as BadgeTone, label: String(status) };

/** A gate scan's direction: "In" for IN, anything else "Out". */
export const scanDirectionBadge = (direction: unknown): { tone: BadgeTone; label: string } =>
  direction === 'IN' ? { tone: 'ok', label: 'In' } : { tone: 'info', label: 'Out' };

/** The student's name on a scan, or "Removed student" when the record is gone. */
export const scanStudentName = (student: Record<string, unknown> | null | undefined) =>
  student ? formatPersonName(student) : 'Removed student';

/** A chosen local day as the server takes it. */
export const reportDayVariable = (day: string) => `${day}T00:00:00.000Z`;

/** A local year-month-day text. */
export function localDay(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const THIRTY_DAYS_MS = 2_592_000_000;

/** The register's first range: thirty days back to today. */
export const initialRegisterRange = (now: Date) => ({
  from: localDay(new Date(now.getTime() - THIRTY_DAYS_MS)),
  to: localDay(now),
});

export const INVERTED_RANGE = 'Choose a start date on or before the end date.';

/** Nothing is fetched for a range that is not set or runs backwards (the texts compare as dates). */
export const registerRangeProblem = (from: string, to: string): string | null =>
  from && to && from <= to ? null : INVERTED_RANGE;

export interface RegisterRow {
  student: Record<string, unknown> | null;
  present: number;
  late: number;
  absent: number;
  excused: number;
  total: number;
  percentage: number | null;
  absenceRun: number;
}

const REGISTER_HEADINGS = [
  'Student',
  'Student ID',
  'Class',
  'Days present',
  'Days late',
  'Days absent',
  'Days excused',
  'School days',
  'Attendance %',
  'Absent in a row',
];

/**
 * The register file: every field quoted and guarded against formulas, rows joined by line
 * feeds, no line feed after the last one (the file's own format; no byte-order mark).
 */
export function registerCsv(rows: readonly RegisterRow[]): string {
  const cells = rows.map((row) => {
    const student = row.student ?? {};
    return [
      formatPersonName(student),
      student.studentId,
      student.classLabel,
      row.present,
      row.late,
      row.absent,
      row.excused,
      row.total,
      row.percentage,
      row.absenceRun,
    ];
  });
  return quotedCsv([REGISTER_HEADINGS, ...cells], '\n');
}

export const registerFileName = (from: string, to: string) => `attendance-${from}-to-${to}.csv`;

/** The table shows a run from three days on in the warning colour, and nothing for none. */
export const absenceRunCell = (run: number) => ({ text: run ? String(run) : '', warn: run >= 3 });
