/**
 * The administrator's "At a glance" figures, counted from this computer's own records so that they
 * work offline: thirteen aggregate statements run at once over the one connection.
 */
import {
  analyticsSelect,
  analyticsSelectOne,
  approvedStaffSql,
  collectedPaymentsSql,
  lateSql,
  localDayKey,
  markedSql,
  notDeletedSql,
  pendingStaffSql,
  percentOf,
  presentSql,
  currentStudentSql,
  toNumber,
  type AnalyticsContext,
} from '@/core/data/analytics/schoolAnalytics';

export interface DashboardFigures {
  today: string;
  students: { enrolled: number; marked: number; present: number; late: number; rate: number | null };
  staff: {
    total: number;
    teachers: number;
    nonTeaching: number;
    pending: number;
    marked: number;
    present: number;
    late: number;
    rate: number | null;
  };
  fees: {
    collectedTerm: number;
    paymentsTerm: number;
    collectedToday: number;
    paymentsToday: number;
    billedTerm: number;
    collectionRate: number | null;
    outstanding: number;
    owing: number;
  };
  openDiscipline: number;
  overdueBooks: number;
  openMaintenance: number;
  eventsThisWeek: number;
}

/** The stores whose changes move a figure: a sync that brings or sends one of them recounts. */
export const DASHBOARD_STORES: ReadonlySet<string> = new Set([
  'attendance',
  'staff_attendance',
  'students',
  'teachers',
  'non_teaching_staff',
  'invoices',
  'payments',
  'disciplinary_records',
  'book_loans',
  'maintenance_logs',
  'events',
  'sessions',
  'terms',
]);

const when = (condition: string) => `SUM(CASE WHEN ${condition} THEN 1 ELSE 0 END)`;

/** The local calendar day `days` after `today` (a year-month-day text). */
export function dayAfter(today: string, days: number): string {
  const [y, m, d] = today.split('-').map(Number);
  return localDayKey(new Date(y, m - 1, d + days));
}

interface Marks {
  marked?: number;
  present?: number;
  late?: number;
}
interface StaffCounts {
  approved?: number;
  pending?: number;
}
interface Money {
  total?: number;
  count?: number;
}

function registerOf(ctx: AnalyticsContext, table: string, today: string) {
  return analyticsSelectOne<Marks>(
    ctx,
    `SELECT COUNT(*) AS marked, ${when(presentSql('a'))} AS present, ${when(lateSql('a'))} AS late
     FROM ${table} a
     WHERE +a.school_id = ? AND ${notDeletedSql('a')} AND ${markedSql('a')} AND a.date >= ? AND a.date < ?`,
    // Every text whose first ten characters are today's key sorts from that key to the next day's:
    // the range reads the day off the date index instead of every register ever taken (the "+" keeps
    // the planner from preferring the school index, which holds every mark of this one school).
    [ctx.schoolId, today, dayAfter(today, 1)],
  );
}

function staffOf(ctx: AnalyticsContext, table: string) {
  return analyticsSelectOne<StaffCounts>(
    ctx,
    `SELECT ${when(approvedStaffSql('t'))} AS approved, ${when(pendingStaffSql('t'))} AS pending
     FROM ${table} t WHERE t.school_id = ?`,
    [ctx.schoolId],
  );
}

const SUCCESSFUL_PAYMENT = `${notDeletedSql('p')} AND UPPER(COALESCE(p.status, '')) = 'SUCCESSFUL'`;

/**
 * Counts every figure for `today` (the local day key). `ctx` holds the current term alone, or no
 * term (then the term's bills and payments count nothing).
 */
