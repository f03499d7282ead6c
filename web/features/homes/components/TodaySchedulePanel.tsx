import { teacherLinks } from '@/core/app/routes/roleLinks';
import { noClassesText, slotTitle, type ClosedDay } from '@/features/timetable';
import type { TodaysLesson } from '../utils/teacherHome';
import { HomePanel, PanelPlaceholder } from './HomePanel';
import styles from './StaffHome.module.css';

const lower = (time: string | null) => (time ? time.toLowerCase() : '—');

function LessonRow({ lesson: { slot, state } }: { lesson: TodaysLesson }) {
  const topic = slot.currentWeekTopic;
  const stateClass = state === 'now' ? styles.current : state === 'done' ? styles.past : '';
  return (
    <li className={`${styles.row} ${stateClass}`} data-lesson={slot.period}>
      <span className={styles.muted}>
        {lower(slot.timeStart)} – {lower(slot.timeEnd)}
      </span>
      <span className={styles.rowMain}>
        <strong>{slotTitle(slot)}</strong>
        <span className={styles.muted}>{[slot.className, slot.facility?.name].filter(Boolean).join(' · ')}</span>
        {topic?.topic?.title && (
          <span className={styles.muted} title={topic.objective ?? undefined}>
            This week: {topic.topic.title}
          </span>
        )}
      </span>
      <span className={styles.badge}>{state === 'now' ? 'Now' : state === 'done' ? 'Done' : `P${slot.period}`}</span>
    </li>
  );
}

/** "Today's Schedule": today's lessons with the one on now and those done marked. */
export function TodaySchedulePanel({
  lessons,
  loading,
  closedDay,
}: {
  lessons: readonly TodaysLesson[];
  loading: boolean;
  closedDay: ClosedDay | null;
}) {
  let body;
  if (loading) body = <PanelPlaceholder rows={3} />;
  else if (lessons.length === 0)
    body = (
      <p className={styles.muted}>
        {closedDay ? noClassesText(closedDay.reason, closedDay.label) : 'No classes scheduled today'}
      </p>
    );
  else
    body = (
      <ul className={styles.rows}>
        {lessons.map((lesson) => (
          <LessonRow key={`${lesson.slot.period}-${lesson.slot.className ?? ''}`} lesson={lesson} />
        ))}
      </ul>
    );
  return (
    <HomePanel title="Today's Schedule" link={['Full schedule', teacherLinks.schedule()]}>
      {body}
    </HomePanel>
  );
}
