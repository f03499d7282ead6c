/** "Attendance": the students' registers and the staff sign-ins within the chosen session and term. */
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  classJoinSql,
  classLabel,
  countChart,
  detailTable,
  finishSection,
  formatCount,
  formatPercent,
  labelCounts,
  lateSql,
  markedSql,
  notDeletedSql,
  percentOf,
  personName,
  presentSql,
  termFilter,
  termOrDateFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type ClassRow,
  type DetailColumn,
  type NamedRow,
} from '@/core/data/analytics/schoolAnalytics';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { byDescending, countWhen, labelOrSql, lastOfTwoOrMore, toneOf, withRate } from './sectionSql';

const WEEKDAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
/** A full-attendance student was marked on at least this many days. */
const FULL_ATTENDANCE_DAYS = 5;

interface Marks {
  records?: number;
  present?: number;
  late?: number;
}
interface LabelRow {
  label: string | null;
  count: number;
}
type ClassMarks = Marks & ClassRow & { sectionId: string | null };
type StudentMarks = Marks & ClassRow & NamedRow & { id: string };
type StaffMarks = Marks & NamedRow & { id: string; staffType: string | null };
type PeriodMarks = Marks & { period: number | string | null; firstDate?: string | null };

const day = (column: string) => `substr(${column}, 1, 10)`;

/** The summaries' kinds, in the order the statements hand them back. */
const TOTAL = 0;
const STATUS = 1;
const SOURCE = 2;
const WEEKDAY = 3;
const WEEK = 4;
const CLASS = 1;
const STUDENT = 2;

interface DayRow extends Marks {
  kind: number;
  label: string | number | null;
  days?: number;
  firstDate?: string | null;
}
type MarksRow = Marks & ClassRow & Partial<NamedRow> & { kind: number; id: string | null; sectionId: string | null };

/**
 * The marks counted by day, status and source in one pass, then summed five ways (the totals, by
 * status, by source, by weekday, by week). The pass groups the stored values as they lie in the
 * register's index, so it reads no row and sorts nothing; which marks count and the labels are
 * worked out on its few thousand groups, not on each of a year's marks.
 */
function dayTotalsSql(where: string): string {
  const status = `UPPER(COALESCE(m.status, ''))`;
  return `WITH marks AS (
      SELECT a.term_id, a.date, a.status, a.late, a.source, COUNT(*) AS n FROM attendance a
      WHERE ${where} GROUP BY a.term_id, a.date, a.status, a.late, a.source),
    g AS MATERIALIZED (
      SELECT ${day('m.date')} AS day, ${status} AS status, ${labelOrSql('m.source', 'TEACHER')} AS source, m.n AS n,
        CASE WHEN ${presentSql('m')} THEN m.n ELSE 0 END AS present,
        CASE WHEN ${lateSql('m')} THEN m.n ELSE 0 END AS late
      FROM marks m WHERE ${markedSql('m')})
    SELECT ${TOTAL} AS kind, NULL AS sortKey, NULL AS label, SUM(n) AS records, SUM(present) AS present,
      SUM(late) AS late, COUNT(DISTINCT day) AS days, NULL AS firstDate FROM g
    UNION ALL SELECT ${STATUS}, -SUM(n), status, SUM(n), NULL, NULL, NULL, NULL FROM g GROUP BY status
    UNION ALL SELECT ${SOURCE}, -SUM(n), source, SUM(n), NULL, NULL, NULL, NULL FROM g GROUP BY source
    UNION ALL SELECT ${WEEKDAY}, NULL, CAST(strftime('%w', day) AS INTEGER), SUM(n), SUM(present), NULL, NULL, NULL
      FROM g GROUP BY 3
    UNION ALL SELECT ${WEEK}, NULL, strftime('%Y-%W', day), SUM(n), SUM(present), NULL, NULL, MIN(day) FROM g GROUP BY 3
    ORDER BY kind, sortKey, label`;
}

/**
 * The marks counted per term, student, class and stored status in one pass over the register's
 * index in that order (so nothing is sorted and no row is read), then per student and class, then
 * summed by class (the class the mark was taken in) and by student (with the class they are in
 * now), and the number of students.
 */
