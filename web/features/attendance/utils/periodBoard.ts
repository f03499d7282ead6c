import { PERIOD_MARK_STATUSES } from '@qen/contract';
import { toUtcDayKey } from '@/core/format/utcDay';

/** The statuses the board sets, in the order of its buttons. */
export const MARK_STATUSES = PERIOD_MARK_STATUSES;

export const STATUS_LABELS: Record<string, string> = {
  SCHEDULED: 'Not marked',
  PRESENT: 'Present',
  ABSENT: 'Absent',
  EXCUSED: 'Excused',
  CANCELLED: 'Cancelled',
};

export interface BoardRow {
  id: string;
  day: string;
  period?: number | null;
  date?: string | null;
  event?: string | null;
  timeStart?: string | null;
  timeEnd?: string | null;
  status: string;
  checkInAt?: string | null;
  checkInBy?: string | null;
  note?: string | null;
  teacher?: { id: string; firstName?: string | null; lastName?: string | null } | null;
  classSection?: { id: string; section?: string | null } | null;
  subject?: { id: string; name?: string | null } | null;
  facility?: { id: string; name?: string | null } | null;
}

/** The board's date from a date field's day key: that calendar day's UTC midnight, whatever the zone. */
export function boardDateOf(dayKey: string): string | null {
  const ms = Date.parse(`${dayKey}T00:00:00Z`);
  return /^\d{4}-\d{2}-\d{2}$/.test(dayKey) && !Number.isNaN(ms) ? new Date(ms).toISOString() : null;
}

/** What the date field shows for the board's date. */
export const dateFieldValue = (dateISO: string) => toUtcDayKey(dateISO);

export interface TeacherGroup {
  teacher: NonNullable<BoardRow['teacher']> | null;
  rows: BoardRow[];
}

const fullName = (t: BoardRow['teacher']) => [t?.firstName ?? '', t?.lastName ?? ''].join(' ');

/** Rows per teacher, each by period; teachers by first and last name. */
export function groupByTeacher(rows: readonly BoardRow[]): TeacherGroup[] {
  const groups = new Map<string, TeacherGroup>();
  for (const row of rows) {
    const key = row.teacher?.id ?? '';
    const group = groups.get(key) ?? { teacher: row.teacher ?? null, rows: [] };
    group.rows.push(row);
    groups.set(key, group);
  }
  for (const group of groups.values()) group.rows.sort((a, b) => (a.period ?? 0) - (b.period ?? 0));
  return [...groups.values()].sort((a, b) => fullName(a.teacher).localeCompare(fullName(b.teacher)));
}

/** The list after a mark: the answer replaces its row, or takes it out when it no longer matches the filter. */
export function applyMark(rows: readonly BoardRow[], answer: BoardRow, statusFilter: string): BoardRow[] {
  if (statusFilter && answer.status !== statusFilter) return rows.filter((r) => r.id !== answer.id);
  return rows.map((r) => (r.id === answer.id ? answer : r));
}
