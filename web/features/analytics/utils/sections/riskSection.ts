/** "Students at risk": the risk bands of the local risk view, which works from the last 30 to 90 days. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  personName,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type DetailColumn,
  type NamedRow,
} from '@/core/data/analytics/schoolAnalytics';
import { amberAbove0, orDash } from './sectionSql';

const BANDS = ['HIGH', 'MEDIUM', 'LOW'] as const;

interface RiskRow extends NamedRow {
  id: string;
  className: string | null;
  score: number | null;
  band: string | null;
  attendance: number | null;
  grades: number | null;
  discipline: number | null;
}

const COLUMNS: DetailColumn[] = [
  { key: 'student', label: 'Student' },
  { key: 'class', label: 'Class' },
  { key: 'score', label: 'Risk score', align: 'right' },
  { key: 'attendance', label: 'Attendance', align: 'right' },
  { key: 'grades', label: 'Grades', align: 'right' },
  { key: 'discipline', label: 'Discipline', align: 'right' },
];

export async function loadRiskSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  // The view scores a recent window of its own, so the session and term choice does not apply.
  const rows = await analyticsSelect<RiskRow>(
    ctx,
    `SELECT student_id AS id, first_name AS firstName, last_name AS lastName, class_name AS className,
       total_risk_score AS score, risk_band AS band, attendance_risk AS attendance, grade_risk AS grades,
       disciplinary_risk AS discipline
     FROM student_risk_summary WHERE school_id = ? ORDER BY total_risk_score DESC, last_name, first_name`,
    [ctx.schoolId],
  );
  const inBand = (band: string) => rows.filter((r) => String(r.band ?? '').toUpperCase() === band);
  const [high, medium, low] = BANDS.map(inBand);
  const first = rows[0];
  const toRow = (r: RiskRow) => ({
    student: personName(r),
    class: orDash(r.className),
    score: toNumber(r.score),
    attendance: toNumber(r.attendance),
    grades: toNumber(r.grades),
    discipline: toNumber(r.discipline),
    to: adminLinks.student(r.id),
  });
  const banded = BANDS.map((band, i) => ({ label: enumLabel(band), count: [high, medium, low][i].length })).filter(
    (b) => b.count > 0,
  );

  return finishSection({
    key: 'risk',
    title: 'Students at risk',
    note: 'Worked out from the last 30 to 90 days. Not affected by the session and term filter.',
    route: adminLinks.riskReports(),
    routeLabel: 'Open early warning',
    tiles: [
      tile('High risk', formatCount(high.length), {
        ...(high.length > 0 ? { tone: 'red' as const } : {}),
        detail: 'high',
      }),
      tile('Medium risk', formatCount(medium.length), { tone: amberAbove0(medium.length), detail: 'medium' }),
      tile('Low risk', formatCount(low.length), { tone: 'green' }),
    ],
    bests: [
      first && toNumber(first.score) > 0
        ? worst('Highest risk', personName(first), `Score ${toNumber(first.score)}`, {
            to: adminLinks.student(first.id),
          })
        : null,
    ],
    charts: [countChart('doughnut', 'Students by risk band', banded, 'Students')],
    details: {
      high: detailTable('High-risk students', COLUMNS, high.map(toRow)),
      medium: detailTable('Medium-risk students', COLUMNS, medium.map(toRow)),
    },
    headline: { atRisk: high.length },
  });
}
