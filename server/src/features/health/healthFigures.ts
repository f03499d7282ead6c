/**
 * A month's headline figures worked out from the school's own records: student attendance, scores,
 * incidents, staff sign-ins, risk bands by attendance, transport and hostel use. Every figure a
 * record kind cannot give stays null, so the page says "Not measured" rather than show a made-up 0.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { MONTH_FIGURES, monthRecordsSql, RECORD_MONTH_SQL, type MonthCollection } from '../../storage/schema.js';

export interface MonthKey {
  year: number;
  month: number;
}

export interface HeadlineFigures {
  attendanceTrend: { currentRate: number | null; previousRate: number | null; delta: number | null };
  riskDistribution: { high: number; medium: number; low: number; total: number };
  academicTrend: { currentAverage: number | null; previousAverage: number | null; delta: number | null };
  disciplinaryTrend: { currentCount: number; previousCount: number; delta: number };
  staffPunctuality: {
    onTimeRate: number | null;
    lateCount: number;
    totalRecords: number;
    byStaff: Array<{ staff: string; name: string; lateCount: number; totalRecords: number; onTimeRate: number }>;
  };
  transportUtilization: {
    studentsUsingTransport: number;
    totalSeatingCapacity: number;
    utilizationRate: number | null;
  };
  hostelOccupancy: { occupiedCount: number; totalCapacity: number; occupancyRate: number | null };
}

export const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;

export const monthLabel = ({ year, month }: MonthKey) => `${MONTH_NAMES[month - 1]} ${year}`;
export const previousMonth = ({ year, month }: MonthKey): MonthKey =>
  month === 1 ? { year: year - 1, month: 12 } : { year, month: month - 1 };
export const nextMonth = ({ year, month }: MonthKey): MonthKey =>
  month === 12 ? { year: year + 1, month: 1 } : { year, month: month + 1 };
export const monthOf = (ms: number): MonthKey => {
  const d = new Date(ms);
  return { year: d.getUTCFullYear(), month: d.getUTCMonth() + 1 };
};
/** Orders months: negative when a is earlier. */
export const compareMonths = (a: MonthKey, b: MonthKey) => a.year - b.year || a.month - b.month;

export function periodOf({ year, month }: MonthKey) {
  const start = Date.UTC(year, month - 1, 1);
  const end = Date.UTC(year, month, 1) - 1;
  return { periodStart: new Date(start).toISOString(), periodEnd: new Date(end).toISOString() };
}

const round1 = (n: number) => Math.round(n * 10) / 10;
const rate = (part: number, whole: number) => (whole > 0 ? round1((part / whole) * 100) : null);
const diff = (a: number | null, b: number | null) => (a === null || b === null ? null : round1(a - b));

function live(storage: Storage, collection: string, schoolId: string): StoredRecord[] {
  return storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 200_000 }).items;
}

const monthText = ({ year, month }: MonthKey) => `${year}-${String(month).padStart(2, '0')}`;

const PRESENT_SQL = `status IN ('PRESENT', 'LATE')`;
/** Excused marks and leave are left out of a rate. */
const COUNTED_SQL = `COALESCE(status, '') NOT IN ('EXCUSED', 'ON_LEAVE')`;
const count = (condition: string) => `SUM(CASE WHEN ${condition} THEN 1 ELSE 0 END)`;

interface MonthQuery {
  /** The sums, over the collection's `MONTH_FIGURES` by name. */
  sums: string;
  /** Which of the month's records count, by the same names. */
  where?: string;
  /** Names the sums are grouped by, after the month. */
  groupBy?: readonly string[];
}

/**
 * Sums of a collection's live records dated within the given months, grouped by month. Worked out
 * in SQL from the collection's month index alone (see `MONTH_FIGURES`): a year of a large school's
 * registers is several hundred thousand records, which read and parsed here held every other
 * answer of the server for seconds, and a month of them parsed in SQL still took a second.
 */
function monthSums<T>(
  storage: Storage,
  collection: MonthCollection,
  schoolId: string,
  months: readonly MonthKey[],
  query: MonthQuery,
): Array<T & { month: string }> {
  const columns = Object.entries(MONTH_FIGURES[collection]).map(([name, sql]) => `, ${sql} AS ${name}`);
  const groups = ['month', ...(query.groupBy ?? [])].join(', ');
  return storage.db
    .prepare(
      `SELECT ${groups}, ${query.sums} FROM (
         SELECT ${RECORD_MONTH_SQL} AS month${columns.join('')} ${monthRecordsSql(collection, months.length)})
       ${query.where ? `WHERE ${query.where}` : ''}
       GROUP BY ${groups}`,
    )
    .all(schoolId, ...months.map(monthText)) as Array<T & { month: string }>;
}

interface Marks {
  counted: number;
  present: number;
}

const rateOf = (marks: Marks | undefined) => (marks ? rate(marks.present, marks.counted) : null);

function staffName(storage: Storage, id: string): string {
  const person = (storage.getRecord('teachers', id) ?? storage.getRecord('non_teaching_staff', id))?.data ?? {};
  return [person.firstName, person.lastName].filter((p) => typeof p === 'string' && p).join(' ') || 'A member of staff';
}

