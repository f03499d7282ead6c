/** "Discipline": the disciplinary records of the chosen period, how many are settled and how serious. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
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
  percentOf,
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
import { amberAbove0, byDescending, dayText, orDash } from './sectionSql';

const SERIOUS = ['HIGH', 'SEVERE', 'CRITICAL', 'MAJOR'];
const SETTLED = ['RESOLVED', 'CLOSED'];
const MAX_ROWS = 1_000;

interface RecordRow extends ClassRow, NamedRow {
  id: string;
  title: string | null;
  date: string | null;
  severity: string | null;
  category: string | null;
  type: string | null;
  status: string | null;
  isResolved: number | null;
  parentNotified: number | null;
  studentId: string | null;
}

interface StudentRow extends ClassRow, NamedRow {
  id: string;
  records: number;
}

const code = (value: unknown) =>
  String(value ?? '')
    .trim()
    .toUpperCase();
const blank = (value: unknown) => String(value ?? '').trim() === '';

const isResolved = (r: RecordRow) => toNumber(r.isResolved) === 1 || SETTLED.includes(code(r.status));
const isSerious = (r: RecordRow) => SERIOUS.includes(code(r.severity));

/**
 * Counts per label (a missing key is "Not set"), largest first. Coded values read through `enumLabel`;
 * class names keep their own spelling, since "JSS 1 A" read as a code would show as "Jss 1 a".
 */
function countBy(
  rows: readonly RecordRow[],
  keyOf: (row: RecordRow) => string | null | undefined,
  labelOf: (key: string) => string = enumLabel,
) {
  const counts = new Map<string, number>();
  for (const row of rows) {
    const key = keyOf(row);
    const label = blank(key) ? 'Not set' : labelOf(String(key));
    counts.set(label, (counts.get(label) ?? 0) + 1);
  }
  return [...counts].map(([label, count]) => ({ label, count })).sort(byDescending((c) => c.count));
}

const RECORD_COLUMNS: DetailColumn[] = [
  { key: 'date', label: 'Date' },
  { key: 'student', label: 'Student' },
  { key: 'class', label: 'Class' },
  { key: 'record', label: 'Record' },
  { key: 'severity', label: 'Severity' },
  { key: 'status', label: 'Status' },
];

const recordsText = (n: number) => `${formatCount(n)} records`;

export async function loadDisciplineSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const period = termOrDateFilter(ctx, 'd.term_id', 'd.date');
  const where = `d.school_id = ? AND ${notDeletedSql('d')}${period.sql}`;
  const params = [ctx.schoolId, ...period.params];
  const [records, students] = await Promise.all([
    analyticsSelect<RecordRow>(
      ctx,
      `SELECT d.id AS id, d.title AS title, d.date AS date, d.severity AS severity, d.category AS category,
         d.type AS type, d.status AS status, d.is_resolved AS isResolved, d.parent_notified AS parentNotified,
         s.id AS studentId, s.first_name AS firstName, s.last_name AS lastName, ${classColumnsSql}
       FROM disciplinary_records d LEFT JOIN students s ON s.id = d.student_id ${classJoinSql('s.class_id')}
       WHERE ${where} ORDER BY d.date DESC, d.id`,
      params,
    ),
    analyticsSelect<StudentRow>(
      ctx,
      `SELECT s.id AS id, s.first_name AS firstName, s.last_name AS lastName, ${classColumnsSql}, COUNT(*) AS records
       FROM disciplinary_records d JOIN students s ON s.id = d.student_id ${classJoinSql('s.class_id')}
       WHERE ${where} AND ${notDeletedSql('s')} GROUP BY s.id ORDER BY records DESC, s.last_name, s.first_name`,
      params,
    ),
  ]);

  const resolved = records.filter(isResolved);
  const open = records.filter((r) => !isResolved(r));
  const serious = records.filter(isSerious);
  const notified = records.filter((r) => toNumber(r.parentNotified) === 1).length;
  const bySeverity = countBy(records, (r) => r.severity);
  const byCategory = countBy(records, (r) => (blank(r.category) ? r.type : r.category));
  const byClass = countBy(
    records,
    (r) => classLabel(r, ctx.classNames),
    (name) => name,
  );
  const byMonth = countBy(records, (r) => (blank(r.date) ? 'No date' : String(r.date).slice(0, 7))).sort((a, b) =>
    a.label < b.label ? -1 : a.label > b.label ? 1 : 0,
  );

  const recordRow = (r: RecordRow) => ({
    date: dayText(r.date),
    student: personName(r),
    class: classLabel(r, ctx.classNames),
    record: orDash(r.title),
    severity: enumLabel(r.severity),
    status: isResolved(r) ? 'Resolved' : 'Open',
    to: r.studentId ? adminLinks.student(r.studentId) : adminLinks.disciplinaryReports(),
  });
  const most = students[0];
  const topClass = byClass[0];
  const topKind = byCategory[0];

  return finishSection({
    key: 'discipline',
    title: 'Discipline',
    route: adminLinks.disciplinaryReports(),
    routeLabel: 'Open disciplinary records',
    tiles: [
      tile('Disciplinary records', formatCount(records.length), { detail: 'records' }),
      tile('Students involved', formatCount(students.length), { detail: 'students' }),
      tile(
        'Resolved',
        formatCount(resolved.length),
        records.length > 0 ? { hint: `${formatPercent(percentOf(resolved.length, records.length))} of records` } : {},
      ),
      tile('Still open', formatCount(open.length), { tone: amberAbove0(open.length), detail: 'open' }),
      tile('Serious records', formatCount(serious.length), {
        ...(serious.length > 0 ? { tone: 'red' as const } : {}),
        detail: 'serious',
      }),
      tile('Parents notified', formatCount(notified)),
    ],
    bests: [
      most &&
        worst('Most records', personName(most), recordsText(toNumber(most.records)), {
          to: adminLinks.student(most.id),
        }),
      topClass && topClass.label !== '—'
        ? worst('Class with most records', topClass.label, recordsText(topClass.count))
        : null,
      topKind && worst('Most common kind', topKind.label, recordsText(topKind.count)),
    ],
    charts: [
      countChart('doughnut', 'By severity', bySeverity, 'Records'),
      countChart('bar', 'By category', byCategory, 'Records'),
      countChart('bar', 'By class', byClass, 'Records'),
      countChart('line', 'Records by month', byMonth, 'Records'),
    ],
    details: {
      records: detailTable('Disciplinary records', RECORD_COLUMNS, records.slice(0, MAX_ROWS).map(recordRow)),
      open: detailTable('Open records', RECORD_COLUMNS, open.map(recordRow)),
      serious: detailTable('Serious records', RECORD_COLUMNS, serious.map(recordRow)),
      students: detailTable(
        'Students by number of records',
        [
          { key: 'student', label: 'Student' },
          { key: 'class', label: 'Class' },
          { key: 'records', label: 'Records', align: 'right' },
        ],
        students.map((s) => ({
          student: personName(s),
          class: classLabel(s, ctx.classNames),
          records: toNumber(s.records),
          to: adminLinks.student(s.id),
        })),
      ),
    },
  });
}
