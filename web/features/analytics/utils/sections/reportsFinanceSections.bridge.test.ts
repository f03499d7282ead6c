// The reports, discipline, risk and finance sections over the real SQL bridge.
import { describe, expect, it } from 'vitest';
import { analyticsDbOf, buildAnalyticsContext, moneyFigure } from '@/core/data/analytics/schoolAnalytics';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { rawConnection } from '@/core/data/testing/rawConnection';
import { recordOf } from '@/core/data/testing/records';
import { loadDisciplineSection } from './disciplineSection';
import { loadFinanceSection } from './financeSection';
import { loadReportsSection } from './reportsSection';
import { loadRiskSection } from './riskSection';
import {
  bestOf,
  chartOf,
  newSchool,
  rowsOf,
  setRaw,
  tileOf,
  tileValues,
  times,
  useSectionDatabase,
} from '../testing/sectionFixtures';

const bridge = useSectionDatabase();

const TERM = { start: '2026-01-05', end: '2026-04-02' };
const PAST = '2020-01-01';
const FUTURE = '2099-01-01';
const today = () => new Date().toISOString().slice(0, 10);

/** A school with two classes, the term of the cases and one other term. */
async function schoolWithClasses() {
  const school = newSchool();
  const [jss1, jss2] = await school.put('classes', { name: 'JSS 1', classNum: 1 }, { name: 'JSS 2', classNum: 2 });
  const [one, two] = await school.put(
    'class_sections',
    { classId: jss1.id, section: 'A' },
    { classId: jss2.id, section: 'A' },
  );
  const [term, other] = await school.put('terms', { ...TERM }, { start: '2025-09-01', end: '2025-12-15' });
  return { school, one, two, term, other };
}

