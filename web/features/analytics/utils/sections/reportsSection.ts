/**
 * "Reports": the weekly, mid-term and terminal reports of the chosen terms and how far they have gone
 * through review. The report tables of older local databases differ in their columns (an older
 * terminal table marks publication with `is_published`, some copies lack a kind's table), so each
 * statement is built from the columns the table has.
 */
import { adminLinks } from '@/core/app/routes/roleLinks';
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
  labelCounts,
  notDeletedSql,
  percentOf,
  personName,
  tableColumns,
  termFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type ClassRow,
  type NamedRow,
} from '@/core/data/analytics/schoolAnalytics';
import { amberAbove0, byDescending, lastOfTwoOrMore, numberOrNull } from './sectionSql';

type ReportKind = 'weekly' | 'midTerm' | 'terminal';

const TABLES: Record<ReportKind, string> = {
  weekly: 'weekly_reports',
  midTerm: 'mid_term_reports',
  terminal: 'terminal_reports',
};

const PUBLISHED = ['REVIEWED', 'ACKNOWLEDGED'];
/** The detail table's longest list. */
const MAX_ROWS = 1_000;

interface StatusCount {
  status: string;
  count: number;
  acknowledged: number;
}

interface TerminalRow extends ClassRow, NamedRow {
  id: string;
  status: string;
  average: number | null;
  position: number | null;
  sectionId: string | null;
  classId: string | null;
}

/**
 * One kind's reports as a FROM clause with its values, or null when this database has no such
 * table. Status, average, position and acknowledgement read from whichever columns exist.
 */
async function reportSource(ctx: AnalyticsContext, kind: ReportKind) {
  const columns = await tableColumns(ctx, TABLES[kind]);
  if (columns.size === 0) return null;
  const col = (name: string) => (columns.has(name) ? `r.${name}` : 'NULL');
  const status = columns.has('status')
    ? `UPPER(TRIM(COALESCE(r.status, '')))`
    : columns.has('is_published')
      ? `CASE WHEN r.is_published = 1 THEN 'REVIEWED' ELSE 'DRAFT' END`
      : `''`;
  const average = columns.has('overall_average')
    ? 'r.overall_average'
    : columns.has('average_score')
      ? 'r.average_score'
      : 'NULL';
  const acknowledged = columns.has('acknowledged_at')
    ? `(${status} = 'ACKNOWLEDGED' OR TRIM(COALESCE(r.acknowledged_at, '')) <> '')`
    : `(${status} = 'ACKNOWLEDGED')`;
  const terms = termFilter(ctx, col('term_id'));
  const conditions = [
    ...(columns.has('school_id') ? ['r.school_id = ?'] : []),
    ...(columns.has('_deleted') ? [notDeletedSql('r')] : []),
  ];
  return {
    status,
    average,
    position: col('position'),
    acknowledged,
    from: `FROM ${TABLES[kind]} r LEFT JOIN students s ON s.id = ${col('student_id')} ${classJoinSql(col('class_id'))}
      WHERE ${conditions.length ? conditions.join(' AND ') : '1 = 1'}${terms.sql}`,
    params: [...(columns.has('school_id') ? [ctx.schoolId] : []), ...terms.params],
  };
}

type Source = NonNullable<Awaited<ReturnType<typeof reportSource>>>;

const statusCounts = (ctx: AnalyticsContext, source: Source | null) =>
  source
    ? analyticsSelect<StatusCount>(
        ctx,
        `SELECT ${source.status} AS status, COUNT(*) AS count,
           SUM(CASE WHEN ${source.acknowledged} THEN 1 ELSE 0 END) AS acknowledged
         ${source.from} GROUP BY 1 ORDER BY count DESC, status`,
        source.params,
      )
    : Promise.resolve([]);

const terminalRows = (ctx: AnalyticsContext, source: Source | null) =>
  source
    ? analyticsSelect<TerminalRow>(
        ctx,
        `SELECT r.id AS id, ${source.status} AS status, ${source.average} AS average, ${source.position} AS position,
           s.first_name AS firstName, s.last_name AS lastName, ${classColumnsSql}, c.id AS classId
         ${source.from}`,
        source.params,
      )
    : Promise.resolve([]);

/** Total, published, acknowledged and waiting over one kind's counts per status. */
function tally(counts: readonly StatusCount[]) {
  const sum = (pick: (row: StatusCount) => number) => counts.reduce((total, row) => total + pick(row), 0);
  return {
    total: sum((r) => toNumber(r.count)),
    published: sum((r) => (PUBLISHED.includes(r.status) ? toNumber(r.count) : 0)),
    acknowledged: sum((r) => toNumber(r.acknowledged)),
    waiting: sum((r) => (r.status === 'SUBMITTED' ? toNumber(r.count) : 0)),
  };
}

const statusChart = (title: string, counts: readonly StatusCount[]) =>
  countChart(
    'doughnut',
    title,
    labelCounts(counts.map((c) => ({ label: c.status || 'NOT_SET', count: c.count }))),
    'Reports',
  );

const shareHint = (part: number, total: number) =>
  total > 0 ? { hint: `${formatPercent(percentOf(part, total))} of reports` } : {};

