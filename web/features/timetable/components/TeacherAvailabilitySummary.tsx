import { useClassSubjectLabels } from '../hooks/useClassSubjectLabels';
import { useTeacherAvailabilityRecords } from '../hooks/useTeacherAvailabilityRecords';
import { lessonsOutsideWindows, teacherTimesOf } from '../utils/availability';
import { TEACHER_AVAILABILITY_WORDS } from '../utils/availabilityEditor';
import { LessonsOutsideNotice } from './LessonsOutsideNotice';
import { WindowSummary } from './WindowSummary';

/** A teacher's times to read, as the teacher detail screen embeds them. */
export function TeacherAvailabilitySummary({ teacherId }: { teacherId: string }) {
  const { byTeacher, loading } = useTeacherAvailabilityRecords({ teacherId });
  const labels = useClassSubjectLabels();
  if (loading) return <p>Loading availability…</p>;
  const record = byTeacher.get(teacherId) ?? null;
  const times = teacherTimesOf(record);
  if (!times.restricted) return <p>Not limited: this teacher can be given lessons in any period.</p>;
  return (
    <div>
      <WindowSummary windows={times.windows} title="Available times" emptyNote={TEACHER_AVAILABILITY_WORDS.emptyNote} />
      <LessonsOutsideNotice
        groups={[{ teacherId, name: '', lessons: lessonsOutsideWindows(record, times, labels) }]}
        saved
      />
    </div>
  );
}