describe('Reports', () => {
  it('counts each kind by status, ranks the terminal reports and averages them per class', async () => {
    const { school, one, two, term, other } = await schoolWithClasses();
    const [ada, bayo, chi, dayo, eve] = await school.put(
      'students',
      { firstName: 'ADA', lastName: 'obi', classId: one.id },
      { firstName: 'bayo', lastName: 'Ade', classId: one.id },
      { firstName: 'chi', lastName: 'Eze', classId: two.id },
      { firstName: 'dayo', lastName: 'Oke', classId: two.id },
      { firstName: 'eve', lastName: 'Uche', classId: two.id },
    );
    const report = (student: { id: string }, classId: string, extra: object) => ({
      studentId: student.id,
      classId,
      termId: term.id,
      ...extra,
    });
    const [first, , third, unranked, , removed] = await school.put(
      'terminal_reports',
      report(ada, one.id, { status: 'ACKNOWLEDGED', overallAverage: 80, position: 1 }),
      // A lower-case status is compared upper-cased: waiting only.
      report(bayo, one.id, { status: 'submitted', overallAverage: 60, position: 2 }),
      // Reviewed and acknowledged by a parent since: published and acknowledged.
      report(chi, two.id, { status: 'REVIEWED', overallAverage: 50, acknowledgedAt: '2026-03-01T10:00:00.000Z' }),
      report(dayo, two.id, { status: null }),
      report(ada, one.id, { termId: other.id, status: 'REVIEWED', overallAverage: 99 }),
      report(eve, two.id, { status: 'REVIEWED', overallAverage: 100 }),
    );
    await setRaw('terminal_reports', removed.id, '_deleted', 1);
    await school.put(
      'weekly_reports',
      ...[
        { status: 'ACKNOWLEDGED' },
        { status: 'REVIEWED', acknowledgedAt: '2026-02-01T10:00:00.000Z' },
        { status: 'SUBMITTED' },
      ].map((extra, n) => ({
        ...report(ada, one.id, extra),
        weekStart: `2026-02-0${n + 1}`,
        weekEnd: `2026-02-0${n + 5}`,
      })),
    );
    await school.put(
      'mid_term_reports',
      report(ada, one.id, { status: 'reviewed' }),
      report(bayo, one.id, { status: 'AUTO_GENERATED' }),
    );
    const section = await loadReportsSection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      'Terminal reports': '4',
      'Terminal published': '2',
      'Terminal waiting for review': '1',
      'Terminal acknowledged by parents': '2',
      'Mid-term reports': '2',
      'Mid-term published': '1',
      'Weekly reports': '3',
      'Weekly published': '2',
      'Weekly acknowledged by parents': '2',
    });
    expect(tileOf(section, 'Terminal published').hint).toBe('50% of reports');
    expect(tileOf(section, 'Weekly acknowledged by parents').hint).toBe('66.7% of reports');
    expect(tileOf(section, 'Terminal waiting for review')).toMatchObject({
      tone: 'amber',
      to: '/admin/reports/terminal',
    });
    expect(bestOf(section, 'Top terminal report')).toMatchObject({
      name: 'Ada Obi',
      value: '80% average',
      to: `/admin/reports/terminal/${first.id}`,
    });
    expect(bestOf(section, 'Best class average')).toMatchObject({ name: 'JSS 1 A', value: '70% average' });
    expect(bestOf(section, 'Lowest class average')).toMatchObject({ name: 'JSS 2 A', value: '50% average' });
    expect(chartOf(section, 'Terminal reports by status')).toMatchObject({
      labels: ['Not set', 'Acknowledged', 'Reviewed', 'Submitted'],
      series: [{ data: [1, 1, 1, 1] }],
    });
    expect(chartOf(section, 'Terminal average by class')).toMatchObject({
      labels: ['JSS 1 A', 'JSS 2 A'],
      series: [{ data: [70, 50] }],
    });
    const rows = rowsOf(section, 'terminal');
    expect(rows.map((r) => [r.student, r.average, r.position, r.status])).toEqual([
      ['Ada Obi', '80%', 1, 'Acknowledged'],
      ['Bayo Ade', '60%', 2, 'Submitted'],
      ['Chi Eze', '50%', '—', 'Reviewed'],
      ['Dayo Oke', '—', '—', 'Not set'],
    ]);
    expect(rows[2].to).toBe(`/admin/reports/terminal/${third.id}`);
    expect(rows[3].to).toBe(`/admin/reports/terminal/${unranked.id}`);
    expect(section.extraLinks).toEqual([{ label: 'All terminal reports', detail: 'terminal' }]);
  });

  // Older copies of the local database: each case reshapes its own database's report tables.
  const OLDER: Array<{
    name: string;
    terminal: string;
    /** [status or is_published value, average] per report; the column used depends on the case. */
    rows: Array<[string | number | null, number | null]>;
    want: Record<string, string>;
    statuses: string[];
    top?: string;
  }> = [
    {
      name: 'published as a flag, averages as average_score, and no mid-term table',
      terminal: 'is_published INTEGER, average_score REAL',
      rows: [
        [1, 72],
        [0, 55],
        [null, null],
      ],
      want: { 'Terminal reports': '3', 'Terminal published': '1', 'Terminal waiting for review': '0' },
      statuses: ['Draft', 'Reviewed'],
      top: '72% average',
    },
    {
      name: 'a status but no average column',
      terminal: 'status TEXT',
      rows: [
        ['reviewed', null],
        ['SUBMITTED', null],
      ],
      want: { 'Terminal reports': '2', 'Terminal published': '1', 'Terminal waiting for review': '1' },
      statuses: ['Reviewed', 'Submitted'],
    },
  ];

  it.each(OLDER)('reads an older database: $name', async ({ terminal, rows, want, statuses, top }) => {
    const older = bridge.newDatabase();
    await bridge.openUnlocked(older, 'admin');
    const schoolId = randomServerId();
    const [student] = [recordOf('students', { schoolId })];
    await older.bulkPutAtomic('students', [student], false);
    await older.bulkPutAtomic(
      'weekly_reports',
      [recordOf('weekly_reports', { schoolId, studentId: student.id, weekStart: '2026-02-02', weekEnd: '2026-02-06' })],
      false,
    );
    const raw = rawConnection(older);
    await raw.execute('DROP TABLE terminal_reports');
    await raw.execute(
      `CREATE TABLE terminal_reports (id TEXT PRIMARY KEY, school_id TEXT, student_id TEXT, class_id TEXT,
         term_id TEXT, ${terminal}, _deleted INTEGER DEFAULT 0)`,
    );
    const flagged = terminal.startsWith('is_published');
    for (const [state, average] of rows) {
      await raw.execute(
        flagged
          ? 'INSERT INTO terminal_reports (id, school_id, student_id, is_published, average_score) VALUES (?, ?, ?, ?, ?)'
          : 'INSERT INTO terminal_reports (id, school_id, student_id, status) VALUES (?, ?, ?, ?)',
        flagged
          ? [randomServerId(), schoolId, student.id, state, average]
          : [randomServerId(), schoolId, student.id, state],
      );
    }
    if (flagged) await raw.execute('DROP TABLE mid_term_reports');

    const section = await loadReportsSection(await buildAnalyticsContext({ schoolId, db: analyticsDbOf(older) }));

    expect(tileValues(section)).toMatchObject({
      ...want,
      'Mid-term reports': '0',
      'Mid-term published': '0',
      'Weekly reports': '1',
    });
    expect(chartOf(section, 'Terminal reports by status')?.labels.slice().sort()).toEqual(statuses);
    expect(bestOf(section, 'Top terminal report')?.value).toBe(top);
    if (!top) expect(chartOf(section, 'Terminal average by class')).toBeUndefined();
  });
});

