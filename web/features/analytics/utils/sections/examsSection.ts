/** "Exams and CBT": the exams of the chosen terms, their papers, sittings, question sets and access codes. */
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  formatPercent,
  labelCounts,
  notDeletedSql,
  percentOf,
  personName,
  termFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type NamedRow,
} from '@/core/data/analytics/schoolAnalytics';
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  amberAbove0,
  byDescending,
  countWhen,
  labelOrSql,
  lastOfTwoOrMore,
  numberOrNull,
  PASS_MARK,
} from './sectionSql';

const STATUSES = ['Open', 'Closed', 'Finalized'] as const;

/**
 * An exam's own pass mark, from `$.grading.passMark` of its settings when that is a number; settings
 * that are not JSON, or a mark written as anything else, leave the school's usual 50.
 */
const passMarkSql = (exam: string) =>
  `(CASE WHEN json_valid(${exam}.settings) AND json_type(${exam}.settings, '$.grading.passMark') IN ('integer', 'real')` +
  ` THEN json_extract(${exam}.settings, '$.grading.passMark') ELSE ${PASS_MARK} END)`;

interface ExamRow {
  id: string;
  name: string | null;
  status: (typeof STATUSES)[number];
  papers: number;
  sittings: number;
  submitted: number;
  violations: number;
  graded: number;
  average: number | null;
  passRate: number | null;
}
interface LabelRow {
  label: string;
  count: number;
  questions?: number;
}
type Violator = NamedRow & { id: string; violations: number; sittings: number };

/** Runs the five statements at once. */
function readExams(ctx: AnalyticsContext) {
  const terms = termFilter(ctx, 'e.term_id');
  const examWhere = `e.school_id = ? AND ${notDeletedSql('e')}${terms.sql}`;
  const examParams = [ctx.schoolId, ...terms.params];
  // Question sets and access codes count everywhere unless a term is chosen; then only those of its exams.
  const ofChosenExams = (column: string) =>
    ctx.termIds === null
      ? { sql: '', params: [] }
      : {
          sql: ` AND EXISTS (SELECT 1 FROM exams e WHERE e.id = ${column} AND ${notDeletedSql('e')}${terms.sql})`,
          params: terms.params,
        };
  const sets = ofChosenExams('q.exam_id');
  const codes = ofChosenExams('ac.exam_id');
  return Promise.all([
    analyticsSelect<ExamRow>(
      ctx,
      `SELECT e.id, e.name,
         CASE WHEN e.is_finalized = 1 THEN 'Finalized' WHEN e.accept_responses = 1 THEN 'Open' ELSE 'Closed' END AS status,
         COALESCE(p.papers, 0) AS papers, COALESCE(ss.sittings, 0) AS sittings,
         COALESCE(ss.submitted, 0) AS submitted, COALESCE(ss.violations, 0) AS violations,
         COUNT(gp.pct) AS graded, ROUND(AVG(gp.pct), 1) AS average,
         ROUND(100.0 * SUM(CASE WHEN gp.pct >= ${passMarkSql('e')} THEN 1 ELSE 0 END) / COUNT(gp.pct), 1) AS passRate
       FROM exams e
       LEFT JOIN (SELECT et.exam_id, COUNT(*) AS papers FROM exam_types et WHERE et.school_id = ? AND ${notDeletedSql('et')}
                  GROUP BY et.exam_id) p ON p.exam_id = e.id
       LEFT JOIN (SELECT x.exam_id, COUNT(*) AS sittings,
                    ${countWhen(`UPPER(COALESCE(x.status, '')) = 'SUBMITTED'`)} AS submitted,
                    SUM(COALESCE(x.violations, 0)) AS violations
                  FROM student_exam_sessions x WHERE x.school_id = ? AND ${notDeletedSql('x')} GROUP BY x.exam_id) ss ON ss.exam_id = e.id
       LEFT JOIN (SELECT q.exam_id, g.percentage AS pct FROM grade_records g JOIN questions q ON q.id = g.question_id
                  WHERE g.school_id = ? AND ${notDeletedSql('g')} AND g.percentage IS NOT NULL) gp ON gp.exam_id = e.id
       WHERE ${examWhere} GROUP BY e.id ORDER BY e.name`,
      [ctx.schoolId, ctx.schoolId, ctx.schoolId, ...examParams],
    ),
    analyticsSelect<LabelRow>(
      ctx,
      `SELECT ${labelOrSql('x.status', 'UNKNOWN')} AS label, COUNT(*) AS count
       FROM student_exam_sessions x JOIN exams e ON e.id = x.exam_id
       WHERE ${notDeletedSql('x')} AND ${examWhere} GROUP BY 1 ORDER BY count DESC, label`,
      examParams,
    ),
    analyticsSelect<LabelRow>(
      ctx,
      `SELECT ${labelOrSql('q.status', 'DRAFT')} AS label, COUNT(*) AS count, SUM(COALESCE(q.total_questions, 0)) AS questions
       FROM questions q WHERE q.school_id = ? AND ${notDeletedSql('q')}${sets.sql} GROUP BY 1 ORDER BY count DESC, label`,
      [ctx.schoolId, ...sets.params],
    ),
    analyticsSelectOne<{ codes: number; uses: number }>(
      ctx,
      `SELECT COUNT(*) AS codes, SUM(COALESCE(ac.uses_count, 0)) AS uses FROM exam_access_codes ac
       WHERE ac.school_id = ? AND ${notDeletedSql('ac')}${codes.sql}`,
      [ctx.schoolId, ...codes.params],
    ),
    analyticsSelect<Violator>(
      ctx,
      `SELECT s.id, s.first_name AS firstName, s.last_name AS lastName, SUM(x.violations) AS violations,
         COUNT(*) AS sittings
       FROM student_exam_sessions x JOIN exams e ON e.id = x.exam_id JOIN students s ON s.id = x.student_id
       WHERE ${notDeletedSql('x')} AND x.violations > 0 AND ${examWhere}
       GROUP BY s.id ORDER BY violations DESC LIMIT 100`,
      examParams,
    ),
  ]);
}

