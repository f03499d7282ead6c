import { beforeAll, describe, expect, it, vi } from 'vitest';
import { buildAnalyticsContext, localDayKey, type AnalyticsDb } from '@/core/data/analytics/schoolAnalytics';
import { readOnlySelect } from '@/core/data/readOnlySql';
import { insertRows, useFreshDatabase } from '@/core/data/schema/views/testRows';
import type { SqlHandle, SqlValue } from '@/core/data/sqlBridge';
import { dayAfter, loadDashboardFigures } from './dashboardFigures';
import { glanceGroups } from './dashboardTiles';

const db = useFreshDatabase();
const today = localDayKey();
const TERM = 'term-now';
const OTHER_TERM = 'term-other';

/** The figures' own way in: read-only statements only. */
const readOnly = (handle: SqlHandle): AnalyticsDb => ({
  select: (query, values) => readOnlySelect(handle, query, values),
});

/** Many rows of one table in a single statement. */
async function insertMany(table: string, rows: Array<Record<string, SqlValue>>) {
  const columns = Object.keys(rows[0]);
  const tuple = `(${columns.map(() => '?').join(', ')})`;
  await db.handle.execute(
    `INSERT INTO ${table} (${columns.join(', ')}) VALUES ${rows.map(() => tuple).join(', ')}`,
    rows.flatMap((row) => columns.map((c) => row[c])),
  );
}

const marks = (school: string, status: string, n: number, date = today, person = 'student_id') =>
  Array.from({ length: n }, (_, i) => ({
    id: `${school}-${status}-${date}-${i}`,
    school_id: school,
    [person]: `${status}-${i}`,
    status,
    date,
  }));

const PERSON = { first_name: 'A', last_name: 'B' };
const student = (id: string, fields: Record<string, SqlValue>) =>
  ({ id, school_id: 'reg', student_id: id, ...PERSON, ...fields }) as Record<string, SqlValue>;
const teacher = (id: string, fields: Record<string, SqlValue>) =>
  ['teachers', { id, school_id: 'reg', ...PERSON, email: `${id}@x`, staff_type: 'TEACHING', ...fields }] as const;
const nonTeaching = (id: string, fields: Record<string, SqlValue>) =>
  [
    'non_teaching_staff',
    { id, school_id: 'reg', ...PERSON, email: `${id}@x`, role: 'CLEANER', role_category: 'SUPPORT', ...fields },
  ] as const;
const CASE = { date: '2026-01-01', type: 'MISCONDUCT', title: 'Case' };
const LOAN = { book_id: 'b', borrower: '{}', date_borrowed: '2026-01-01' };
const LOG = { item_type: 'Facility', item_type_ref: 'Facility', item_id: 'f', issue: 'Broken' };
const EVENT = { title: 'E', description: '', type: 'GENERAL', category: 'GENERAL' };

async function figuresOf(school: string, termId: string | null = TERM, through: AnalyticsDb = readOnly(db.handle)) {
  const ctx = await buildAnalyticsContext({ schoolId: school, termId, db: through });
  return loadDashboardFigures(ctx, today);
}

const tileOf = (groups: ReturnType<typeof glanceGroups>, label: string) =>
  groups.flatMap((g) => g.tiles).find((t) => t.label === label)!;

