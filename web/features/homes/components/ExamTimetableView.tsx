import { useQuery } from '@apollo/client';
import { errorText } from '@/core/data/errors';
import { ExamTimetableDays } from '@/core/ui/examTimetable/ExamTimetableDays';
import { EXAM_TIMETABLE } from '@/features/exams';
import styles from './Upcoming.module.css';

/** One exam's timetable day by day, with what still stops it from being published. */
export function ExamTimetableView({ examId }: { examId: string }) {
  const { data, loading, error } = useQuery(EXAM_TIMETABLE, {
    variables: { exam: examId },
    fetchPolicy: 'cache-and-network',
    skip: !examId,
  });
  const timetable = data?.examTimetable;
  if (!timetable) {
    return (
      <p className={styles.muted} role={error ? 'alert' : undefined}>
        {loading || !error
          ? 'Loading the timetable…'
          : // Apollo's own text for a failure without words is no help; the server's words or ours are.
            errorText(error.graphQLErrors[0] ?? error.networkError, "Couldn't load the timetable.")}
      </p>
    );
  }
  return (
    <div>
      {timetable.problems.length > 0 && (
        <div className={styles.problems}>
          <p>Before it can be published:</p>
          <ul>
            {timetable.problems.map((problem) => (
              <li key={problem}>{problem}</li>
            ))}
          </ul>
        </div>
      )}
      <ExamTimetableDays timetable={timetable} />
    </div>
  );
}
