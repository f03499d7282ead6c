import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { toDateInputValue, todayDateValue } from '@/core/format/dateInput';
import { KitBadge, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { MARK_WEEK_TAUGHT, type MarkStatus, type TeachingWeek } from '../api/teachingQuality';
import { htmlToSnippet } from '../utils/lessonNotes';
import { dotJoin, shownDay, TAUGHT_LABELS, weekMarkInput } from '../utils/teachingQuality';
import styles from './TeachingQuality.module.css';

const CHOICES: Array<readonly [string, string]> = [
  ['TAUGHT', 'Taught'],
  ['PARTLY', 'Partly taught'],
  ['NOT_TAUGHT', 'Not taught'],
];

/** One week of a scheme: what it plans, its lesson note, and its mark for this class arm. */
export function WeekMarkRow({
  week,
  classSectionId,
  canMark,
  onMarked,
}: {
  week: TeachingWeek;
  classSectionId: string;
  canMark: boolean;
  onMarked: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const mark = week.mark;
  const [status, setStatus] = useState<MarkStatus | ''>(mark?.status ?? '');
  const [day, setDay] = useState(toDateInputValue(mark?.taughtOn) || todayDateValue());
  const [note, setNote] = useState(mark?.note ?? '');
  const [busy, setBusy] = useState(false);

  const send = async (choice: MarkStatus | '', toast: boolean, dayValue = day, noteValue = note) => {
    const { input, success } = weekMarkInput(week, classSectionId, choice, dayValue, noteValue);
    setBusy(true);
    const done = await run(
      client.mutate({ mutation: MARK_WEEK_TAUGHT, variables: { input } }),
      toast ? success : undefined,
    );
    setBusy(false);
    if (done) onMarked();
    // A refused mark leaves the week as it was.
    else setStatus(mark?.status ?? '');
  };

  const lessonNote =
    week.lessonNote === 'TERM'
      ? "Covered by the term's lesson note"
      : week.hasLessonNote
        ? 'Lesson note written'
        : 'No lesson note';
  return (
    <div className={styles.week} role="group" aria-label={`Week ${week.weekNumber}`}>
      <div className={styles.stack}>
        <strong>{`Week ${week.weekNumber}`}</strong>
        {week.due && !mark && <KitBadge tone="warn">Due</KitBadge>}
      </div>
      <div className={styles.stack}>
        {week.topics.length ? (
          week.topics.map((topic) => (
            <span key={topic.id}>
              {topic.strand && <span className={styles.small}>{`${topic.strand}: `}</span>}
              <strong>{topic.title}</strong>
            </span>
          ))
        ) : (
          <span>{week.planned ? 'No topic chosen' : 'Nothing planned'}</span>
        )}
        {week.objective && <span className={styles.small}>{htmlToSnippet(week.objective)}</span>}
        <span className={styles.small}>
          {dotJoin(lessonNote, mark?.markedByName ? `marked by ${mark.markedByName}` : null)}
        </span>
      </div>
      {canMark ? (
        <div className={styles.stack}>
          <KitSelect
            aria-label={`Week ${week.weekNumber} taught`}
            value={status}
            disabled={!week.planned || busy}
            placeholder="Not marked"
            options={CHOICES}
            onChange={(event) => {
              const choice = event.target.value as MarkStatus | '';
              setStatus(choice);
              void send(choice, true);
            }}
          />
          <KitInput
            type="date"
            aria-label={`Week ${week.weekNumber} taught on`}
            max={todayDateValue()}
            value={day}
            disabled={!status || status === 'NOT_TAUGHT' || busy}
            onChange={(event) => setDay(event.target.value)}
            onBlur={(event) => {
              if (status && event.target.value !== toDateInputValue(mark?.taughtOn)) void send(status, false);
            }}
          />
          {status && (
            <KitInput
              placeholder="A note (optional)"
              value={note}
              onChange={(event) => setNote(event.target.value)}
              onBlur={() => {
                if (note !== (mark?.note ?? '')) void send(status, false);
              }}
            />
          )}
        </div>
      ) : (
        <div className={styles.stack}>
          {mark ? (
            <KitBadge tone={TAUGHT_LABELS[mark.status][1]}>{TAUGHT_LABELS[mark.status][0]}</KitBadge>
          ) : (
            <KitBadge>Not marked</KitBadge>
          )}
          {mark?.taughtOn && <span className={styles.small}>{shownDay(mark.taughtOn)}</span>}
          {mark?.note && <span className={styles.small}>{mark.note}</span>}
        </div>
      )}
    </div>
  );
}
