import type { ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { useRiskBreakdown } from '../hooks/useRiskBreakdown';
import {
  attendanceText,
  barOf,
  engagementText,
  focusLines,
  gradesText,
  incidentText,
  INCIDENTS_SHOWN,
  pointsOfWeight,
  subjectRows,
  type BreakdownFacts,
  type SubjectChange,
} from '../utils/breakdown';
import type { Weights } from '../utils/riskWeights';
import styles from './Risk.module.css';

export interface RiskRow {
  studentId: string;
  attendanceRisk?: number | null;
  gradeRisk?: number | null;
  disciplinaryRisk?: number | null;
  engagementRisk?: number | null;
}

const points = (value: number | null | undefined) => (typeof value === 'number' ? value : 0);

/** One student's breakdown: where to focus, each part's bar and the way to their profile. */
export function RiskBreakdown({ row, weights }: { row: RiskRow; weights: Weights }) {
  const navigate = useNavigate();
  const { facts } = useRiskBreakdown(row.studentId);
  if (!facts) return <p className={kitStyles.hint}>Loading…</p>;
  return (
    <div className={styles.breakdown}>
      <section aria-label="Where to focus">
        <h4>Where to focus</h4>
        <ul className={styles.focus}>
          {focusLines(facts, weights).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      </section>
      <section aria-label="Score breakdown">
        <h4>Score breakdown</h4>
        <Part name="Attendance" points={points(row.attendanceRisk)} weight={weights.attendanceWeight}>
          <p>{attendanceText(facts.attendance)}</p>
        </Part>
        <Part name="Grades" points={points(row.gradeRisk)} weight={weights.gradeWeight}>
          <p>{gradesText(facts.average, facts.averageChange)}</p>
          <SubjectTable subjects={subjectRows(facts.falling, facts.low)} />
        </Part>
        <Part name="Discipline" points={points(row.disciplinaryRisk)} weight={weights.disciplinaryWeight}>
          <Incidents incidents={facts.incidents} />
        </Part>
        {weights.engagementWeight > 0 && (
          <Part name="App engagement" points={points(row.engagementRisk)} weight={weights.engagementWeight}>
            <p>{engagementText(facts.engagement)}</p>
          </Part>
        )}
      </section>
      <div>
        <KitButton kind="ghost" onClick={() => navigate(adminLinks.student(row.studentId))}>
          Open student profile
        </KitButton>
      </div>
    </div>
  );
}

function Part({
  name,
  points: earned,
  weight,
  children,
}: {
  name: string;
  points: number;
  weight: number;
  children: ReactNode;
}) {
  const bar = barOf(earned, weight);
  return (
    <div className={styles.part}>
      <div className={styles.partHead}>
        <span>{name}</span>
        <span>{pointsOfWeight(earned, weight)}</span>
      </div>
      <div
        className={styles.track}
        role="meter"
        aria-label={`${name} points`}
        aria-valuemin={0}
        aria-valuemax={weight}
        aria-valuenow={earned}
      >
        <div
          className={`${styles.fill} ${styles[`tone-${bar.tone}`]}`}
          data-tone={bar.tone}
          style={{ width: `${Math.round(bar.fill * 1000) / 10}%` }}
        />
      </div>
      {children}
    </div>
  );
}

function SubjectTable({ subjects }: { subjects: SubjectChange[] }) {
  if (subjects.length === 0) return null;
  const mark = (low: boolean) => (low ? styles.marked : undefined);
  return (
    <table className={kitStyles.table}>
      <thead>
        <tr>
          <th>Subject</th>
          <th>This term</th>
          <th>Last term</th>
          <th>Change</th>
        </tr>
      </thead>
      <tbody>
        {subjects.map((s, i) => (
          // Two subjects may share a name ("Unknown subject"): the row's place keys it.
          <tr key={i}>
            <td>{s.name}</td>
            <td className={mark(s.current < 50)}>{s.current}</td>
            <td className={mark(s.previous !== null && s.previous < 50)}>{s.previous ?? '—'}</td>
            <td className={mark(s.change !== null && s.change < 0)}>
              {s.change === null ? '—' : s.change > 0 ? `+${s.change}` : s.change}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Incidents({ incidents }: { incidents: BreakdownFacts['incidents'] }) {
  if (incidents.length === 0) return <p>No incidents in the last 90 days.</p>;
  const more = incidents.length - INCIDENTS_SHOWN;
  return (
    <ul className={styles.focus}>
      {incidents.slice(0, INCIDENTS_SHOWN).map((incident, i) => (
        <li key={incident.id ?? i}>
          {formatDate(incident.date)} {incidentText(incident)}
        </li>
      ))}
      {more > 0 && <li>+{more} more</li>}
    </ul>
  );
}