export async function loadDashboardFigures(ctx: AnalyticsContext, today = localDayKey()): Promise<DashboardFigures> {
  const school = ctx.schoolId;
  const hasTerm = ctx.termId !== null && ctx.termIds !== null;
  const collected = collectedPaymentsSql(ctx);
  const none = Promise.resolve({});

  const [
    enrolled,
    students,
    teachers,
    nonTeaching,
    staffMarks,
    billed,
    owing,
    collectedTerm,
    collectedToday,
    discipline,
    books,
    maintenance,
    events,
  ] = await Promise.all([
    analyticsSelectOne<{ n: number }>(
      ctx,
      `SELECT COUNT(*) AS n FROM students s WHERE s.school_id = ? AND ${currentStudentSql('s')}`,
      [school],
    ),
    registerOf(ctx, 'attendance', today),
    staffOf(ctx, 'teachers'),
    staffOf(ctx, 'non_teaching_staff'),
    registerOf(ctx, 'staff_attendance', today),
    hasTerm
      ? analyticsSelectOne<{ billed: number; paid: number }>(
          ctx,
          // An overpaid bill adds only its total, so overpayments never lift the rate past 100 %.
          `SELECT SUM(COALESCE(i.total_amount, 0)) AS billed,
             SUM(MIN(COALESCE(i.amount_paid, 0), COALESCE(i.total_amount, 0))) AS paid
           FROM invoices_with_details i WHERE i.school_id = ? AND i.term_id = ?`,
          [school, ctx.termId],
        )
      : none,
    analyticsSelectOne<{ outstanding: number; owing: number }>(
      ctx,
      `SELECT SUM(CASE WHEN i.balance > 0 THEN i.balance ELSE 0 END) AS outstanding,
         COUNT(DISTINCT CASE WHEN i.balance > 0 THEN i.student_id END) AS owing
       FROM invoices_with_details i WHERE i.school_id = ?`,
      [school],
    ),
    hasTerm
      ? analyticsSelectOne<Money>(
          ctx,
          `SELECT SUM(p.amount) AS total, COUNT(*) AS count FROM payments p WHERE 1 = 1${collected.sql}`,
          collected.params,
        )
      : none,
    analyticsSelectOne<Money>(
      ctx,
      `SELECT SUM(p.amount) AS total, COUNT(*) AS count FROM payments p
       WHERE p.school_id = ? AND ${SUCCESSFUL_PAYMENT} AND substr(p.date, 1, 10) = ?`,
      [school, today],
    ),
    analyticsSelectOne<{ n: number }>(
      ctx,
      `SELECT COUNT(*) AS n FROM disciplinary_records d
       WHERE d.school_id = ? AND ${notDeletedSql('d')} AND COALESCE(d.is_resolved, 0) = 0
         AND UPPER(COALESCE(d.status, 'OPEN')) NOT IN ('RESOLVED', 'CLOSED')`,
      [school],
    ),
    analyticsSelectOne<{ n: number }>(
      ctx,
      `SELECT COUNT(*) AS n FROM book_loans b
       WHERE b.school_id = ? AND ${notDeletedSql('b')} AND UPPER(COALESCE(b.status, '')) IN ('BORROWED', 'OVERDUE')
         AND b.date_returned IS NULL AND date(b.due_date) < ?`,
      [school, today],
    ),
    analyticsSelectOne<{ n: number }>(
      ctx,
      `SELECT COUNT(*) AS n FROM maintenance_logs m
       WHERE m.school_id = ? AND ${notDeletedSql('m')} AND UPPER(COALESCE(m.status, 'PENDING')) <> 'RESOLVED'`,
      [school],
    ),
    analyticsSelect<{ id: string }>(
      ctx,
      `SELECT e.id FROM events e
       WHERE e.school_id = ? AND ${notDeletedSql('e')} AND substr(e.start_date, 1, 10) BETWEEN ? AND ?`,
      [school, today, dayAfter(today, 7)],
    ),
  ]);

  const teachersApproved = toNumber(teachers.approved);
  const nonTeachingApproved = toNumber(nonTeaching.approved);
  const marks = (m: Partial<Marks>) => ({
    marked: toNumber(m.marked),
    present: toNumber(m.present),
    late: toNumber(m.late),
    rate: percentOf(m.present, m.marked),
  });
  const bills = billed as Partial<{ billed: number; paid: number }>;
  const term = collectedTerm as Partial<Money>;
  return {
    today,
    students: { enrolled: toNumber(enrolled.n), ...marks(students) },
    staff: {
      total: teachersApproved + nonTeachingApproved,
      teachers: teachersApproved,
      nonTeaching: nonTeachingApproved,
      pending: toNumber(teachers.pending) + toNumber(nonTeaching.pending),
      ...marks(staffMarks),
    },
    fees: {
      collectedTerm: toNumber(term.total),
      paymentsTerm: toNumber(term.count),
      collectedToday: toNumber(collectedToday.total),
      paymentsToday: toNumber(collectedToday.count),
      billedTerm: toNumber(bills.billed),
      collectionRate: percentOf(bills.paid, bills.billed),
      outstanding: toNumber(owing.outstanding),
      owing: toNumber(owing.owing),
    },
    openDiscipline: toNumber(discipline.n),
    overdueBooks: toNumber(books.n),
    openMaintenance: toNumber(maintenance.n),
    eventsThisWeek: events.length,
  };
}