describe('Discipline', () => {
  it('counts a term by term id or, without one, by date; settles CLOSED records and weighs severity', async () => {
    const { school, one, term, other } = await schoolWithClasses();
    const [ada, bayo] = await school.put(
      'students',
      { firstName: 'ada', lastName: 'obi', classId: one.id },
      { firstName: 'bayo', lastName: 'ade', classId: null },
    );
    const record = (extra: object) => ({
      title: 'Fighting',
      type: 'CONDUCT',
      category: 'FIGHTING',
      severity: 'minor',
      status: 'OPEN',
      isResolved: false,
      parentNotified: false,
      termId: term.id,
      date: '2026-02-03',
      ...extra,
    });
    const [, , , , noStudent] = await school.put(
      'disciplinary_records',
      record({ studentId: ada.id, severity: 'Major', parentNotified: true }),
      record({ studentId: ada.id, date: '2026-02-10' }),
      // No term id, dated inside the term; closed though never marked resolved.
      record({
        studentId: ada.id,
        termId: null,
        date: '2026-03-01',
        status: 'CLOSED',
        category: null,
        type: 'lateness',
      }),
      record({ studentId: bayo.id, date: '2026-01-20', severity: 'HIGH', status: 'resolved', isResolved: true }),
      record({ studentId: null, title: '', severity: null, date: '2026-01-10' }),
      record({ studentId: ada.id, termId: null, date: '2025-06-01' }),
      record({ studentId: ada.id, termId: other.id }),
    );
    await setRaw('disciplinary_records', noStudent.id, 'category', null);
    await setRaw('disciplinary_records', noStudent.id, 'type', '');
    const section = await loadDisciplineSection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      'Disciplinary records': '5',
      'Students involved': '2',
      Resolved: '2',
      'Still open': '3',
      'Serious records': '2',
      'Parents notified': '1',
    });
    expect(tileOf(section, 'Resolved').hint).toBe('40% of records');
    expect(tileOf(section, 'Still open').tone).toBe('amber');
    expect(tileOf(section, 'Serious records').tone).toBe('red');
    expect(bestOf(section, 'Most records')).toMatchObject({
      name: 'Ada Obi',
      value: '3 records',
      to: `/admin/students/${ada.id}`,
    });
    expect(bestOf(section, 'Class with most records')).toMatchObject({ name: 'JSS 1 A', value: '3 records' });
    expect(bestOf(section, 'Most common kind')).toMatchObject({ name: 'Fighting', value: '3 records' });
    expect(chartOf(section, 'By category')).toMatchObject({
      labels: ['Fighting', 'Lateness', 'Not set'],
      series: [{ data: [3, 1, 1] }],
    });
    expect(chartOf(section, 'Records by month')).toMatchObject({
      labels: ['2026-01', '2026-02', '2026-03'],
      series: [{ data: [2, 2, 1] }],
    });
    expect(rowsOf(section, 'serious').map((r) => [r.student, r.severity, r.status])).toEqual([
      ['Ada Obi', 'Major', 'Open'],
      ['Bayo Ade', 'High', 'Resolved'],
    ]);
    expect(rowsOf(section, 'records')[0]).toMatchObject({ date: '2026-03-01', status: 'Resolved', class: 'JSS 1 A' });
    expect(rowsOf(section, 'open').find((r) => r.to === '/admin/reports/disciplinary')).toEqual({
      date: '2026-01-10',
      student: 'Unknown',
      class: '—',
      record: '—',
      severity: 'Not set',
      status: 'Open',
      to: '/admin/reports/disciplinary',
    });
    expect(rowsOf(section, 'students')).toEqual([
      { student: 'Ada Obi', class: 'JSS 1 A', records: 3, to: `/admin/students/${ada.id}` },
      { student: 'Bayo Ade', class: '—', records: 1, to: `/admin/students/${bayo.id}` },
    ]);
  });

  it('names no class with the most records when most have no class', async () => {
    const school = newSchool();
    const [loner] = await school.put('students', { classId: null });
    await school.put(
      'disciplinary_records',
      ...times(2, { studentId: loner.id, title: 'Noise', type: 'CONDUCT', date: '2026-02-02' }),
    );
    const section = await loadDisciplineSection(await school.context());

    expect(tileOf(section, 'Disciplinary records').value).toBe('2');
    expect(bestOf(section, 'Class with most records')).toBeUndefined();
    expect(bestOf(section, 'Most records')?.value).toBe('2 records');
  });
});

