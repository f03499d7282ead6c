import { KitInput, KitTextArea } from '@/core/ui/compact/kit';
import type { ImportTopic, ImportWeek } from '../utils/schemeImportTables';
import styles from './SchemeImport.module.css';

export interface ImportWeeksReviewProps {
  weeks: readonly ImportWeek[];
  onUpdateStrand: (
    weekNumber: number,
    index: number,
    changes: Partial<Pick<ImportTopic, 'title' | 'objective'>>,
  ) => void;
  onRemoveStrand: (weekNumber: number, index: number) => void;
}

/** The weeks read from a document, each topic's title and objective open to correction or removal. */
export function ImportWeeksReview({ weeks, onUpdateStrand, onRemoveStrand }: ImportWeeksReviewProps) {
  return (
    <ol className={styles.weeks}>
      {weeks.map((week, w) => (
        <li key={w} className={styles.week} aria-label={`Week ${week.weekNumber}`}>
          <strong className={styles.weekLabel}>Week {week.weekNumber}</strong>
          {week.topics.length === 0 ? (
            <p className={styles.muted}>
              Nothing parsed for this week (non-teaching content, or a blank row) — it will be left empty by the import.
            </p>
          ) : (
            <div className={styles.topics}>
              {week.topics.map((topic, t) => (
                <div key={t} className={styles.topic}>
                  {topic.strand && <span className={styles.strand}>{topic.strand}</span>}
                  <KitInput
                    aria-label={topic.strand ? `${topic.strand} title` : 'Title'}
                    value={topic.title}
                    onChange={(event) => onUpdateStrand(week.weekNumber, t, { title: event.target.value })}
                  />
                  {topic.objective !== undefined && (
                    <KitTextArea
                      rows={2}
                      placeholder="Objective"
                      value={topic.objective}
                      onChange={(event) => onUpdateStrand(week.weekNumber, t, { objective: event.target.value })}
                    />
                  )}
                  <button
                    type="button"
                    className={styles.remove}
                    title="Remove this strand from the import"
                    aria-label="Remove this strand from the import"
                    onClick={() => onRemoveStrand(week.weekNumber, t)}
                  >
                    ×
                  </button>
                </div>
              ))}
            </div>
          )}
        </li>
      ))}
    </ol>
  );
}
