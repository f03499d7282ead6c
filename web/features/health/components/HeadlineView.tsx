import { KitBadge, KitTable, kitStyles } from '@/core/ui/compact/kit';
import type { SchoolHealthReport, StaffSignIns } from '../types';
import { percentOrZero, trendText } from '../utils/healthFormat';
import styles from './Health.module.css';

type Row = StaffSignIns & Record<string, unknown>;

function Card({ title, value, trend }: { title: string; value: string; trend?: string }) {
  return (
    <div className={kitStyles.card}>
      <div className={kitStyles.cardTitle}>{title}</div>
      <div>
        <strong>{value}</strong>
      </div>
      {trend && <div className={styles.muted}>{trend}</div>}
    </div>
  );
}

/** The three risk bands as pills. */
export function RiskPills({ risk }: { risk: SchoolHealthReport['riskDistribution'] }) {
  return (
    <div className={styles.pills}>
      <KitBadge tone="bad">High: {risk.high}</KitBadge>
      <KitBadge tone="warn">Medium: {risk.medium}</KitBadge>
      <KitBadge tone="ok">Low: {risk.low}</KitBadge>
    </div>
  );
}

/** The headline figures of a report made before indicators and actions were added. */
export function HeadlineView({ report }: { report: SchoolHealthReport }) {
  const r = report.riskDistribution;
  const staff = report.staffPunctuality;
  return (
    <div>
      <h2>Headline metrics</h2>
      <div className={kitStyles.cards}>
        <Card
          title="Attendance rate"
          value={`${report.attendanceTrend.currentRate ?? 0}%`}
          trend={trendText(report.attendanceTrend.delta, '%')}
        />
        <Card
          title="Academic average"
          value={`${report.academicTrend.currentAverage ?? 0}%`}
          trend={trendText(report.academicTrend.delta, '%')}
        />
        <Card
          title="Disciplinary incidents"
          value={String(report.disciplinaryTrend.currentCount)}
          trend={trendText(report.disciplinaryTrend.delta)}
        />
        <Card title="Students at risk (High/Med)" value={`${r.high + r.medium} / ${r.total}`} />
      </div>
      <RiskPills risk={r} />
      <h2>Operational metrics</h2>
      <div className={kitStyles.cards}>
        <Card title="Staff on-time rate" value={percentOrZero(staff.onTimeRate)} />
        <Card title="Transport utilization" value={percentOrZero(report.transportUtilization.utilizationRate)} />
        <Card title="Hostel occupancy" value={percentOrZero(report.hostelOccupancy.occupancyRate)} />
      </div>
      <h2>
        Staff punctuality ({staff.lateCount} late / {staff.totalRecords} records)
      </h2>
      {staff.byStaff.length === 0 ? (
        <p className={styles.muted}>No staff attendance records this month.</p>
      ) : (
        <KitTable<Row>
          rowKey="staff"
          rows={staff.byStaff as Row[]}
          columns={[
            { head: 'Staff', cell: (s) => s.name },
            { head: 'Late', cell: (s) => s.lateCount },
            { head: 'Total', cell: (s) => s.totalRecords },
            { head: 'On-time rate', cell: (s) => percentOrZero(s.onTimeRate) },
          ]}
        />
      )}
    </div>
  );
}

/** Students at risk and, when known, each person's sign-ins, below a version-2 report. */
export function ReportExtras({ report }: { report: SchoolHealthReport }) {
  const r = report.riskDistribution;
  const staff = report.staffPunctuality;
  return (
    <>
      <h2>Students at risk ({r.total} students)</h2>
      <RiskPills risk={r} />
      {staff.byStaff.length > 0 && (
        <>
          <h2>
            Staff sign-ins by person ({staff.lateCount} late of {staff.totalRecords})
          </h2>
          <KitTable<Row>
            rowKey="staff"
            rows={staff.byStaff as Row[]}
            columns={[
              { head: 'Staff', cell: (s) => s.name },
              { head: 'Late', cell: (s) => s.lateCount },
              { head: 'Days signed in', cell: (s) => s.totalRecords },
              { head: 'On time', cell: (s) => percentOrZero(s.onTimeRate) },
            ]}
          />
        </>
      )}
    </>
  );
}