describe('Students at risk', () => {
  it('shows three zero tiles, no worst item and no chart when the risk view is empty', async () => {
    const school = newSchool();
    await school.put('students', { firstName: 'ada' });
    const section = await loadRiskSection(await school.context());

    expect(tileValues(section)).toEqual({ 'High risk': '0', 'Medium risk': '0', 'Low risk': '0' });
    expect(section.bests).toEqual([]);
    expect(section.charts).toEqual([]);
    expect(section.headline).toEqual({ atRisk: 0 });
  });

  it('bands the students by their risk score, worst first', async () => {
    const school = newSchool();
    await school.put('risk_weights', {
      attendanceWeight: 40,
      gradeWeight: 40,
      disciplinaryWeight: 100,
      engagementWeight: 0,
    });
    const [high, medium, low] = await school.put(
      'students',
      { firstName: 'HIGH', lastName: 'one' },
      { firstName: 'medium', lastName: 'two' },
      { firstName: 'low', lastName: 'three' },
    );
    const incidents = (student: { id: string }, n: number) =>
      times(n, { studentId: student.id, title: 'Incident', type: 'CONDUCT', date: today() });
    await school.put('disciplinary_records', ...incidents(high, 13), ...incidents(medium, 7));
    const section = await loadRiskSection(await school.context({ termId: randomServerId() }));

    expect(tileValues(section)).toEqual({ 'High risk': '1', 'Medium risk': '1', 'Low risk': '1' });
    expect(section.tiles.map((t) => t.tone)).toEqual(['red', 'amber', 'green']);
    expect(bestOf(section, 'Highest risk')).toMatchObject({
      name: 'High One',
      value: 'Score 65',
      to: `/admin/students/${high.id}`,
    });
    expect(chartOf(section, 'Students by risk band')).toMatchObject({
      labels: ['High', 'Medium', 'Low'],
      series: [{ data: [1, 1, 1] }],
    });
    expect(rowsOf(section, 'medium')).toEqual([
      {
        student: 'Medium Two',
        class: '—',
        score: 35,
        attendance: 0,
        grades: 0,
        discipline: 35,
        to: `/admin/students/${medium.id}`,
      },
    ]);
    expect(rowsOf(section, 'high')).toHaveLength(1);
    expect(section.headline).toEqual({ atRisk: 1 });
    expect(low.id).toBeTruthy();
  });
});

