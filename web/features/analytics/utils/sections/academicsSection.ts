/** "Academic performance": the grade records of enrolled students, against a pass mark of 50. */
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  classColumnsSql,
  classJoinSql,
  classLabel,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  formatPercent,
  labelCounts,
  notDeletedSql,
  personName,
  termFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type ClassRow,
  type DetailColumn,
  type DetailRow,
  type NamedRow,
} from '@/core/data/analytics/schoolAnalytics';
import type { SqlValue } from '@/core/data/sqlBridge';
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  countWhen,
  gradeStatsSql,
  labelOrSql,
  lastOfTwoOrMore,
  numberOrNull,
  PASS_MARK,
  toneOf,
  type GradeStats,
} from './sectionSql';

export const SCORE_BANDS = ['0-9', '10-19', '20-29', '30-39', '40-49', '50-59', '60-69', '70-79', '80-89', '90-100'];
/** A student is ranked only with at least this many grades, so one lucky test tops no list. */
const RANKED_GRADES = 3;
const RANKING_SIZE = 50;

type Overall = GradeStats & { subjects?: number; aiUsed?: number; pendingReview?: number };
type SubjectStats = GradeStats & { id: string; name: string | null };
type ClassStats = GradeStats & ClassRow & { sectionId: string | null };
type StudentStats = GradeStats & ClassRow & NamedRow & { id: string; subjects: number };
type TermStats = GradeStats & { termName: string | null; year: number | string | null };

/** The chosen session's terms, or the chosen term's session when only a term is given; every term otherwise. */
function sessionOfChoice(ctx: AnalyticsContext): { sql: string; params: SqlValue[] } {
  if (ctx.sessionId) return { sql: ' AND t.session_id = ?', params: [ctx.sessionId] };
  if (ctx.termId)
    return { sql: ' AND t.session_id = (SELECT session_id FROM terms WHERE id = ?)', params: [ctx.termId] };
  return { sql: '', params: [] };
}

/** Runs the seven statements at once. */
function readGrades(ctx: AnalyticsContext) {
  const terms = termFilter(ctx, 'g.term_id');
  const from = `FROM grade_records_internal g`;
  const where = `g.school_id = ? AND ${notDeletedSql('g')} AND g.percentage IS NOT NULL`;
  const params = [ctx.schoolId, ...terms.params];
  const chosen = `${where}${terms.sql}`;
  const session = sessionOfChoice(ctx);
  return Promise.all([
    analyticsSelectOne<Overall>(
      ctx,
      `SELECT ${gradeStatsSql('g')}, COUNT(DISTINCT g.subject_id) AS subjects, ${countWhen('g.ai_used = 1')} AS aiUsed,
         ${countWhen(`UPPER(COALESCE(g.review_status, '')) = 'PENDING'`)} AS pendingReview
       ${from} WHERE ${chosen}`,
      params,
    ),
    analyticsSelect<SubjectStats>(
      ctx,
      `SELECT sub.id, sub.name, ${gradeStatsSql('g')} ${from} JOIN subjects sub ON sub.id = g.subject_id
       WHERE ${chosen} GROUP BY sub.id ORDER BY average DESC`,
      params,
    ),
    analyticsSelect<ClassStats>(
      ctx,
      `SELECT ${classColumnsSql}, ${gradeStatsSql('g')}
       ${from} JOIN students s ON s.id = g.student_id ${classJoinSql('s.class_id')}
       WHERE ${chosen} AND c.id IS NOT NULL GROUP BY COALESCE(cs.id, c.id) ORDER BY average DESC`,
      params,
    ),
    analyticsSelect<StudentStats>(
      ctx,
      `SELECT s.id, s.first_name AS firstName, s.last_name AS lastName, ${classColumnsSql},
         COUNT(DISTINCT g.subject_id) AS subjects, ${gradeStatsSql('g')}
       ${from} JOIN students s ON s.id = g.student_id ${classJoinSql('s.class_id')}
       WHERE ${chosen} GROUP BY s.id HAVING COUNT(*) >= ${RANKED_GRADES} ORDER BY average DESC`,
      params,
    ),
    analyticsSelect<{ band: number; count: number }>(
      ctx,
      `SELECT MIN(9, MAX(0, CAST(g.percentage / 10 AS INTEGER))) AS band, COUNT(*) AS count
       ${from} WHERE ${chosen} GROUP BY 1`,
      params,
    ),
    analyticsSelect<TermStats>(
      ctx,
      `SELECT t.name AS termName, se.year AS year, ${gradeStatsSql('g')}
       ${from} JOIN terms t ON t.id = g.term_id LEFT JOIN sessions se ON se.id = t.session_id
       WHERE ${where} AND ${notDeletedSql('t')}${session.sql} GROUP BY t.id ORDER BY t.start, t.name`,
      [ctx.schoolId, ...session.params],
    ),
    analyticsSelect<{ label: string; count: number }>(
      ctx,
      `SELECT ${labelOrSql('g.type', 'OTHER')} AS label, COUNT(*) AS count ${from} WHERE ${chosen}
       GROUP BY 1 ORDER BY count DESC, label`,
      params,
    ),
  ]);
}

