import { useQuery } from '@apollo/client';
import { QualityDialog } from '@/core/ui/compact/QualityDialog';
import { TEACHING_WEEKS, type CoverageRow, type TeachingWeeks } from '../api/teachingQuality';
import { pairLabel } from '../utils/teachingQuality';
import { WeekMarkRow } from './WeekMarkRow';

/** The weeks of one class and subject, each marked as taught by the class's own teacher. */
export function TeachingWeeksDialog({
  row,
  termId,
  onClose,
  onChanged,
}: {
  row: CoverageRow;
  termId: string | null;
  onClose: () => void;
  onChanged: () => void;
}) {
  const query = useQuery<{ teachingWeeks: TeachingWeeks }>(TEACHING_WEEKS, {
    variables: { termId, classSectionId: row.classSectionId, subjectId: row.subjectId },
    fetchPolicy: 'network-only',
  });
  const answer = query.data?.teachingWeeks;
  const marked = () => {
    void query.refetch().catch(() => undefined);
    onChanged();
  };
  let body;
  if (query.error) body = <p role="alert">{query.error.message}</p>;
  else if (!answer) body = <p>Loading…</p>;
  else if (!answer.schemeId) body = <p>There is no scheme of work for this class and subject this term.</p>;
  else {
    const hint = answer.canMark
      ? 'Mark each week once you have taught it to this class. Each arm of a class is marked on its own.'
      : 'Only a teacher of this subject for this class marks its weeks.';
    body = (
      <>
        <p>{answer.currentWeek ? `${hint} This is week ${answer.currentWeek}.` : hint}</p>
        {answer.weeks.map((week) => (
          <WeekMarkRow
            key={`${week.id}:${week.mark?.markedAt ?? ''}`}
            week={week}
            classSectionId={row.classSectionId}
            canMark={answer.canMark}
            onMarked={marked}
          />
        ))}
      </>
    );
  }
  return (
    <QualityDialog title={`${pairLabel(row)}: weeks`} onClose={onClose}>
      {body}
    </QualityDialog>
  );
}
