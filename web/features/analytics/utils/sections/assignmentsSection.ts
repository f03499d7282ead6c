/** "Assignments": the work teachers set within the chosen terms, its hand-ins and its marking. */
import {
  analyticsSelect,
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
  notDeletedSql,
  personName,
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
import { amberAbove0, byDescending, groupRows, lastOfTwoOrMore, numberOrNull, type Group } from './sectionSql';

interface AssignmentRow extends ClassRow, NamedRow {
  id: string;
  title: string | null;
  type: string | null;
  status: string | null;
  due: string | null;
  isGraded: number | null;
  isOverdue: number | null;
  submissionCount: number | null;
  submissionRate: number | null;
  gradedCount: number | null;
  averageScore: number | null;
  subjectId: string | null;
  subjectName: string | null;
  teacherId: string | null;
  sectionId: string | null;
}

const ROWS_SHOWN = 500;

function readAssignments(ctx: AnalyticsContext) {
  const terms = termOrDateFilter(ctx, 'a.term_id', 'a.due_date');
  return analyticsSelect<AssignmentRow>(
    ctx,
    `SELECT a.id, a.title, a.assignment_type AS type, a.status, a.due_date AS due, a.is_graded AS isGraded,
       a.is_overdue AS isOverdue, a.submission_count AS submissionCount, a.submission_rate AS submissionRate,
       a.graded_count AS gradedCount, a.average_score AS averageScore, sub.id AS subjectId, sub.name AS subjectName,
       t.id AS teacherId, t.first_name AS firstName, t.last_name AS lastName, ${classColumnsSql}
     FROM assignments a LEFT JOIN subjects sub ON sub.id = a.subject_id LEFT JOIN teachers t ON t.id = a.teacher_id
     ${classJoinSql('a.class_id')}
     WHERE a.school_id = ? AND ${notDeletedSql('a')}${terms.sql}
     ORDER BY a.due_date DESC`,
    [ctx.schoolId, ...terms.params],
  );
}

/** The mean of the values that are set, to one decimal; null when none is. */
function meanOf(values: ReadonlyArray<number | null>): number | null {
  const set = values.filter((v): v is number => v !== null);
  if (set.length === 0) return null;
  return Math.round((set.reduce((a, b) => a + b, 0) / set.length) * 10) / 10;
}

const ASSIGNMENT_COLUMNS: DetailColumn[] = [
  { key: 'assignment', label: 'Assignment' },
  { key: 'subject', label: 'Subject' },
  { key: 'class', label: 'Class' },
  { key: 'teacher', label: 'Teacher' },
  { key: 'due', label: 'Due' },
  { key: 'handedIn', label: 'Handed in', align: 'right' },
  { key: 'rate', label: 'Rate', align: 'right' },
  { key: 'average', label: 'Average', align: 'right' },
];

const titleOf = (row: AssignmentRow) => row.title || 'Untitled';
const byCount = (groups: ReadonlyArray<Group<AssignmentRow>>) =>
  groups.map((g) => ({ label: g.label, count: g.count }));

/** `today` is the UTC day that past-due dates are compared with. */
export async function loadAssignmentsSection(
  ctx: AnalyticsContext,
  today = new Date().toISOString().slice(0, 10),
): Promise<AnalyticsSection> {
  const rows = await readAssignments(ctx);
  const isGraded = (r: AssignmentRow) => toNumber(r.isGraded) === 1 || toNumber(r.gradedCount) > 0;
  const overdue = rows.filter(
    (r) => toNumber(r.isOverdue) === 1 || (!!r.due && String(r.due).slice(0, 10) < today && !isGraded(r)),
  );
  const graded = rows.filter(isGraded).length;
  const submissions = rows.reduce((n, r) => n + toNumber(r.submissionCount), 0);
  const handInRate = meanOf(rows.map((r) => numberOrNull(r.submissionRate)));
  const averageScore = meanOf(rows.map((r) => numberOrNull(r.averageScore)));
  const noSubmissions = rows.filter((r) => toNumber(r.submissionCount) === 0);
  const weight = (r: AssignmentRow) => toNumber(r.submissionCount);
  const teachers = groupRows(rows, (r) => r.teacherId, personName, weight);
  const subjects = groupRows(
    rows,
    (r) => r.subjectId ?? '',
    (r) => enumLabel(r.subjectName),
    weight,
  );
  const classes = groupRows(
    rows,
    (r) => r.sectionId ?? String(r.classNum ?? ''),
    (r) => classLabel(r, ctx.classNames),
    weight,
  );
  const types = groupRows(
    rows,
    (r) => String(r.type || 'Other').toUpperCase(),
    (r) => enumLabel(r.type || 'Other'),
  );
  const statuses = groupRows(
    rows,
    (r) => String(r.status ?? '').toUpperCase(),
    (r) => enumLabel(r.status),
  );
  const ranked = rows
    .filter((r) => numberOrNull(r.submissionRate) !== null)
    .sort(byDescending((r) => toNumber(r.submissionRate)));
  const [topTeacher, topSubject, topRate, lowRate] = [teachers[0], subjects[0], ranked[0], lastOfTwoOrMore(ranked)];

  const assignmentRow = (r: AssignmentRow) => ({
    assignment: titleOf(r),
    subject: enumLabel(r.subjectName),
    class: classLabel(r, ctx.classNames),
    teacher: r.teacherId ? personName(r) : '—',
    due: r.due ? String(r.due).slice(0, 10) : '—',
    handedIn: toNumber(r.submissionCount),
    rate: formatPercent(numberOrNull(r.submissionRate)),
    average: numberOrNull(r.averageScore) === null ? '—' : String(Math.round(toNumber(r.averageScore) * 10) / 10),
    to: adminLinks.assignments(),
  });

  return finishSection({
    key: 'assignments',
    title: 'Assignments',
    route: adminLinks.assignments(),
    routeLabel: 'Open assignments',
    tiles: [
      tile('Assignments set', formatCount(rows.length), { detail: 'all' }),
      tile('Submissions received', formatCount(submissions)),
      tile('Average hand-in rate', formatPercent(handInRate)),
      tile('Graded', formatCount(graded)),
      tile('Past due, not graded', formatCount(overdue.length), {
        tone: amberAbove0(overdue.length),
        detail: 'overdue',
      }),
      tile('No submissions yet', formatCount(noSubmissions.length), { detail: 'noSubmissions' }),
      tile('Average score', averageScore === null ? '—' : String(averageScore)),
      tile('Teachers setting work', formatCount(teachers.length), { detail: 'teachers' }),
    ],
    bests: [
      topTeacher &&
        best('Most assignments set', topTeacher.label, `${formatCount(topTeacher.count)} assignments`, {
          to: adminLinks.teacher(topTeacher.key),
        }),
      topSubject && best('Busiest subject', topSubject.label, `${formatCount(topSubject.count)} assignments`),
      topRate && best('Best hand-in rate', titleOf(topRate), formatPercent(numberOrNull(topRate.submissionRate))),
      lowRate && worst('Lowest hand-in rate', titleOf(lowRate), formatPercent(numberOrNull(lowRate.submissionRate))),
    ],
    charts: [
      countChart('bar', 'Assignments by subject', byCount(subjects), 'Assignments'),
      countChart('bar', 'Assignments by class', byCount(classes), 'Assignments'),
      countChart('doughnut', 'By type', byCount(types), 'Assignments'),
      countChart('doughnut', 'By status', byCount(statuses), 'Assignments'),
    ],
    details: {
      all: detailTable('Assignments', ASSIGNMENT_COLUMNS, rows.slice(0, ROWS_SHOWN).map(assignmentRow)),
      overdue: detailTable('Past due and not graded', ASSIGNMENT_COLUMNS, overdue.map(assignmentRow)),
      noSubmissions: detailTable(
        'Assignments with no submissions',
        ASSIGNMENT_COLUMNS,
        noSubmissions.map(assignmentRow),
      ),
      teachers: detailTable(
        'Assignments by teacher',
        [
          { key: 'teacher', label: 'Teacher' },
          { key: 'assignments', label: 'Assignments', align: 'right' },
          { key: 'submissions', label: 'Submissions', align: 'right' },
        ],
        teachers.map((g) => ({
          teacher: g.label,
          assignments: g.count,
          submissions: g.submissions,
          to: adminLinks.teacher(g.key),
        })),
      ),
    },
  });
}
