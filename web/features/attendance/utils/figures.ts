/**
 * The figures the attendance views show: a class day's chart and bars (live or counted from the
 * records), a student's counts over a term, and the administrator's day tiles, 30-day trend and
 * frequent absences.
 */
import { startOfUtcDay } from '@/core/format/utcDay';
import type { KitTone } from '@/core/ui/compact/kit';
import { recordStudentId, type Rec } from './register';

export interface ChartItem {
  name: string;
  value: number;
}

export interface FigureBar {
  title: string;
  value: number;
  total: number;
  /** The bar's width in per cent. */
  width: number;
  /** What follows the bar: "87.5%" or "7 / 8". */
  text: string;
}

export interface LiveStats {
  total: number;
  present: number;
  absent: number;
  late: number;
  excused: number;
  presentPercentage: number;
}

const isLateRecord = (r: Rec) => r.status === 'LATE' || (r.status === 'PRESENT' && (r.late === true || r.late === 1));

const countBar = (title: string, value: number, total: number): FigureBar => ({
  title,
  value,
  total,
  width: total > 0 ? Math.floor((value / total) * 100) : 0,
  text: `${value} / ${total}`,
});

const rateBar = (rate: number, total: number): FigureBar => ({
  title: 'Attendance rate',
  value: rate,
  total,
  width: Math.round(rate),
  text: `${rate}%`,
});

/** The records shown: the given ones with live ones replacing theirs in place and new ones appended. */
export function withLiveRecords(records: readonly Rec[], live: ReadonlyMap<string, Rec>): Rec[] {
  const seen = new Set<string>();
  const shown = records.map((record) => {
    const id = String(record.id);
    const newer = live.get(id);
    if (!newer) return record;
    seen.add(id);
    return { ...record, ...newer };
  });
  for (const [id, record] of live) if (!seen.has(id) && !records.some((r) => String(r.id) === id)) shown.push(record);
  return shown;
}

/**
 * The day's chart and bars: from the live statistics when the day is today and some arrived,
 * else counted from the records shown.
 */
export function dayFigures(
  records: readonly Rec[],
  day: string,
  live: LiveStats | null,
  now = new Date(),
): { chart: ChartItem[]; bars: FigureBar[] } {
  const today = startOfUtcDay(day).getTime() === startOfUtcDay(now).getTime();
  if (today && live) {
    const { total, present, absent, late, excused } = live;
    return {
      chart: [
        { name: 'Present', value: present },
        { name: 'Late', value: late },
        { name: 'Absent', value: absent },
        { name: 'Excused', value: excused },
        { name: 'Not marked', value: total - present - absent - late - excused },
      ],
      bars: [
        countBar('Present', present, total),
        countBar('Absent', absent, total),
        countBar('Late', late, total),
        countBar('Excused', excused, total),
        rateBar(live.presentPercentage, total),
      ],
    };
  }
  const total = records.length;
  const count = (test: (r: Rec) => boolean) => records.filter(test).length;
  const late = count(isLateRecord);
  const present = count((r) => r.status === 'PRESENT' && !isLateRecord(r));
  const absent = count((r) => r.status === 'ABSENT');
  const excused = count((r) => r.status === 'EXCUSED');
  const bars = [
    countBar('Present', present, total),
    countBar('Absent', absent, total),
    countBar('Late', late, total),
    countBar('Excused', excused, total),
  ];
  if (total > 0) bars.push(rateBar(Math.round(((present + late) / total) * 1000) / 10, total));
  return {
    chart: [
      { name: 'Present', value: present },
      { name: 'Late', value: late },
      { name: 'Absent', value: absent },
      { name: 'Excused', value: excused },
      { name: 'Suspended', value: count((r) => r.status === 'SUSPENDED') },
      { name: 'Not marked', value: count((r) => r.status === 'NOT_MARKED') },
    ],
    bars,
  };
}