describe('Fees and finance', () => {
  /** The school of the finance cases: three students, the chosen term's bills and one bill of another term. */
  async function financeSchool() {
    const { school, one, two, term, other } = await schoolWithClasses();
    const [ada, bayo, chi] = await school.put(
      'students',
      { firstName: 'ada', lastName: 'obi', classId: one.id },
      { firstName: 'bayo', lastName: 'ade', classId: two.id },
      { firstName: 'chi', lastName: 'eze', classId: null },
    );
    const bill = (student: { id: string }, totalAmount: number, dueDate: string, termId = term.id) => ({
      studentId: student.id,
      termId,
      totalAmount,
      dueDate,
    });
    const [overpaid, part] = await school.put(
      'invoices',
      bill(ada, 50_000, FUTURE),
      bill(bayo, 40_000, FUTURE),
      bill(chi, 20_000, PAST),
      bill(chi, 5_000, FUTURE),
      bill(ada, 100_000, FUTURE, other.id),
    );
    const payment = (student: { id: string }, amount: number, extra: object) => ({
      studentId: student.id,
      amount,
      status: 'SUCCESSFUL',
      termId: term.id,
      ...extra,
    });
    await school.put(
      'payments',
      payment(ada, 40_000, { invoiceId: overpaid.id, paymentMethod: 'CASH', date: '2026-01-10T09:00:00.000Z' }),
      payment(ada, 20_000, { invoiceId: overpaid.id, paymentMethod: 'bank_transfer', date: '2026-02-02' }),
      // No date and no method: counted in the totals, not by month, under "Not set".
      payment(bayo, 10_000, { invoiceId: part.id, paymentMethod: null, date: null }),
      payment(bayo, 15_000, { invoiceId: part.id, paymentMethod: 'CASH', status: 'REVERSED', date: '2026-02-05' }),
      // No term id, dated inside the term.
      payment(chi, 3_000, { termId: null, paymentMethod: 'cash', date: '2026-01-15' }),
    );
    const [, noCategory] = await school.put(
      'expenses',
      { category: 'UTILITIES', amount: 50_000, payee: 'Ikeja Electric', date: '2026-01-20', termId: term.id },
      { category: null, amount: 40_000, payee: null, date: null, termId: term.id },
      { category: 'utilities', amount: 10_000, payee: 'Diesel', date: '2026-02-20', termId: term.id },
    );
    await setRaw('expenses', noCategory.id, 'category', null);
    const scholarship = (status: string, amount: number, awardedDate = '2026-02-01') => ({
      studentId: ada.id,
      name: 'Merit',
      amount,
      status,
      awardedDate,
    });
    await school.put(
      'scholarships',
      scholarship('ACTIVE', 20_000),
      scholarship('EXPIRED', 5_000),
      scholarship('revoked', 1_000),
      scholarship('ACTIVE', 7_000, '2025-10-01'),
    );
    return { school, term, one, two, ada, bayo, chi };
  }

  it('counts the chosen term: bills, collections, debtors, classes, expenses and scholarships', async () => {
    const { school, term, one, bayo } = await financeSchool();
    const section = await loadFinanceSection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      'Fees billed': '₦115,000',
      Collected: '₦73,000',
      // The overpaid bill adds its total to what was paid and nothing to what is owed.
      Outstanding: '₦55,000',
      'Collection rate': '52.2%',
      'Fully paid bills': '1',
      'Part paid bills': '1',
      'Unpaid bills': '1',
      'Overdue bills': '1',
      'Students owing': '2',
      'Students who paid': '3',
      'Largest payment': '₦40,000',
      Expenses: '₦100,000',
      'Collected less expenses': '₦-27,000',
      Scholarships: '1',
    });
    expect(tileOf(section, 'Fees billed').hint).toBe('4 bills');
    expect(tileOf(section, 'Collected').hint).toBe('4 payments');
    expect(tileOf(section, 'Expenses').hint).toBe('3 entries');
    expect(tileOf(section, 'Scholarships')).toMatchObject({ hint: '₦20,000', to: '/admin/scholarships' });
    expect(
      ['Outstanding', 'Collection rate', 'Overdue bills', 'Collected less expenses'].map(
        (l) => tileOf(section, l).tone,
      ),
    ).toEqual(['red', 'amber', 'red', 'red']);
    expect(section.headline).toEqual({ collected: 73_000, outstanding: 55_000 });

    expect(bestOf(section, 'Owes the most')).toMatchObject({
      name: 'Bayo Ade',
      value: '₦30,000',
      figure: 30_000,
      to: `/admin/students/${bayo.id}/fees`,
    });
    expect(bestOf(section, 'Best paying class')).toMatchObject({
      name: 'JSS 1 A',
      value: '100% collected',
      to: `/admin/classes/${one.id}`,
    });
    expect(bestOf(section, 'Lowest paying class')).toMatchObject({ name: '—', value: '0% collected' });
    expect(bestOf(section, 'Largest expense category')).toMatchObject({
      name: 'Utilities',
      value: '₦60,000',
      neutral: true,
    });

    expect(chartOf(section, 'Collected by month')).toMatchObject({
      labels: ['2026-01', '2026-02'],
      series: [{ label: 'Collected (₦)', data: [43_000, 20_000] }],
    });
    expect(chartOf(section, 'Collected by payment method')).toMatchObject({
      labels: ['Cash', 'Bank transfer', 'Not set'],
      series: [{ data: [43_000, 20_000, 10_000] }],
    });
    // Only here does the reversed payment count.
    expect(chartOf(section, 'Payments by status')).toMatchObject({
      labels: ['Successful', 'Reversed'],
      series: [{ data: [4, 1] }],
    });
    expect(chartOf(section, 'Expenses by category')).toMatchObject({
      labels: ['Utilities', 'Not set'],
      series: [{ label: 'Spent (₦)', data: [60_000, 40_000] }],
    });
    expect(chartOf(section, 'Billed, paid and owed by class')).toMatchObject({
      labels: ['JSS 1 A', 'JSS 2 A', '—'],
      series: [
        { label: 'Billed (₦)', data: [50_000, 40_000, 25_000] },
        { label: 'Paid (₦)', data: [50_000, 10_000, 0] },
        { label: 'Owed (₦)', data: [0, 30_000, 25_000] },
      ],
    });

    expect(rowsOf(section, 'debtors')).toEqual([
      {
        student: 'Bayo Ade',
        class: 'JSS 2 A',
        bills: 1,
        owed: moneyFigure(30_000),
        to: `/admin/students/${bayo.id}/fees`,
      },
      expect.objectContaining({ student: 'Chi Eze', class: '—', bills: 2, owed: moneyFigure(25_000) }),
    ]);
    expect(rowsOf(section, 'classes')[1]).toEqual({
      class: 'JSS 2 A',
      bills: 1,
      billed: moneyFigure(40_000),
      paid: moneyFigure(10_000),
      owed: moneyFigure(30_000),
      collected: '25%',
      to: expect.stringMatching(/^\/admin\/classes\//),
    });
    expect(rowsOf(section, 'expenses')).toEqual([
      {
        date: '2026-01-20',
        category: 'Utilities',
        payee: 'Ikeja Electric',
        amount: moneyFigure(50_000),
        to: '/admin/finance',
      },
      { date: '—', category: 'Not set', payee: '—', amount: moneyFigure(40_000), to: '/admin/finance' },
      { date: '2026-02-20', category: 'Utilities', payee: 'Diesel', amount: moneyFigure(10_000), to: '/admin/finance' },
    ]);
  });

  it.each([
    { choice: 'no term', outstanding: '₦155,000', scholarships: '2' },
    { choice: 'a term without dates', outstanding: '₦0', scholarships: '0' },
  ])('with $choice chosen, counts $outstanding outstanding and $scholarships scholarships', async (c) => {
    const { school } = await financeSchool();
    const [dateless] = await school.put('terms', { start: null, end: null });
    const section = await loadFinanceSection(
      await school.context(c.choice === 'no term' ? {} : { termId: dateless.id }),
    );

    expect(tileOf(section, 'Outstanding').value).toBe(c.outstanding);
    expect(tileOf(section, 'Scholarships').value).toBe(c.scholarships);
  });

  it('writes collections above expenses green', async () => {
    const school = newSchool();
    const [student] = await school.put('students', {});
    await school.put('payments', { studentId: student.id, amount: 9_000, status: 'successful', date: '2026-01-02' });
    await school.put('expenses', { category: 'SUPPLIES', amount: 4_000, date: '2026-01-03' });
    const section = await loadFinanceSection(await school.context());

    expect(tileOf(section, 'Collected less expenses')).toMatchObject({ value: '₦5,000', tone: 'green' });
    expect(tileOf(section, 'Collection rate')).toMatchObject({ value: '—', tone: undefined });
    expect(bestOf(section, 'Owes the most')).toBeUndefined();
  });
});