const examName = (e: { name: string | null }) => e.name || 'Untitled';

const sum = <T>(rows: readonly T[], of: (row: T) => unknown) => rows.reduce((n, row) => n + toNumber(of(row)), 0);

export async function loadExamsSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const [examRows, sittingStatus, setStatus, codes, violators] = await readExams(ctx);
  const exams = examRows.map((e) => ({ ...e, average: numberOrNull(e.average), passRate: numberOrNull(e.passRate) }));
  const averaged = exams
    .filter((e): e is typeof e & { average: number } => e.average !== null)
    .sort(byDescending((e) => e.average));
  const byViolations = [...exams].sort(byDescending((e) => toNumber(e.violations)));
  const perStatus = STATUSES.map((status) => ({
    label: status,
    count: exams.filter((e) => e.status === status).length,
  }));
  const countOf = (status: (typeof STATUSES)[number]) => perStatus.find((s) => s.label === status)?.count ?? 0;
  const sittings = sum(exams, (e) => e.sittings);
  const submitted = sum(exams, (e) => e.submitted);
  const violations = sum(exams, (e) => e.violations);
  const approvedSets = toNumber(setStatus.find((s) => s.label === 'APPROVED')?.count);
  const [bestExam, hardestExam, mostViolations] = [averaged[0], lastOfTwoOrMore(averaged), byViolations[0]];
  const averageText = (e: { average: number }) => `${formatPercent(e.average)} average`;

  return finishSection({
    key: 'exams',
    title: 'Exams and CBT',
    route: adminLinks.examAnalytics(),
    routeLabel: 'Open exam analytics',
    tiles: [
      tile('Exams', formatCount(exams.length), { detail: 'exams' }),
      tile('Open now', formatCount(countOf('Open')), { tone: countOf('Open') > 0 ? 'green' : undefined }),
      tile('Finalized', formatCount(countOf('Finalized'))),
      tile('Papers', formatCount(sum(exams, (e) => e.papers))),
      tile('Sittings', formatCount(sittings), { detail: 'exams' }),
      tile(
        'Submitted',
        formatCount(submitted),
        sittings > 0 ? { hint: `${formatPercent(percentOf(submitted, sittings))} of sittings` } : {},
      ),
      tile('Scripts graded', formatCount(sum(exams, (e) => e.graded))),
      tile('Violations', formatCount(violations), { tone: amberAbove0(violations), detail: 'violators' }),
      tile('Question sets', formatCount(sum(setStatus, (s) => s.count)), {
        hint: `${formatCount(approvedSets)} approved`,
        to: adminLinks.questions(),
      }),
      tile('Questions written', formatCount(sum(setStatus, (s) => s.questions))),
      tile('Access codes', formatCount(codes.codes), { hint: `${formatCount(codes.uses)} uses` }),
    ],
    bests: [
      bestExam &&
        best('Best exam', enumLabel(bestExam.name), averageText(bestExam), { to: adminLinks.exam(bestExam.id) }),
      hardestExam &&
        worst('Hardest exam', enumLabel(hardestExam.name), averageText(hardestExam), {
          to: adminLinks.exam(hardestExam.id),
        }),
      mostViolations &&
        toNumber(mostViolations.violations) > 0 &&
        worst('Most violations', enumLabel(mostViolations.name), `${formatCount(mostViolations.violations)} recorded`, {
          to: adminLinks.exam(mostViolations.id),
        }),
    ].map((item) => item || null),
    charts: [
      countChart(
        'bar',
        'Average score by exam',
        averaged.map((e) => ({ label: examName(e), count: e.average })),
        'Average %',
        { percent: true },
      ),
      countChart(
        'doughnut',
        'Exams by status',
        perStatus.filter((s) => s.count > 0),
        'Exams',
      ),
      countChart('doughnut', 'Sittings by status', labelCounts(sittingStatus), 'Sittings'),
      countChart('doughnut', 'Question sets by status', labelCounts(setStatus), 'Question sets'),
    ],
    details: {
      exams: detailTable(
        'Exams',
        [
          { key: 'exam', label: 'Exam' },
          { key: 'status', label: 'Status' },
          { key: 'papers', label: 'Papers', align: 'right' },
          { key: 'sittings', label: 'Sittings', align: 'right' },
          { key: 'submitted', label: 'Submitted', align: 'right' },
          { key: 'average', label: 'Average', align: 'right' },
          { key: 'passRate', label: 'Pass rate', align: 'right' },
          { key: 'violations', label: 'Violations', align: 'right' },
        ],
        exams.map((e) => ({
          exam: examName(e),
          status: e.status,
          papers: toNumber(e.papers),
          sittings: toNumber(e.sittings),
          submitted: toNumber(e.submitted),
          average: formatPercent(e.average),
          passRate: formatPercent(e.passRate),
          violations: toNumber(e.violations),
          to: adminLinks.exam(e.id),
        })),
      ),
      violators: detailTable(
        'Students with exam violations',
        [
          { key: 'student', label: 'Student' },
          { key: 'sittings', label: 'Sittings', align: 'right' },
          { key: 'violations', label: 'Violations', align: 'right' },
        ],
        violators.map((v) => ({
          student: personName(v),
          sittings: toNumber(v.sittings),
          violations: toNumber(v.violations),
          to: adminLinks.student(v.id),
        })),
      ),
    },
  });
}