const GROUP_STAT_COLUMNS: DetailColumn[] = [
  { key: 'grades', label: 'Grades', align: 'right' },
  { key: 'students', label: 'Students', align: 'right' },
  { key: 'average', label: 'Average', align: 'right' },
  { key: 'passRate', label: 'Pass rate', align: 'right' },
  { key: 'highest', label: 'Highest', align: 'right' },
  { key: 'lowest', label: 'Lowest', align: 'right' },
];

const STUDENT_COLUMNS: DetailColumn[] = [
  { key: 'student', label: 'Student' },
  { key: 'class', label: 'Class' },
  { key: 'grades', label: 'Grades', align: 'right' },
  { key: 'subjects', label: 'Subjects', align: 'right' },
  { key: 'average', label: 'Average', align: 'right' },
  { key: 'passed', label: 'Passed', align: 'right' },
];

const statCells = (s: GradeStats) => ({
  grades: toNumber(s.grades),
  students: toNumber(s.students),
  average: formatPercent(numberOrNull(s.average)),
  passRate: formatPercent(numberOrNull(s.passRate)),
  highest: formatPercent(numberOrNull(s.highest)),
  lowest: formatPercent(numberOrNull(s.lowest)),
});

const averageText = (s: GradeStats) => `${formatPercent(numberOrNull(s.average))} average`;

