import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/confirm/confirmDialog';
import { ExamTimetableDays } from '@/core/ui/examTimetable/ExamTimetableDays';
import { EXAM_TIMETABLE, PUBLISH_EXAM, UNPUBLISH_EXAM } from '../api/examDetailOperations';
import { graphQLErrorMessage } from '../utils/examRecords';
import styles from './ExamDetail.module.css';

const ANNOUNCED_DATE = new Intl.DateTimeFormat(undefined, { day: 'numeric', month: 'short', year: 'numeric' });

function explanation(isPublished: boolean, announcedOn: string | null): string {
  if (isPublished && announcedOn) {
    return `Students, parents and staff were told on ${ANNOUNCED_DATE.format(new Date(announcedOn))}. They are told again if the timetable changes.`;
  }
  if (isPublished) {
    return 'Students, parents and staff will be told two weeks before the first paper, and again if the timetable changes.';
  }
  return 'Publish when every question set is submitted and each paper has its date and time. Everyone is then told (at once if it starts within two weeks).';
}

type Note = { kind: 'ok' | 'error'; text: string } | null;

/** Publishing one exam's timetable, with what still stops it and the timetable itself. */
export function ExamTimetablePanel({ examId }: { examId: string }) {
  const online = useOnlineStatus();
  const { data, loading, error, refetch } = useQuery(EXAM_TIMETABLE, {
    variables: { exam: examId },
    fetchPolicy: 'cache-and-network',
    skip: !online,
  });
  const [publish, publishing] = useMutation(PUBLISH_EXAM);
  const [unpublish, unpublishing] = useMutation(UNPUBLISH_EXAM);
  const [note, setNote] = useState<Note>(null);

  if (!online) {
    return (
      <section className={styles.panel} aria-label="Publishing and the exam timetable">
        <h2 className={styles.panelTitle}>Publishing and the exam timetable</h2>
        <p className={styles.muted}>Needs a connection.</p>
      </section>
    );
  }
  const timetable = data?.examTimetable;
  if (!timetable) {
    return (
      <section className={styles.panel} aria-label="Exam timetable">
        <p className={styles.muted}>{loading ? 'Loading…' : error?.message || "Couldn't load."}</p>
      </section>
    );
  }

  const run = async (action: () => Promise<unknown>, success: string | null) => {
    setNote(null);
    try {
      await action();
      if (success) setNote({ kind: 'ok', text: success });
    } catch (failure) {
      setNote({ kind: 'error', text: graphQLErrorMessage(failure) || 'Something went wrong.' });
    } finally {
      await refetch().catch(() => undefined);
    }
  };

  const moveBack = async () => {
    const confirmed = await confirmDialog(
      timetable.announcedOn
        ? 'Students, parents and staff were already told about this exam. They will be told the timetable was withdrawn.'
        : 'The timetable will be hidden from students and parents until you publish again.',
      { confirmLabel: 'Move to draft' },
    );
    if (confirmed) await run(() => unpublish({ variables: { id: examId } }), null);
  };

  return (
    <section className={styles.panel} aria-label="Exam timetable">
      <div className={styles.panelHead}>
        <h2 className={styles.panelTitle}>Exam timetable</h2>
        <KitBadge tone={timetable.isPublished ? 'ok' : 'warn'}>
          {timetable.isPublished ? 'Published' : 'Draft'}
        </KitBadge>
        {timetable.isPublished ? (
          <KitButton kind="danger" disabled={unpublishing.loading} onClick={() => void moveBack()}>
            {unpublishing.loading ? 'Moving…' : 'Move back to draft'}
          </KitButton>
        ) : (
          <KitButton
            disabled={publishing.loading || timetable.problems.length > 0}
            onClick={() => void run(() => publish({ variables: { id: examId } }), 'Published.')}
          >
            {publishing.loading ? 'Publishing…' : 'Publish exam'}
          </KitButton>
        )}
      </div>
      {note && (
        <p
          className={note.kind === 'ok' ? styles.noteOk : styles.noteError}
          role={note.kind === 'ok' ? 'status' : 'alert'}
        >
          {note.text}
        </p>
      )}
      <p className={styles.muted}>{explanation(timetable.isPublished, timetable.announcedOn)}</p>
      {timetable.problems.length > 0 && (
        <ul className={styles.problems} aria-label="What stops publishing">
          {timetable.problems.map((problem) => (
            <li key={problem}>{problem}</li>
          ))}
        </ul>
      )}
      <ExamTimetableDays timetable={timetable} />
    </section>
  );
}