beforeAll(async () => {
  await insertRows(db.handle, [
    ['terms', { id: TERM, name: 'Second', start: dayAfter(today, -30), end: `${dayAfter(today, 30)}T00:00:00.000Z` }],
    ['terms', { id: OTHER_TERM, name: 'First', start: dayAfter(today, -120), end: dayAfter(today, -60) }],
  ]);
  // "reg": a register of 40 marked today, 34 present of whom 3 late; the roll and staff around it.
  await insertMany('attendance', [
    ...marks('reg', 'PRESENT', 31),
    ...marks('reg', 'LATE', 3),
    ...marks('reg', 'ABSENT', 6),
    ...marks('reg', 'NOT_MARKED', 4),
    ...marks('reg', 'PRESENT', 5, dayAfter(today, -1)),
  ]);
  await insertMany('students', [
    ...['a', 'b', 'c'].map((id) => student(`reg-${id}`, { status: 'ACTIVE', is_external_candidate: 0 })),
    student('reg-null-status', { status: null, is_external_candidate: null }),
    student('reg-withdrawn', { status: 'WITHDRAWN', is_external_candidate: 0 }),
    student('reg-external', { status: 'ACTIVE', is_external_candidate: 1 }),
    student('reg-graduate', { status: 'GRADUATED', is_external_candidate: 0 }),
  ]);
  await insertRows(db.handle, [
    ['students', student('reg-left', { status: 'ACTIVE', graduated_at: '2025-07-20' })],
    teacher('reg-t1', { status: null }),
    teacher('reg-t2', { status: 'PENDING' }),
    nonTeaching('reg-n1', { status: 'APPROVED' }),
    nonTeaching('reg-n2', { status: 'APPROVED', is_active: 0 }),
  ]);
  // "rate": 112 of 125 staff signed in, 89.6 %.
  await insertMany('staff_attendance', [
    ...marks('rate', 'PRESENT', 112, today, 'staff_id'),
    ...marks('rate', 'ABSENT', 13, today, 'staff_id'),
  ]);

  // "fees": this term's bills and payments, and everything the fees figures must leave out.
  const now = `${today}T09:00:00.000Z`;
  const inTerm = `${dayAfter(today, -10)}T09:00:00.000Z`;
  const pay = (id: string, amount: number, fields: Record<string, SqlValue>) =>
    ['payments', { id, school_id: 'fees', student_id: 's1', amount, status: 'SUCCESSFUL', ...fields }] as const;
  await insertRows(db.handle, [
    ['invoices', { id: 'bill-over', school_id: 'fees', student_id: 's1', term_id: TERM, total_amount: 10_000 }],
    ['invoices', { id: 'bill-part', school_id: 'fees', student_id: 's2', term_id: TERM, total_amount: 20_000 }],
    ['invoices', { id: 'bill-old', school_id: 'fees', student_id: 's3', term_id: OTHER_TERM, total_amount: 5_000 }],
    pay('p-over', 12_000, { invoice_id: 'bill-over', term_id: TERM, date: inTerm }),
    pay('p-part', 5_000, { invoice_id: 'bill-part', term_id: TERM, date: now }),
    pay('p-termless', 700, { date: inTerm }),
    pay('p-other-term', 900, { term_id: OTHER_TERM, date: inTerm }),
    pay('p-pending', 4_000, { term_id: TERM, date: now, status: 'PENDING' }),
    pay('p-gone', 4_000, { term_id: TERM, date: now, _deleted: 1 }),
  ]);

  // "school": open cases, overdue books, repairs and the week's events.
  await insertRows(db.handle, [
    ['disciplinary_records', { id: 'd1', school_id: 'school', student_id: 's', ...CASE, status: null }],
    ['disciplinary_records', { id: 'd2', school_id: 'school', student_id: 's', ...CASE, status: 'CLOSED' }],
    [
      'disciplinary_records',
      { id: 'd3', school_id: 'school', student_id: 's', ...CASE, status: 'OPEN', is_resolved: 1 },
    ],
    [
      'book_loans',
      { id: 'l1', school_id: 'school', ...LOAN, status: 'BORROWED', due_date: `${dayAfter(today, -2)}T10:00:00Z` },
    ],
    ['book_loans', { id: 'l2', school_id: 'school', ...LOAN, status: 'OVERDUE', due_date: dayAfter(today, -1) }],
    ['book_loans', { id: 'l3', school_id: 'school', ...LOAN, status: 'BORROWED', due_date: today }],
    [
      'book_loans',
      {
        id: 'l4',
        school_id: 'school',
        ...LOAN,
        status: 'BORROWED',
        due_date: dayAfter(today, -5),
        date_returned: today,
      },
    ],
    ['maintenance_logs', { id: 'm1', school_id: 'school', ...LOG, status: null }],
    ['maintenance_logs', { id: 'm2', school_id: 'school', ...LOG, status: 'RESOLVED' }],
    ...[0, 7, 8, -1].map(
      (days) =>
        [
          'events',
          { id: `e${days}`, school_id: 'school', ...EVENT, start_date: `${dayAfter(today, days)}T08:00:00Z` },
        ] as const,
    ),
  ]);
});