/** Students by risk band from their attendance this month: under 75% high, under 90% medium. */
function riskBands(students: StoredRecord[], byStudent: ReadonlyMap<string, Marks>) {
  const bands = { high: 0, medium: 0, low: 0, total: students.length };
  for (const s of students) {
    const r = rateOf(byStudent.get(s.id));
    if (r !== null && r < 75) bands.high += 1;
    else if (r !== null && r < 90) bands.medium += 1;
    else bands.low += 1;
  }
  return bands;
}

/** The staff sign-ins of the month (present or late), per member of staff. */
function punctuality(storage: Storage, schoolId: string, key: MonthKey): HeadlineFigures['staffPunctuality'] {
  const rows = monthSums<{ staff: unknown; total: number; late: number }>(
    storage,
    'staff_attendance',
    schoolId,
    [key],
    {
      sums: `COUNT(*) AS total, ${count(`flaggedLate OR status = 'LATE'`)} AS late`,
      where: PRESENT_SQL,
      groupBy: ['staff'],
    },
  );
  // A sign-in that names no one still counts in the school's rate.
  const signed = rows.reduce((n, r) => n + r.total, 0);
  const byStaff = rows
    .filter((r): r is typeof r & { staff: string } => typeof r.staff === 'string' && r.staff !== '')
    .map((r) => ({
      staff: r.staff,
      name: staffName(storage, r.staff),
      lateCount: r.late,
      totalRecords: r.total,
      onTimeRate: rate(r.total - r.late, r.total) ?? 0,
    }))
    .sort((a, b) => b.lateCount - a.lateCount || a.name.localeCompare(b.name));
  const lateCount = byStaff.reduce((n, s) => n + s.lateCount, 0);
  return {
    onTimeRate: rate(signed - lateCount, signed),
    lateCount,
    totalRecords: signed,
    byStaff,
  };
}

function transport(
  storage: Storage,
  schoolId: string,
  students: StoredRecord[],
): HeadlineFigures['transportUtilization'] {
  const vehicles = live(storage, 'transportation', schoolId).map((r) => r.data);
  const seats = vehicles
    .filter((v) => v.status !== 'UNDER_MAINTENANCE' && v.status !== 'OUT_OF_SERVICE')
    .reduce((n, v) => n + (typeof v.seatingCapacity === 'number' ? v.seatingCapacity : 0), 0);
  const riders = students.filter((s) => Boolean(s.data.transportation ?? s.data.transport)).length;
  return { studentsUsingTransport: riders, totalSeatingCapacity: seats, utilizationRate: rate(riders, seats) };
}

function hostel(storage: Storage, schoolId: string): HeadlineFigures['hostelOccupancy'] {
  const rooms = live(storage, 'rooms', schoolId).map((r) => r.data);
  const capacity = rooms.reduce((n, v) => n + (typeof v.capacity === 'number' ? v.capacity : 0), 0);
  const occupied = live(storage, 'room_allocations', schoolId).filter((r) => r.data.status === 'ACTIVE').length;
  return { occupiedCount: occupied, totalCapacity: capacity, occupancyRate: rate(occupied, capacity) };
}

/** The month's headline figures, each compared with the month before. */
export function headlineFigures(storage: Storage, schoolId: string, key: MonthKey): HeadlineFigures {
  const before = previousMonth(key);
  const [thisText, beforeText] = [monthText(key), monthText(before)];
  const students = live(storage, 'students', schoolId);

  const marks = monthSums<Marks & { student: unknown }>(storage, 'attendance', schoolId, [key, before], {
    sums: `${count(COUNTED_SQL)} AS counted, ${count(`${COUNTED_SQL} AND ${PRESENT_SQL}`)} AS present`,
    groupBy: ['student'],
  });
  const monthMarks = (text: string) =>
    marks
      .filter((m) => m.month === text)
      .reduce((sum, m) => ({ counted: sum.counted + m.counted, present: sum.present + m.present }), {
        counted: 0,
        present: 0,
      });
  const studentMarks = new Map(
    marks.filter((m) => m.month === thisText && typeof m.student === 'string').map((m) => [m.student as string, m]),
  );
  const currentRate = rateOf(monthMarks(thisText));
  const previousRate = rateOf(monthMarks(beforeText));

  // A score counts when a number from 0 to 100.
  const scores = monthSums<{ total: number | null; n: number }>(storage, 'grade_records', schoolId, [key, before], {
    sums: 'SUM(score) AS total, COUNT(score) AS n',
    where: 'score BETWEEN 0 AND 100',
  });
  const average = (text: string) => {
    const row = scores.find((r) => r.month === text);
    return row && row.n > 0 ? round1((row.total ?? 0) / row.n) : null;
  };
  const currentAverage = average(thisText);
  const previousAverage = average(beforeText);

  const incidents = monthSums<{ n: number }>(storage, 'disciplinary_records', schoolId, [key, before], {
    sums: 'COUNT(*) AS n',
  });
  const incidentsIn = (text: string) => incidents.find((r) => r.month === text)?.n ?? 0;
  const currentCount = incidentsIn(thisText);
  const previousCount = incidentsIn(beforeText);
  return {
    attendanceTrend: { currentRate, previousRate, delta: diff(currentRate, previousRate) },
    riskDistribution: riskBands(students, studentMarks),
    academicTrend: { currentAverage, previousAverage, delta: diff(currentAverage, previousAverage) },
    disciplinaryTrend: { currentCount, previousCount, delta: currentCount - previousCount },
    staffPunctuality: punctuality(storage, schoolId, key),
    transportUtilization: transport(storage, schoolId, students),
    hostelOccupancy: hostel(storage, schoolId),
  };
}
