import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Storage } from '../../../storage/db.js';
import { headlineFigures } from '../healthFigures.js';

const SCHOOL = 'school-1';
const MAY = { year: 2026, month: 5 };
let storage: Storage;
let next = 0;

/** Keeps a record of the school (or of `schoolId`), deleted when asked. */
function put(
  collection: string,
  data: Record<string, unknown>,
  options: { id?: string; deleted?: boolean; schoolId?: string } = {},
) {
  next += 1;
  storage.putRecord({
    collection,
    id: options.id ?? `${collection}-${next}`,
    schoolId: options.schoolId ?? SCHOOL,
    updatedMs: next,
    deleted: options.deleted ?? false,
    version: null,
    data,
  });
}
const mark = (day: string, student: unknown, status: string) => put('attendance', { date: day, student, status });
const signIn = (staff: unknown, status: string, late?: boolean) =>
  put('staff_attendance', { date: '2026-05-04', staff, status, ...(late === undefined ? {} : { late }) });

beforeEach(() => {
  storage = new Storage(null);
  for (const id of ['s1', 's2', 's3']) put('students', { firstName: id }, { id });
  put('teachers', { firstName: 'Ada', lastName: 'Obi' }, { id: 't1' });
});
afterEach(() => storage.db.close());

describe("a month's headline figures", () => {
  it('counts the registers, scores, incidents and sign-ins dated in the month and the month before', () => {
    // s1 (a reference as text): 2 present of 3 counted, the excused mark left out: high risk.
    for (const status of ['PRESENT', 'ABSENT', 'LATE', 'EXCUSED']) mark('2026-05-04', 's1', status);
    // s2 (a reference as an object): 8 of 10: medium risk.
    for (let i = 0; i < 10; i += 1) mark('2026-05-05', { id: 's2' }, i < 8 ? 'PRESENT' : 'ABSENT');
    // s3: one mark with no date, counted in the month it was written.
    put('attendance', { createdAt: '2026-05-06T08:00:00.000Z', student: 's3', status: 'PRESENT' });
    // Not counted: deleted, another month ahead, another school.
    put('attendance', { date: '2026-05-04', student: 's3', status: 'ABSENT' }, { deleted: true });
    mark('2026-06-01', 's3', 'ABSENT');
    put('attendance', { date: '2026-05-04', student: 's3', status: 'ABSENT' }, { schoolId: 'school-2' });
    mark('2026-04-30', 's1', 'PRESENT');
    mark('2026-04-30', 's1', 'ABSENT');

    // A percentage, else a score, when it is a number from 0 to 100; one out of range is left out.
    put('grade_records', { createdAt: '2026-05-02T00:00:00.000Z', percentage: 80 });
    put('grade_records', { createdAt: '2026-05-02T00:00:00.000Z', score: 60 });
    put('grade_records', { createdAt: '2026-05-02T00:00:00.000Z', percentage: 150, score: 70 });
    put('grade_records', { createdAt: '2026-05-02T00:00:00.000Z', percentage: '90', score: 40 });
    put('grade_records', { createdAt: '2026-04-02T00:00:00.000Z', percentage: 70 });

    put('disciplinary_records', { date: '2026-05-03' });
    put('disciplinary_records', { date: '2026-05-20' });
    put('disciplinary_records', { date: '2026-04-20' });

    // Late by its flag or its status; an absence is no sign-in; a sign-in naming no one counts for the school.
    signIn('t1', 'PRESENT', true);
    signIn({ id: 't1' }, 'PRESENT', false);
    signIn('t1', 'LATE');
    signIn('staff-9', 'PRESENT');
    signIn('staff-9', 'ABSENT');
    signIn(null, 'PRESENT');

    const figures = headlineFigures(storage, SCHOOL, MAY);
    expect(figures.attendanceTrend).toEqual({ currentRate: 78.6, previousRate: 50, delta: 28.6 });
    expect(figures.riskDistribution).toEqual({ high: 1, medium: 1, low: 1, total: 3 });
    expect(figures.academicTrend).toEqual({ currentAverage: 60, previousAverage: 70, delta: -10 });
    expect(figures.disciplinaryTrend).toEqual({ currentCount: 2, previousCount: 1, delta: 1 });
    expect(figures.staffPunctuality).toEqual({
      onTimeRate: 60,
      lateCount: 2,
      totalRecords: 5,
      byStaff: [
        { staff: 't1', name: 'Ada Obi', lateCount: 2, totalRecords: 3, onTimeRate: 33.3 },
        { staff: 'staff-9', name: 'A member of staff', lateCount: 0, totalRecords: 1, onTimeRate: 100 },
      ],
    });
  });

  it("counts the month's marks of a school with more than 200,000 register marks", () => {
    // A year of a large school's registers; the month's one mark was written last.
    storage.db
      .prepare(
        `WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 199999)
         INSERT INTO records (collection, id, school_id, updated_ms, deleted, data)
         SELECT 'attendance', 'old-' || i, ?, i, 0, json_object('date', '2026-04-01', 'student', 's1', 'status', 'PRESENT')
         FROM k`,
      )
      .run(SCHOOL);
    next = 300_000;
    mark('2026-05-04', 's1', 'ABSENT');
    const figures = headlineFigures(storage, SCHOOL, MAY);
    expect(figures.attendanceTrend).toEqual({ currentRate: 0, previousRate: 100, delta: -100 });
    expect(figures.riskDistribution.high).toBe(1);
  });
});