export async function loadAcademicsSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const [overall, subjects, classes, students, bands, terms, kinds] = await readGrades(ctx);
  const grades = toNumber(overall.grades);
  const average = grades > 0 ? numberOrNull(overall.average) : null;
  const passRate = grades > 0 ? numberOrNull(overall.passRate) : null;
  const failing = students
    .filter((s) => toNumber(s.average) < PASS_MARK)
    .sort((a, b) => toNumber(a.average) - toNumber(b.average));
  const bottom = [...students].reverse().slice(0, RANKING_SIZE);
  const bandCounts = SCORE_BANDS.map((label, i) => ({
    label,
    count: toNumber(bands.find((b) => toNumber(b.band) === i)?.count),
  }));
  const classLink = (c: ClassStats) => (c.sectionId ? adminLinks.classPage(c.sectionId) : undefined);
  const studentRow = (s: StudentStats): DetailRow => ({
    student: personName(s),
    class: classLabel(s, ctx.classNames),
    grades: toNumber(s.grades),
    subjects: toNumber(s.subjects),
    average: formatPercent(numberOrNull(s.average)),
    passed: formatPercent(numberOrNull(s.passRate)),
    to: adminLinks.student(s.id),
  });
  const [topStudent, weakStudent] = [students[0], lastOfTwoOrMore(students)];
  const [topSubject, weakSubject] = [subjects[0], subjects[subjects.length - 1]];
  const [topClass, weakClass] = [classes[0], classes[classes.length - 1]];

  return finishSection({
    key: 'academics',
    title: 'Academic performance',
    note: 'Pass mark 50%. Student rankings need at least 3 grades.',
    route: adminLinks.terminalReports(),
    routeLabel: 'Open reports',
    extraLinks: [
      { label: 'Top 50 students', detail: 'top' },
      { label: 'Lowest 50 students', detail: 'bottom' },
    ],
    tiles: [
      tile('Grades recorded', formatCount(grades), { detail: 'subjects' }),
      tile('Students graded', formatCount(overall.students), { detail: 'top' }),
      tile('Subjects graded', formatCount(overall.subjects), { detail: 'subjects' }),
      tile('Average score', formatPercent(average), { tone: toneOf(average, 60, 45) }),
      tile('Pass rate', formatPercent(passRate), { detail: 'classes' }),
      tile('Highest score', formatPercent(grades > 0 ? numberOrNull(overall.highest) : null)),
      tile('Lowest score', formatPercent(grades > 0 ? numberOrNull(overall.lowest) : null)),
      tile('Students averaging below pass', formatCount(failing.length), {
        tone: failing.length > 0 ? 'red' : undefined,
        detail: 'failing',
      }),
      tile('Marked by AI', formatCount(overall.aiUsed)),
      tile('Waiting for teacher review', formatCount(overall.pendingReview), {
        tone: toNumber(overall.pendingReview) > 0 ? 'amber' : undefined,
      }),
    ],
    bests: [
      topStudent &&
        best('Best student', personName(topStudent), averageText(topStudent), {
          to: adminLinks.student(topStudent.id),
        }),
      weakStudent &&
        worst('Needs most support', personName(weakStudent), averageText(weakStudent), {
          to: adminLinks.student(weakStudent.id),
        }),
      topSubject &&
        best('Best subject', enumLabel(topSubject.name), averageText(topSubject), {
          to: adminLinks.subject(topSubject.id),
        }),
      weakSubject &&
        worst('Weakest subject', enumLabel(weakSubject.name), averageText(weakSubject), {
          to: adminLinks.subject(weakSubject.id),
        }),
      topClass &&
        best('Best class', classLabel(topClass, ctx.classNames), averageText(topClass), { to: classLink(topClass) }),
      weakClass &&
        worst('Weakest class', classLabel(weakClass, ctx.classNames), averageText(weakClass), {
          to: classLink(weakClass),
        }),
    ],
    charts: [
      countChart('bar', 'Score distribution', bandCounts, 'Grades'),
      {
        type: 'line',
        title: 'Average score by term',
        labels: terms.map((t) => `${t.year ?? ''} ${enumLabel(t.termName)}`.trim()),
        series: [
          { label: 'Average %', data: terms.map((t) => toNumber(t.average)) },
          { label: 'Pass rate %', data: terms.map((t) => toNumber(t.passRate)) },
        ],
        percent: true,
      },
      countChart(
        'bar',
        'Average by subject',
        subjects.map((s) => ({ label: enumLabel(s.name), count: s.average })),
        'Average %',
        { percent: true },
      ),
      countChart(
        'bar',
        'Average by class',
        classes.map((c) => ({ label: classLabel(c, ctx.classNames), count: c.average })),
        'Average %',
        { percent: true },
      ),
      countChart('doughnut', 'Grades by kind', labelCounts(kinds), 'Grades'),
    ],
    details: {
      subjects: detailTable(
        'Performance by subject',
        [{ key: 'name', label: 'Subject' }, ...GROUP_STAT_COLUMNS],
        subjects.map((s) => ({ name: enumLabel(s.name), ...statCells(s), to: adminLinks.subject(s.id) })),
      ),
      classes: detailTable(
        'Performance by class',
        [{ key: 'name', label: 'Class' }, ...GROUP_STAT_COLUMNS],
        classes.map((c) => ({ name: classLabel(c, ctx.classNames), ...statCells(c), to: classLink(c) })),
      ),
      top: detailTable('Top 50 students', STUDENT_COLUMNS, students.slice(0, RANKING_SIZE).map(studentRow)),
      bottom: detailTable('Lowest 50 students', STUDENT_COLUMNS, bottom.map(studentRow)),
      failing: detailTable('Students averaging below the pass mark', STUDENT_COLUMNS, failing.map(studentRow)),
    },
    headline: grades > 0 ? { average: average ?? undefined, passRate: passRate ?? undefined } : {},
  });
}
