import type { SchemeRevisionNote, SchemeWeek, WeekEditStatus } from '../utils/schemeOfWork';
import { SchemeWeekCard } from './SchemeWeekCard';
import styles from './SchemeOfWork.module.css';

export interface SchemeWeekGridProps {
  weeks: readonly SchemeWeek[];
  loading: boolean;
  isWeekEditable: (week: SchemeWeek) => boolean;
  revisionNotes: readonly SchemeRevisionNote[];
  onOpenWeek: (week: SchemeWeek) => void;
  weekEditStatus: Readonly<Record<string, WeekEditStatus>>;
  onDiscardFailedEdits?: (weekId: string) => void;
}

/** The scheme's weeks as cards; a week named by an unresolved revision note is flagged. */
export function SchemeWeekGrid(props: SchemeWeekGridProps) {
  const { weeks, loading, revisionNotes } = props;
  if (loading && weeks.length === 0) return <p className={styles.muted}>Loading weeks…</p>;
  if (weeks.length === 0) return <p className={styles.muted}>No weeks found for this term.</p>;
  const flagged = new Set(revisionNotes.filter((n) => !n.resolved).map((n) => n.week));
  return (
    <div className={styles.grid}>
      {weeks.map((week) => (
        <SchemeWeekCard
          key={week.id}
          week={week}
          editable={props.isWeekEditable(week)}
          flagged={flagged.has(week.weekNumber)}
          onOpen={props.onOpenWeek}
          editStatus={props.weekEditStatus[week.id]}
          onDiscardFailedEdits={props.onDiscardFailedEdits}
        />
      ))}
    </div>
  );
}
