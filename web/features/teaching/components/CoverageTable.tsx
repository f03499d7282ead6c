import { useState } from 'react';
import { DataNotes } from '@/core/ui/compact/QualityDialog';
import { KitBadge, KitButton, KitTable, type KitColumn, type KitTableState } from '@/core/ui/compact/kit';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import type { CoverageRow, TeachingCoverage } from '../api/teachingQuality';
import { lessonNoteLine, pairLabel } from '../utils/teachingQuality';
import { TeachingWeeksDialog } from './TeachingWeeksDialog';
import styles from './TeachingQuality.module.css';

/** The classes and subjects of the term with how far each scheme's weeks are marked as taught. */
export function CoverageTable({
  coverage,
  state,
  termId,
  onChanged,
  onOpenTopics,
}: {
  coverage: TeachingCoverage | null;
  state: KitTableState;
  termId: string | null;
  onChanged: () => void;
  onOpenTopics: (row: CoverageRow) => void;
}) {
  const [weeksOf, setWeeksOf] = useState<CoverageRow | null>(null);
  const columns: Array<KitColumn<CoverageRow>> = [
    {
      head: 'Class and subject',
      cell: (row) => (
        <div className={styles.stack}>
          <strong>{pairLabel(row)}</strong>
          <span className={styles.small}>
            {row.teacherNames.length ? row.teacherNames.join(', ') : 'No teacher assigned'}
          </span>
        </div>
      ),
    },
    {
      head: 'Scheme of work',
      cell: (row) =>
        row.schemeId ? (
          <div className={styles.stack}>
            <span>{humanizeEnum(row.schemeStatus)}</span>
            <span className={styles.small}>{`${row.plannedWeeks} weeks planned`}</span>
          </div>
        ) : (
          <KitBadge tone="warn">None</KitBadge>
        ),
    },
    {
      head: 'Taught so far',
      cell: (row) => (
        <div className={styles.stack}>
          <span>{row.reading}</span>
          <span className={styles.small}>{lessonNoteLine(row.lessonNotes, row.termLessonNote)}</span>
        </div>
      ),
    },
    {
      head: 'Actions',
      cell: (row) => (
        <div className={styles.row}>
          <KitButton
            kind="ghost"
            disabled={!row.schemeId}
            aria-label={`Weeks of ${pairLabel(row)}`}
            onClick={() => setWeeksOf(row)}
          >
            Weeks
          </KitButton>
          <KitButton
            kind="ghost"
            aria-label={`Results by topic of ${pairLabel(row)}`}
            onClick={() => onOpenTopics(row)}
          >
            Results by topic
          </KitButton>
        </div>
      ),
    },
  ];
  return (
    <>
      <KitTable
        columns={columns}
        rows={coverage?.rows}
        state={state}
        empty="No subjects are assigned to a teacher, and no scheme of work exists, for this term."
      />
      <DataNotes items={coverage?.dataNotes} />
      {weeksOf && (
        <TeachingWeeksDialog row={weeksOf} termId={termId} onClose={() => setWeeksOf(null)} onChanged={onChanged} />
      )}
    </>
  );
}