function studentTotalsSql(where: string): string {
  // The column names are the first part's.
  const classColumns = 'cs.id, c.class_num, c.name, cs.section';
  const sum = (column: string) => `SUM(m.${column})`;
  const sumWhen = (condition: string) => `SUM(CASE WHEN ${condition} THEN r.n ELSE 0 END)`;
  return `WITH r AS (
      SELECT a.student_id, a.class_id, a.status, a.late, COUNT(*) AS n FROM attendance a
      WHERE ${where} GROUP BY a.term_id, a.student_id, a.class_id, a.status, a.late),
    m AS MATERIALIZED (
      SELECT r.student_id AS studentId, r.class_id AS classId, SUM(r.n) AS records,
        ${sumWhen(presentSql('r'))} AS present, ${sumWhen(lateSql('r'))} AS late
      FROM r WHERE ${markedSql('r')} GROUP BY r.student_id, r.class_id)
    SELECT ${TOTAL} AS kind, NULL AS id, NULL AS firstName, NULL AS lastName, NULL AS sectionId, NULL AS classNum,
      NULL AS className, NULL AS section, COUNT(DISTINCT m.studentId) AS records, NULL AS present, NULL AS late FROM m
    UNION ALL SELECT ${CLASS}, COALESCE(cs.id, m.classId), NULL, NULL, ${classColumns},
      ${sum('records')}, ${sum('present')}, NULL
      FROM m ${classJoinSql('m.classId')} WHERE m.classId IS NOT NULL GROUP BY COALESCE(cs.id, m.classId)
    UNION ALL SELECT ${STUDENT}, s.id, s.first_name, s.last_name, ${classColumns},
      ${sum('records')}, ${sum('present')}, ${sum('late')}
      FROM m JOIN students s ON s.id = m.studentId ${classJoinSql('s.class_id')} WHERE ${notDeletedSql('s')} GROUP BY s.id
    ORDER BY kind, id`;
}

const ofKind = <T extends { kind: number }>(rows: T[], kind: number) => rows.filter((r) => Number(r.kind) === kind);

/** Runs the four statements at once. */
async function readAttendance(ctx: AnalyticsContext) {
  const terms = termFilter(ctx, 'a.term_id');
  // Which marks count is decided on the groups of stored values, not on each mark.
  const where = `a.school_id = ? AND ${notDeletedSql('a')}${terms.sql}`;
  const params = [ctx.schoolId, ...terms.params];
  const staffTerms = termOrDateFilter(ctx, 'sa.term_id', 'sa.date');
  const staffWhere = `sa.school_id = ? AND ${notDeletedSql('sa')} AND ${markedSql('sa')}${staffTerms.sql}`;
  const staffParams = [ctx.schoolId, ...staffTerms.params];
  const marks = (alias: string) =>
    `COUNT(*) AS records, ${countWhen(presentSql(alias))} AS present, ${countWhen(lateSql(alias))} AS late`;
  const [dayRows, markRows, staffTotals, staffRows] = await Promise.all([
    analyticsSelect<DayRow>(ctx, dayTotalsSql(where), params),
    analyticsSelect<MarksRow>(ctx, studentTotalsSql(where), params),
    analyticsSelectOne<Marks & { leftEarly: number }>(
      ctx,
      `SELECT ${marks('sa')}, ${countWhen('sa.early_departure = 1')} AS leftEarly
       FROM staff_attendance sa WHERE ${staffWhere}`,
      staffParams,
    ),
    analyticsSelect<StaffMarks>(
      ctx,
      `SELECT sa.staff_id AS id, st.first_name AS firstName, st.last_name AS lastName,
         COALESCE(st.staff_type, sa.staff_type) AS staffType, ${marks('sa')}
       FROM staff_attendance sa LEFT JOIN staff st ON st.id = sa.staff_id
       WHERE ${staffWhere} GROUP BY sa.staff_id`,
      staffParams,
    ),
  ]);
  const [dayTotals = {}] = ofKind(dayRows, TOTAL);
  const [studentCount] = ofKind(markRows, TOTAL);
  const labels = (kind: number): LabelRow[] =>
    ofKind(dayRows, kind).map((r) => ({
      label: r.label === null ? null : String(r.label),
      count: toNumber(r.records),
    }));
  const periods = (kind: number): PeriodMarks[] =>
    ofKind(dayRows, kind).map((r) => ({
      period: r.label,
      firstDate: r.firstDate,
      records: r.records,
      present: r.present,
    }));
  const totals: Marks & { days?: number; students?: number } = {
    ...dayTotals,
    students: studentCount?.records,
  };
  return [
    totals,
    labels(STATUS),
    labels(SOURCE),
    ofKind(markRows, CLASS) as ClassMarks[],
    ofKind(markRows, STUDENT).map((r) => ({ ...r, id: String(r.id) })) as StudentMarks[],
    periods(WEEKDAY),
    periods(WEEK),
    staffTotals,
    staffRows,
  ] as const;
}

