import { averageLine, percentText, studentName, type StudentExtremes } from '../utils/analyticsRules';
import styles from './ExamAnalytics.module.css';

interface HighlightCardProps {
  label: string;
  icon?: string;
  tone: 'green' | 'red';
  name: string;
  line: string;
}

function HighlightCard({ label, icon, tone, name, line }: HighlightCardProps) {
  return (
    <div className={styles.highlight} data-tone={tone} role="group" aria-label={label}>
      <div className={styles.highlightLabel}>
        {icon ? `${icon} ` : ''}
        {label}
      </div>
      <div className={styles.highlightName}>{name}</div>
      <div className={styles.muted}>{line}</div>
    </div>
  );
}

/** The best and the most challenged student of a scope as two cards; one card when they are one student. */
export function StudentHighlights({ extremes }: { extremes: StudentExtremes | null | undefined }) {
  if (!extremes?.best || !extremes.worst) return null;
  const { best, worst } = extremes;
  if (extremes.sameStudent) {
    return (
      <div className={styles.highlights}>
        <HighlightCard label="Only Student Graded" tone="green" name={studentName(best)} line={averageLine(best)} />
      </div>
    );
  }
  return (
    <div className={styles.highlights}>
      <HighlightCard
        label="Best Performing Student"
        icon="🏆"
        tone="green"
        name={studentName(best)}
        line={averageLine(best)}
      />
      <HighlightCard
        label="Most Challenged Student"
        icon="⚠"
        tone="red"
        name={studentName(worst)}
        line={averageLine(worst)}
      />
    </div>
  );
}

/** The same in one line, for a subject or a paper. */
export function StudentExtremesLine({ extremes }: { extremes: StudentExtremes | null | undefined }) {
  if (!extremes?.best || !extremes.worst) return null;
  const { best, worst } = extremes;
  if (extremes.sameStudent) {
    return (
      <div className={styles.extremes}>
        <span>{`👤 ${studentName(best)} — ${percentText(best.avgScore)}`}</span>
      </div>
    );
  }
  return (
    <div className={styles.extremes}>
      <span>{`🏆 Best: ${studentName(best)} — ${percentText(best.avgScore)}`}</span>
      <span>{`⚠ Most challenged: ${studentName(worst)} — ${percentText(worst.avgScore)}`}</span>
    </div>
  );
}
