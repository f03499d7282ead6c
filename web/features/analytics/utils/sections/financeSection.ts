/**
 * "Fees and finance": bills, collections, debtors, classes by collection rate, expenses and
 * scholarships, counted from this computer's copy of the finance stores.
 */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  classColumnsSql,
  classJoinSql,
  classLabel,
  collectedPaymentsSql,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  formatMoney,
  formatPercent,
  moneyFigure,
  notDeletedSql,
  percentOf,
  personName,
  termDateFilter,
  termFilter,
  termOrDateFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsChart,
  type AnalyticsContext,
  type AnalyticsSection,
  type ClassRow,
  type NamedRow,
} from '@/core/data/analytics/schoolAnalytics';
import { byDescending, dayText, labelOrSql, lastOfTwoOrMore, orDash, sumOf, toneOf } from './sectionSql';

const MAX_ROWS = 1_000;
const BILL_STATUSES = ['PAID', 'PARTIALLY_PAID', 'UNPAID', 'OVERDUE'] as const;
const LAPSED = ['REVOKED', 'EXPIRED'];

interface BillRow extends ClassRow, NamedRow {
  studentId: string;
  total: number | null;
  paid: number | null;
  balance: number | null;
  status: string | null;
  sectionId: string | null;
  classId: string | null;
}
interface AmountRow {
  label: string;
  amount: number;
  count: number;
}
interface ExpenseRow {
  category: string | null;
  amount: number | null;
  date: string | null;
  payee: string | null;
}

/** Runs the seven statements at once. */
function readFinance(ctx: AnalyticsContext) {
  const school = ctx.schoolId;
  const bills = termFilter(ctx, 'i.term_id');
  const paid = termOrDateFilter(ctx, 'p.term_id', 'p.date');
  const spent = termOrDateFilter(ctx, 'e.term_id', 'e.date');
  const awarded = termDateFilter(ctx, 'sh.awarded_date');
  const payments = `FROM payments p WHERE p.school_id = ? AND ${notDeletedSql('p')}${paid.sql}`;
  const paymentParams = [school, ...paid.params];
  const collected = collectedPaymentsSql(ctx);
  const successful = `FROM payments p WHERE 1 = 1${collected.sql}`;
  const successfulParams = collected.params;
  return Promise.all([
    // The view already leaves out deleted bills and works out what was paid on each.
    analyticsSelect<BillRow>(
      ctx,
      `SELECT i.student_id AS studentId, i.total_amount AS total, i.amount_paid AS paid, i.balance AS balance,
         i.status AS status, s.first_name AS firstName, s.last_name AS lastName, ${classColumnsSql}, c.id AS classId
       FROM invoices_with_details i LEFT JOIN students s ON s.id = i.student_id ${classJoinSql('s.class_id')}
       WHERE i.school_id = ?${bills.sql}`,
      [school, ...bills.params],
    ),
    analyticsSelectOne<{ count: number; amount: number; payers: number; largest: number }>(
      ctx,
      `SELECT COUNT(*) AS count, COALESCE(SUM(p.amount), 0) AS amount, COUNT(DISTINCT p.student_id) AS payers,
         COALESCE(MAX(p.amount), 0) AS largest ${successful}`,
      successfulParams,
    ),
    analyticsSelect<AmountRow>(
      ctx,
      `SELECT ${labelOrSql('p.payment_method', 'Not set')} AS label, COUNT(*) AS count, SUM(p.amount) AS amount
       ${successful} GROUP BY 1 ORDER BY amount DESC, label`,
      successfulParams,
    ),
    analyticsSelect<AmountRow>(
      ctx,
      `SELECT substr(p.date, 1, 7) AS label, COUNT(*) AS count, SUM(p.amount) AS amount
       ${successful} AND TRIM(COALESCE(p.date, '')) <> '' GROUP BY 1 ORDER BY 1`,
      successfulParams,
    ),
    analyticsSelect<AmountRow>(
      ctx,
      `SELECT ${labelOrSql('p.status', 'NOT SET')} AS label, COUNT(*) AS count, SUM(p.amount) AS amount
       ${payments} GROUP BY 1 ORDER BY count DESC, label`,
      paymentParams,
    ),
    analyticsSelect<ExpenseRow>(
      ctx,
      `SELECT e.category AS category, e.amount AS amount, e.date AS date, e.payee AS payee
       FROM expenses e WHERE e.school_id = ? AND ${notDeletedSql('e')}${spent.sql} ORDER BY e.amount DESC, e.date`,
      [school, ...spent.params],
    ),
    analyticsSelect<{ amount: number | null; status: string | null }>(
      ctx,
      `SELECT sh.amount AS amount, sh.status AS status
       FROM scholarships sh WHERE sh.school_id = ? AND ${notDeletedSql('sh')}${awarded.sql}`,
      [school, ...awarded.params],
    ),
  ]);
}