const staffLink = (row: StaffMarks) =>
  String(row.staffType ?? '')
    .toUpperCase()
    .includes('NON')
    ? adminLinks.nonTeachingStaffMember(row.id)
    : adminLinks.teacher(row.id);

const STUDENT_COLUMNS: DetailColumn[] = [
  { key: 'student', label: 'Student' },
  { key: 'class', label: 'Class' },
  { key: 'records', label: 'Days marked', align: 'right' },
  { key: 'absent', label: 'Absent', align: 'right' },
  { key: 'late', label: 'Late', align: 'right' },
  { key: 'present', label: 'Present', align: 'right' },
];

export async function loadAttendanceSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const [totals, byStatus, bySource, classRows, studentRows, weekdays, weeks, staffTotals, staffRows] =
    await readAttendance(ctx);
  const records = toNumber(totals.records);
  const present = toNumber(totals.present);
  const rate = percentOf(present, records);
  const staffRate = percentOf(staffTotals.present, staffTotals.records);

  const rated = <T extends Marks>(rows: T[]) =>
    rows.map(withRate).filter((r): r is ReturnType<typeof withRate<T>> & { rate: number } => r.rate !== null);
  const classes = rated(classRows).sort(byDescending((c) => c.rate));
  const students = rated(studentRows).map((s) => ({
    ...s,
    late: toNumber(s.late),
    absent: s.records - s.present,
    label: classLabel(s, ctx.classNames),
  }));
  const perfect = students.filter((s) => s.absent === 0 && s.records >= FULL_ATTENDANCE_DAYS);
  const mostAbsent = students.filter((s) => s.absent > 0).sort(byDescending((s) => s.absent));
  const mostLate = students.filter((s) => s.late > 0).sort(byDescending((s) => s.late));
  const staff = rated(staffRows)
    .map((s) => ({ ...s, late: toNumber(s.late) }))
    .sort((a, b) => b.rate - a.rate || a.late - b.late);
  const staffLate = staff.filter((s) => s.late > 0).sort(byDescending((s) => s.late));

  const classLink = (c: { sectionId: string | null }) => (c.sectionId ? adminLinks.classPage(c.sectionId) : undefined);
  const studentRow = (s: (typeof students)[number]) => ({
    student: personName(s),
    class: s.label,
    records: s.records,
    absent: s.absent,
    late: s.late,
    present: formatPercent(s.rate),
    to: adminLinks.student(s.id),
  });
  const topClass = classes[0];
  const lowClass = lastOfTwoOrMore(classes);
  const absentee = mostAbsent[0];
  const regular = staff[0];
  const lateStaff = staffLate[0];

  return finishSection({
    key: 'attendance',
    title: 'Attendance',
    route: adminLinks.studentRegisters(),
    routeLabel: 'Open attendance',
    tiles: [
      tile('Attendance records', formatCount(records), { hint: `${formatCount(totals.students)} students` }),
      tile('Present rate', formatPercent(rate), { tone: toneOf(rate, 90, 75), detail: 'classes' }),
      tile('School days marked', formatCount(totals.days)),
      tile('Late arrivals', formatCount(totals.late), { detail: 'mostLate' }),
      tile('Absences', formatCount(records - present), { detail: 'mostAbsent' }),
      tile('Full attendance', formatCount(perfect.length), { hint: 'No absence, 5+ days', detail: 'perfect' }),
      tile('Staff attendance records', formatCount(staffTotals.records)),
      tile('Staff present rate', formatPercent(staffRate), { detail: 'staff' }),
      tile('Staff late', formatCount(staffTotals.late), { detail: 'staffLate' }),
      tile('Staff left early', formatCount(staffTotals.leftEarly)),
    ],
    bests: [
      topClass &&
        best('Best attending class', classLabel(topClass, ctx.classNames), formatPercent(topClass.rate), {
          to: classLink(topClass),
        }),
      lowClass &&
        worst('Lowest attending class', classLabel(lowClass, ctx.classNames), formatPercent(lowClass.rate), {
          to: classLink(lowClass),
        }),
      absentee &&
        worst('Most absent student', personName(absentee), `${formatCount(absentee.absent)} days absent`, {
          to: adminLinks.student(absentee.id),
        }),
      regular &&
        best('Most regular staff member', personName(regular), formatPercent(regular.rate), {
          to: staffLink(regular),
        }),
      lateStaff &&
        worst('Most often late (staff)', personName(lateStaff), `${formatCount(lateStaff.late)} times`, {
          to: staffLink(lateStaff),
        }),
    ],
    charts: [
      {
        type: 'line',
        title: 'Present rate by week',
        labels: weeks.map((w) => String(w.firstDate ?? '')),
        series: [{ label: 'Present %', data: weeks.map((w) => percentOf(w.present, w.records) ?? 0) }],
        percent: true,
      },
      {
        type: 'bar',
        title: 'Present rate by weekday',
        labels: weekdays.map((w) => (w.period === null ? '?' : (WEEKDAYS[Number(w.period)] ?? '?'))),
        series: [{ label: 'Present %', data: weekdays.map((w) => percentOf(w.present, w.records) ?? 0) }],
        percent: true,
      },
      countChart('doughnut', 'Records by status', labelCounts(byStatus), 'Records'),
      countChart('doughnut', 'How attendance was taken', labelCounts(bySource), 'Records'),
    ],
    details: {
      classes: detailTable(
        'Attendance by class',
        [
          { key: 'class', label: 'Class' },
          { key: 'records', label: 'Records', align: 'right' },
          { key: 'present', label: 'Present', align: 'right' },
        ],
        classes.map((c) => ({
          class: classLabel(c, ctx.classNames),
          records: c.records,
          present: formatPercent(c.rate),
          to: classLink(c),
        })),
      ),
      mostAbsent: detailTable('Students by days absent', STUDENT_COLUMNS, mostAbsent.slice(0, 200).map(studentRow)),
      mostLate: detailTable('Students by late arrivals', STUDENT_COLUMNS, mostLate.slice(0, 200).map(studentRow)),
      perfect: detailTable('Students with full attendance', STUDENT_COLUMNS, perfect.slice(0, 500).map(studentRow)),
      staff: detailTable(
        'Staff attendance',
        [
          { key: 'name', label: 'Staff member' },
          { key: 'records', label: 'Days marked', align: 'right' },
          { key: 'late', label: 'Late', align: 'right' },
          { key: 'present', label: 'Present', align: 'right' },
        ],
        staff.map((s) => ({
          name: personName(s),
          records: s.records,
          late: s.late,
          present: formatPercent(s.rate),
          to: staffLink(s),
        })),
      ),
      staffLate: detailTable(
        'Staff by late arrivals',
        [
          { key: 'name', label: 'Staff member' },
          { key: 'late', label: 'Late', align: 'right' },
          { key: 'present', label: 'Present', align: 'right' },
        ],
        staffLate.map((s) => ({ name: personName(s), late: s.late, present: formatPercent(s.rate), to: staffLink(s) })),
      ),
    },
    headline: rate === null ? {} : { attendanceRate: rate },
  });
}
