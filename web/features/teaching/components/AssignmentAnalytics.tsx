import {
  barWidth,
  subjectLabel,
  teacherLabel,
  type AssignmentStats,
  type GroupCount,
  type PersonLike,
} from '../utils/adminAssignments';
import styles from './AdminAssignments.module.css';

function Panel({
  title,
  groups,
  labelOf,
  colour,
}: {
  title: string;
  groups: readonly GroupCount[];
  labelOf: (id: string | null) => string;
  colour: string;
}) {
  const largest = Math.max(1, ...groups.map((g) => g.count));
  return (
    <section className={styles.panel} aria-label={title}>
      <h3>{title}</h3>
      {groups.length === 0 ? (
        <p className={styles.empty}>No data yet</p>
      ) : (
        groups.map((g) => (
          <div key={g.id ?? ''} className={styles.barRow} role="group" aria-label={labelOf(g.id)}>
            <span>{labelOf(g.id)}</span>
            <div className={styles.barTrack}>
              <div
                className={styles.bar}
                data-testid="bar"
                style={{ width: `${barWidth(g.count, largest)}%`, background: colour }}
              />
            </div>
            <strong>{g.count}</strong>
          </div>
        ))
      )}
    </section>
  );
}

/** The analytics tab: assignments per teacher and per subject, as bars. */
export function AssignmentAnalytics({
  stats,
  teachers,
  subjects,
}: {
  stats: AssignmentStats | null;
  teachers: readonly PersonLike[];
  subjects: ReadonlyArray<{ id: string; name?: string | null }>;
}) {
  return (
    <div className={styles.panels}>
      <Panel
        title="Assignments per Teacher"
        groups={stats?.byTeacher ?? []}
        labelOf={(id) => teacherLabel(id, teachers)}
        colour="#2563EB"
      />
      <Panel
        title="Assignments per Subject"
        groups={stats?.bySubject ?? []}
        labelOf={(id) => subjectLabel(id, subjects)}
        colour="#7C3AED"
      />
    </div>
  );
}