/** What a bill adds: its total, what was paid on it (never more than the total) and what is still owed. */
const billFigures = (bill: BillRow) => {
  const total = toNumber(bill.total);
  return { total, paid: Math.min(toNumber(bill.paid), total), owed: Math.max(toNumber(bill.balance), 0) };
};

interface Debtor extends ClassRow, NamedRow {
  studentId: string;
  owed: number;
  bills: number;
}
interface ClassFees {
  key: string;
  label: string;
  sectionId: string | null;
  billed: number;
  paid: number;
  owed: number;
  bills: number;
}

function debtorsOf(bills: readonly BillRow[]): Debtor[] {
  const debtors = new Map<string, Debtor>();
  for (const bill of bills) {
    const { owed } = billFigures(bill);
    if (owed <= 0) continue;
    const debtor = debtors.get(bill.studentId) ?? { ...bill, owed: 0, bills: 0 };
    debtor.owed += owed;
    debtor.bills += 1;
    debtors.set(bill.studentId, debtor);
  }
  return [...debtors.values()].sort(byDescending((d) => d.owed));
}

/** Per class of the student (its section, else its class label), the classes with a rate, highest first. */
function classesOf(bills: readonly BillRow[], classNames: readonly string[]) {
  const classes = new Map<string, ClassFees>();
  for (const bill of bills) {
    const label = classLabel(bill, classNames);
    const key = bill.sectionId ?? bill.classId ?? label;
    const row = classes.get(key) ?? { key, label, sectionId: bill.sectionId, billed: 0, paid: 0, owed: 0, bills: 0 };
    const figures = billFigures(bill);
    row.billed += figures.total;
    row.paid += figures.paid;
    row.owed += figures.owed;
    row.bills += 1;
    classes.set(key, row);
  }
  return [...classes.values()]
    .map((c) => ({ ...c, rate: percentOf(c.paid, c.billed) }))
    .filter((c): c is ClassFees & { rate: number } => c.rate !== null)
    .sort(byDescending((c) => c.rate));
}

/** Amounts summed per category label, largest first. */
function categoriesOf(expenses: readonly ExpenseRow[]) {
  const totals = new Map<string, number>();
  for (const e of expenses) {
    const label = enumLabel(e.category?.trim() || null);
    totals.set(label, (totals.get(label) ?? 0) + toNumber(e.amount));
  }
  return [...totals].map(([label, amount]) => ({ label, amount })).sort(byDescending((c) => c.amount));
}

const moneyChart = (
  type: AnalyticsChart['type'],
  title: string,
  items: ReadonlyArray<{ label: string; amount: unknown }>,
  series: string,
): AnalyticsChart => ({
  type,
  title,
  labels: items.map((i) => i.label),
  series: [{ label: series, data: items.map((i) => toNumber(i.amount)) }],
});