/** A student's counts over their records: PRESENT with late counts as LATE; the rate has no decimals. */
export function studentCounts(records: readonly Rec[]) {
  const late = records.filter(isLateRecord).length;
  const present = records.filter((r) => r.status === 'PRESENT' && !isLateRecord(r)).length;
  const absent = records.filter((r) => r.status === 'ABSENT').length;
  const excused = records.filter((r) => r.status === 'EXCUSED').length;
  const rate = records.length > 0 ? ((present + late) / records.length) * 100 : null;
  return { present, late, absent, excused, rate };
}

/** The status a student's list shows: LATE for a late PRESENT. */
export const shownStatus = (record: Rec): string => (isLateRecord(record) ? 'LATE' : String(record.status ?? ''));

export function noRecordsText(termChosen: boolean): string {
  return `No attendance recorded${termChosen ? ' for this term' : ''}.`;
}

/** The day's tiles of a class or a roster: marked statuses, late flags and how many have no record. */
/** The tone of a student's status chip on the administrator's register; other statuses stay plain. */
export function studentChipTone(status: string): KitTone {
  return STUDENT_CHIP_TONES[status] ?? 'muted';
}

const STUDENT_CHIP_TONES: Readonly<Record<string, KitTone>> = { PRESENT: 'ok', ABSENT: 'bad', EXCUSED: 'teal' };

export function rosterFigures(people: number, dayRecords: readonly Rec[]) {
  const count = (status: string) => dayRecords.filter((r) => r.status === status).length;
  const present = count('PRESENT');
  return {
    present,
    absent: count('ABSENT'),
    excused: count('EXCUSED'),
    late: dayRecords.filter((r) => r.late === true || r.late === 1).length,
    notMarked: Math.max(0, people - dayRecords.length),
    presentShare: people > 0 ? Math.round((present / people) * 100) : 0,
  };
}

/** The local calendar date `days` days before now, as "YYYY-MM-DD". */
export function localDaysAgo(days: number, now = new Date()): string {
  const then = new Date(now.getFullYear(), now.getMonth(), now.getDate() - days);
  return localDayKey(then);
}

/** The local calendar date of a moment as "YYYY-MM-DD". */
export function localDayKey(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const dayText = (r: Rec) => String(r.date ?? '').slice(0, 10);

export interface TrendDay {
  date: string;
  percentage: number;
  /** The bar's height in per cent: never under 3, so a day with nobody present still shows. */
  height: number;
  tooltip: string;
}

/** The last 30 days' share of PRESENT records per day, oldest first. */
export function attendanceTrend(records: readonly Rec[], now = new Date()): TrendDay[] {
  const since = localDaysAgo(30, now);
  const days = new Map<string, { total: number; present: number }>();
  for (const record of records) {
    const date = dayText(record);
    if (!date || date < since) continue;
    const day = days.get(date) ?? { total: 0, present: 0 };
    day.total += 1;
    if (record.status === 'PRESENT') day.present += 1;
    days.set(date, day);
  }
  return [...days.entries()]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([date, { total, present }]) => {
      const percentage = Math.round((present / total) * 100);
      return { date, percentage, height: Math.max(3, percentage), tooltip: `${date}: ${percentage}% present` };
    });
}

/** " · N absences in 30 days" for each student absent three times or more in the last 30 days. */
export function frequentAbsenceNotes(records: readonly Rec[], now = new Date()): Map<string, string> {
  const since = localDaysAgo(30, now);
  const counts = new Map<string, number>();
  for (const record of records) {
    const studentId = recordStudentId(record);
    if (!studentId || record.status !== 'ABSENT' || dayText(record) < since) continue;
    counts.set(studentId, (counts.get(studentId) ?? 0) + 1);
  }
  const notes = new Map<string, string>();
  for (const [id, n] of counts) if (n >= 3) notes.set(id, ` · ${n} absences in 30 days`);
  return notes;
}