describe('"At a glance" counted through the SQL bridge', () => {
  it('reads a register of 40 marked, 34 present and 3 late as 85% with the Warn tone, and who is on roll', async () => {
    const figures = await figuresOf('reg');
    expect(figures.students).toEqual({ enrolled: 4, marked: 40, present: 34, late: 3, rate: 85 });
    expect(figures.staff).toMatchObject({ total: 2, teachers: 1, nonTeaching: 1, pending: 1 });
    const tile = tileOf(glanceGroups(figures, 'Second'), 'Student attendance');
    expect(tile).toMatchObject({ value: '85%', tone: 'warn', bar: 85 });
    expect(tile.line).toBe('34 present of 40 marked · 3 late · 4 on roll');
  });

  it('judges the tone before rounding: 89.6 % shows 90% with the Warn tone', async () => {
    const figures = await figuresOf('rate');
    expect(figures.staff.rate).toBe(89.6);
    expect(tileOf(glanceGroups(figures, 'Second'), 'Staff attendance')).toMatchObject({
      value: '90%',
      tone: 'warn',
      line: '112 in of 125 signed · 0 staff',
    });
  });

  it('shows no rate, no bar and no tone before any register is taken', async () => {
    const tile = tileOf(glanceGroups(await figuresOf('nobody'), 'Second'), 'Student attendance');
    expect(tile).toEqual({
      label: 'Student attendance',
      value: '—',
      bar: undefined,
      tone: undefined,
      line: 'No register taken yet today',
      to: 'attendance/students',
    });
  });

  it("counts this term's fees: pending and other terms' payments left out, a term-less one dated in term kept, overpayment capped", async () => {
    const { fees } = await figuresOf('fees');
    expect(fees).toEqual({
      collectedTerm: 12_000 + 5_000 + 700,
      paymentsTerm: 3,
      collectedToday: 5_000,
      paymentsToday: 1,
      billedTerm: 30_000,
      collectionRate: 50,
      outstanding: 15_000 + 5_000,
      owing: 2,
    });
  });

  it('without a current term counts no term figures, while outstanding and today still count', async () => {
    const figures = await figuresOf('fees', null);
    const groups = glanceGroups(figures, null);
    expect(groups[1].note).toBe('No current term set');
    expect(tileOf(groups, 'Collected this term')).toMatchObject({ value: '₦0', line: '0 payments' });
    expect(tileOf(groups, 'Collection rate')).toMatchObject({ value: '—', line: 'Nothing billed this term' });
    expect(tileOf(groups, 'Outstanding fees')).toMatchObject({
      value: '₦20,000',
      line: '2 students owing · all terms',
    });
    expect(tileOf(groups, 'Collected today')).toMatchObject({ value: '₦5,000', line: '1 payment' });
  });

  it('counts open cases, overdue loans, open repairs, and events from today to seven days ahead', async () => {
    const figures = await figuresOf('school');
    expect(figures).toMatchObject({ openDiscipline: 1, overdueBooks: 2, openMaintenance: 1, eventsThisWeek: 2 });
  });

  it('a database without book loans counts that figure 0 and the others as before', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const lacking: AnalyticsDb = {
      select: (query, values) =>
        /book_loans/.test(query)
          ? Promise.reject(new Error('no such table: book_loans'))
          : readOnly(db.handle).select(query, values),
    };
    const figures = await figuresOf('school', TERM, lacking);
    expect(figures).toMatchObject({ openDiscipline: 1, overdueBooks: 0, openMaintenance: 1, eventsThisWeek: 2 });
    vi.restoreAllMocks();
  });
});