export async function loadFinanceSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const [bills, payments, byMethod, byMonth, byStatus, expenses, scholarships] = await readFinance(ctx);
  const figures = bills.map(billFigures);
  const billed = sumOf(figures, (f) => f.total);
  const paidOnBills = sumOf(figures, (f) => f.paid);
  const outstanding = sumOf(figures, (f) => f.owed);
  const rate = percentOf(paidOnBills, billed);
  const collected = toNumber(payments.amount);
  const spent = sumOf(expenses, (e) => e.amount);
  const net = collected - spent;
  const billsIn = (status: string) => bills.filter((b) => String(b.status ?? '').toUpperCase() === status).length;
  const [paidBills, partBills, unpaidBills, overdueBills] = BILL_STATUSES.map(billsIn);
  const debtors = debtorsOf(bills);
  const classes = classesOf(bills, ctx.classNames);
  const categories = categoriesOf(expenses);
  const active = scholarships.filter(
    (s) =>
      !LAPSED.includes(
        String(s.status ?? '')
          .trim()
          .toUpperCase(),
      ),
  );

  const classLink = (c: { sectionId: string | null }) => (c.sectionId ? adminLinks.classPage(c.sectionId) : undefined);
  const topClass = classes[0];
  const lowClass = lastOfTwoOrMore(classes);
  const topDebtor = debtors[0];
  const topCategory = categories[0];

  return finishSection({
    key: 'finance',
    title: 'Fees and finance',
    route: adminLinks.finance(),
    routeLabel: 'Open finance',
    tiles: [
      tile('Fees billed', moneyFigure(billed), { hint: `${formatCount(bills.length)} bills` }),
      tile('Collected', moneyFigure(collected), { hint: `${formatCount(payments.count)} payments` }),
      tile('Outstanding', moneyFigure(outstanding), {
        ...(outstanding > 0 ? { tone: 'red' as const } : {}),
        detail: 'debtors',
      }),
      tile('Collection rate', formatPercent(rate), { tone: toneOf(rate, 80, 50), detail: 'classes' }),
      tile('Fully paid bills', formatCount(paidBills)),
      tile('Part paid bills', formatCount(partBills)),
      tile('Unpaid bills', formatCount(unpaidBills)),
      tile('Overdue bills', formatCount(overdueBills), overdueBills > 0 ? { tone: 'red' } : {}),
      tile('Students owing', formatCount(debtors.length), { detail: 'debtors' }),
      tile('Students who paid', formatCount(payments.payers)),
      tile('Largest payment', moneyFigure(payments.largest)),
      tile('Expenses', moneyFigure(spent), { hint: `${formatCount(expenses.length)} entries`, detail: 'expenses' }),
      tile('Collected less expenses', moneyFigure(net), { tone: net < 0 ? 'red' : 'green' }),
      tile('Scholarships', formatCount(active.length), {
        hint: formatMoney(sumOf(active, (s) => s.amount)),
        to: adminLinks.scholarships(),
      }),
    ],
    bests: [
      topClass &&
        best('Best paying class', topClass.label, `${formatPercent(topClass.rate)} collected`, {
          to: classLink(topClass),
        }),
      lowClass &&
        worst('Lowest paying class', lowClass.label, `${formatPercent(lowClass.rate)} collected`, {
          to: classLink(lowClass),
        }),
      topDebtor &&
        worst('Owes the most', personName(topDebtor), moneyFigure(topDebtor.owed), {
          to: adminLinks.studentFees(topDebtor.studentId),
        }),
      topCategory &&
        worst('Largest expense category', topCategory.label, moneyFigure(topCategory.amount), { neutral: true }),
    ],
    charts: [
      moneyChart('line', 'Collected by month', byMonth, 'Collected (₦)'),
      {
        type: 'bar',
        title: 'Billed, paid and owed by class',
        labels: classes.map((c) => c.label),
        series: [
          { label: 'Billed (₦)', data: classes.map((c) => c.billed) },
          { label: 'Paid (₦)', data: classes.map((c) => c.paid) },
          { label: 'Owed (₦)', data: classes.map((c) => c.owed) },
        ],
      },
      moneyChart(
        'doughnut',
        'Collected by payment method',
        byMethod.map((m) => ({ label: enumLabel(m.label), amount: m.amount })),
        'Collected (₦)',
      ),
      moneyChart('doughnut', 'Expenses by category', categories, 'Spent (₦)'),
      countChart(
        'doughnut',
        'Payments by status',
        byStatus.map((s) => ({ label: enumLabel(s.label), count: s.count })),
        'Payments',
      ),
    ],
    details: {
      debtors: detailTable(
        'Students owing fees',
        [
          { key: 'student', label: 'Student' },
          { key: 'class', label: 'Class' },
          { key: 'bills', label: 'Bills', align: 'right' },
          { key: 'owed', label: 'Owed', align: 'right' },
        ],
        debtors.slice(0, MAX_ROWS).map((d) => ({
          student: personName(d),
          class: classLabel(d, ctx.classNames),
          bills: d.bills,
          owed: moneyFigure(d.owed),
          to: adminLinks.studentFees(d.studentId),
        })),
      ),
      classes: detailTable(
        'Fees by class',
        [
          { key: 'class', label: 'Class' },
          { key: 'bills', label: 'Bills', align: 'right' },
          { key: 'billed', label: 'Billed', align: 'right' },
          { key: 'paid', label: 'Paid', align: 'right' },
          { key: 'owed', label: 'Owed', align: 'right' },
          { key: 'collected', label: 'Collected', align: 'right' },
        ],
        classes.map((c) => ({
          class: c.label,
          bills: c.bills,
          billed: moneyFigure(c.billed),
          paid: moneyFigure(c.paid),
          owed: moneyFigure(c.owed),
          collected: formatPercent(c.rate),
          ...(classLink(c) ? { to: classLink(c) } : {}),
        })),
      ),
      expenses: detailTable(
        'Expenses',
        [
          { key: 'date', label: 'Date' },
          { key: 'category', label: 'Category' },
          { key: 'payee', label: 'Paid to' },
          { key: 'amount', label: 'Amount', align: 'right' },
        ],
        expenses.slice(0, MAX_ROWS).map((e) => ({
          date: dayText(e.date),
          category: enumLabel(e.category?.trim() || null),
          payee: orDash(e.payee),
          amount: moneyFigure(e.amount),
          to: adminLinks.finance(),
        })),
      ),
    },
    headline: { collected, outstanding },
  });
}