interface ClassAverage {
  label: string;
  average: number;
  reports: number;
  published: number;
}

/** Per class (the section, else the class label): the mean of the averages present; classes with one, highest first. */
function classAverages(rows: readonly TerminalRow[], classNames: readonly string[]): ClassAverage[] {
  const groups = new Map<string, { label: string; sum: number; counted: number; reports: number; published: number }>();
  for (const row of rows) {
    const label = classLabel(row, classNames);
    const key = row.sectionId ?? row.classId ?? label;
    const group = groups.get(key) ?? { label, sum: 0, counted: 0, reports: 0, published: 0 };
    group.reports += 1;
    if (PUBLISHED.includes(row.status)) group.published += 1;
    if (row.average !== null) {
      group.sum += row.average;
      group.counted += 1;
    }
    groups.set(key, group);
  }
  return [...groups.values()]
    .filter((g) => g.counted > 0)
    .map((g) => ({
      label: g.label,
      average: Math.round((10 * g.sum) / g.counted) / 10,
      reports: g.reports,
      published: g.published,
    }))
    .sort(byDescending((g) => g.average));
}

export async function loadReportsSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const [weeklySource, midTermSource, terminalSource] = await Promise.all(
    (['weekly', 'midTerm', 'terminal'] as const).map((kind) => reportSource(ctx, kind)),
  );
  const [weeklyCounts, midTermCounts, terminalCounts, terminalRead] = await Promise.all([
    statusCounts(ctx, weeklySource),
    statusCounts(ctx, midTermSource),
    statusCounts(ctx, terminalSource),
    terminalRows(ctx, terminalSource),
  ]);
  const weekly = tally(weeklyCounts);
  const midTerm = tally(midTermCounts);
  const terminal = tally(terminalCounts);

  const reports = terminalRead.map((r) => ({
    ...r,
    average: numberOrNull(r.average),
    position: numberOrNull(r.position),
  }));
  const ranked = reports.filter((r) => r.average !== null).sort(byDescending((r) => r.average ?? 0));
  const unranked = reports.filter((r) => r.average === null);
  const classes = classAverages(reports, ctx.classNames);
  const top = ranked[0];
  const topClass = classes[0];
  const lowClass = lastOfTwoOrMore(classes);
  const averageText = (value: number | null) => `${formatPercent(value)} average`;

  return finishSection({
    key: 'reports',
    title: 'Reports',
    note: 'Published = reviewed or acknowledged. Parents and students only see published reports.',
    route: adminLinks.terminalReports(),
    routeLabel: 'Open reports',
    extraLinks: [{ label: 'All terminal reports', detail: 'terminal' }],
    tiles: [
      tile('Terminal reports', formatCount(terminal.total), { detail: 'terminal' }),
      tile('Terminal published', formatCount(terminal.published), shareHint(terminal.published, terminal.total)),
      tile('Terminal waiting for review', formatCount(terminal.waiting), {
        tone: amberAbove0(terminal.waiting),
        to: adminLinks.terminalReports(),
      }),
      tile('Terminal acknowledged by parents', formatCount(terminal.acknowledged)),
      tile('Mid-term reports', formatCount(midTerm.total), { to: adminLinks.midTermReports() }),
      tile('Mid-term published', formatCount(midTerm.published)),
      tile('Weekly reports', formatCount(weekly.total), { to: adminLinks.weeklyReports() }),
      tile('Weekly published', formatCount(weekly.published)),
      tile(
        'Weekly acknowledged by parents',
        formatCount(weekly.acknowledged),
        shareHint(weekly.acknowledged, weekly.total),
      ),
    ],
    bests: [
      top &&
        best('Top terminal report', personName(top), averageText(top.average), {
          to: adminLinks.terminalReport(top.id),
        }),
      topClass && best('Best class average', topClass.label, averageText(topClass.average)),
      lowClass && worst('Lowest class average', lowClass.label, averageText(lowClass.average)),
    ],
    charts: [
      statusChart('Terminal reports by status', terminalCounts),
      statusChart('Mid-term reports by status', midTermCounts),
      statusChart('Weekly reports by status', weeklyCounts),
      {
        type: 'bar',
        title: 'Terminal average by class',
        labels: classes.map((c) => c.label),
        series: [{ label: 'Average %', data: classes.map((c) => c.average) }],
        percent: true,
      },
    ],
    details: {
      terminal: detailTable(
        'Terminal reports',
        [
          { key: 'student', label: 'Student' },
          { key: 'class', label: 'Class' },
          { key: 'average', label: 'Average', align: 'right' },
          { key: 'position', label: 'Position', align: 'right' },
          { key: 'status', label: 'Status' },
        ],
        [...ranked, ...unranked].slice(0, MAX_ROWS).map((r) => ({
          student: personName(r),
          class: classLabel(r, ctx.classNames),
          average: formatPercent(r.average),
          position: r.position === null ? '—' : r.position,
          status: enumLabel(r.status),
          to: adminLinks.terminalReport(r.id),
        })),
      ),
    },
  });
}
