/**
 * A month's headline figures worked out from the school's own records: student attendance, scores,
 * incidents, staff sign-ins, risk bands by attendance, transport and hostel use. Every figure a
 * record kind cannot give stays null, so the page says "Not measured" rather than show a made-up 0.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';

type Data = Record<string, unknown>;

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

// Records without a `date` of their own (score records) count in the month they were written.
const dateKey = (data: Data) => {
  const at = typeof data.date === 'string' ? data.date : data.createdAt;
  return typeof at === 'string' ? at.slice(0, 7) : '';
};
const monthText = ({ year, month }: MonthKey) => `${year}-${String(month).padStart(2, '0')}`;
const refId = (value: unknown): string | null =>
  typeof value === 'string'
    ? value
    : value && typeof value === 'object'
      ? (((value as Data).id as string) ?? null)
      : null;

/** The records of one collection dated within the month (by their `date` field). */
function inMonth(records: StoredRecord[], key: MonthKey): Data[] {
  const text = monthText(key);
  return records.map((r) => r.data).filter((d) => dateKey(d) === text);
}

const PRESENT = new Set(['PRESENT', 'LATE']);
const COUNTED = (d: Data) => d.status !== 'EXCUSED' && d.status !== 'ON_LEAVE';

function attendanceRate(rows: Data[]): number | null {
  const counted = rows.filter(COUNTED);
  return rate(counted.filter((d) => PRESENT.has(String(d.status))).length, counted.length);
}

function scoreAverage(rows: Data[]): number | null {
  const scores = rows
    .map((d) => (typeof d.percentage === 'number' ? d.percentage : typeof d.score === 'number' ? d.score : null))
    .filter((n): n is number => n !== null && n >= 0 && n <= 100);
  return scores.length ? round1(scores.reduce((a, b) => a + b, 0) / scores.length) : null;
}

function staffName(storage: Storage, id: string): string {
  const person = (storage.getRecord('teachers', id) ?? storage.getRecord('non_teaching_staff', id))?.data ?? {};
  return [person.firstName, person.lastName].filter((p) => typeof p === 'string' && p).join(' ') || 'A member of staff';
}

/** Students by risk band from their attendance this month: under 75% high, under 90% medium. */
function riskBands(students: StoredRecord[], rows: Data[]) {
  const byStudent = new Map<string, Data[]>();
  for (const row of rows) {
    const id = refId(row.student);
    if (id) byStudent.set(id, [...(byStudent.get(id) ?? []), row]);
  }
  const bands = { high: 0, medium: 0, low: 0, total: students.length };
  for (const s of students) {
    const r = attendanceRate(byStudent.get(s.id) ?? []);
    if (r !== null && r < 75) bands.high += 1;
    else if (r !== null && r < 90) bands.medium += 1;
    else bands.low += 1;
  }
  return bands;
}

function punctuality(storage: Storage, rows: Data[]): HeadlineFigures['staffPunctuality'] {
  const signed = rows.filter((d) => PRESENT.has(String(d.status)));
  const per = new Map<string, { late: number; total: number }>();
  for (const row of signed) {
    const id = refId(row.staff);
    if (!id) continue;
    const p = per.get(id) ?? { late: 0, total: 0 };
    p.total += 1;
    if (row.late === true || row.status === 'LATE') p.late += 1;
    per.set(id, p);
  }
  const byStaff = [...per.entries()]
    .map(([staff, p]) => ({
      staff,
      name: staffName(storage, staff),
      lateCount: p.late,
      totalRecords: p.total,
      onTimeRate: rate(p.total - p.late, p.total) ?? 0,
    }))
    .sort((a, b) => b.lateCount - a.lateCount || a.name.localeCompare(b.name));
  const lateCount = byStaff.reduce((n, s) => n + s.lateCount, 0);
  return {
    onTimeRate: rate(signed.length - lateCount, signed.length),
    lateCount,
    totalRecords: signed.length,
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
  const attendance = live(storage, 'attendance', schoolId);
  const scores = live(storage, 'grade_records', schoolId);
  const incidents = live(storage, 'disciplinary_records', schoolId);
  const staffRows = live(storage, 'staff_attendance', schoolId);
  const students = live(storage, 'students', schoolId);
  const thisMonth = inMonth(attendance, key);
  const currentRate = attendanceRate(thisMonth);
  const previousRate = attendanceRate(inMonth(attendance, before));
  const currentAverage = scoreAverage(inMonth(scores, key));
  const previousAverage = scoreAverage(inMonth(scores, before));
  const currentCount = inMonth(incidents, key).length;
  const previousCount = inMonth(incidents, before).length;
  return {
    attendanceTrend: { currentRate, previousRate, delta: diff(currentRate, previousRate) },
    riskDistribution: riskBands(students, thisMonth),
    academicTrend: { currentAverage, previousAverage, delta: diff(currentAverage, previousAverage) },
    disciplinaryTrend: { currentCount, previousCount, delta: currentCount - previousCount },
    staffPunctuality: punctuality(storage, inMonth(staffRows, key)),
    transportUtilization: transport(storage, schoolId, students),
    hostelOccupancy: hostel(storage, schoolId),
  };
}
