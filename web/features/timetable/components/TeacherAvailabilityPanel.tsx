import { useTeacherAvailabilityRecords } from '../hooks/useTeacherAvailabilityRecords';
import { useTimetablePeriods } from '../hooks/useTimetablePeriods';
import { NoPeriodsNotice } from './NoPeriodsNotice';
import { TeacherAvailabilityEditor } from './TeacherAvailabilityEditor';

/** One teacher's times, as the teacher edit screen embeds them. */
export function TeacherAvailabilityPanel({ teacherId, name = 'This teacher' }: { teacherId: string; name?: string }) {
  const { byTeacher, loading, reload } = useTeacherAvailabilityRecords({ teacherId });
  const { constraints, loading: periodsLoading } = useTimetablePeriods();
  if (loading || periodsLoading) return <p>Loading availability…</p>;
  if (constraints.length === 0) return <NoPeriodsNotice who="teacher" />;
  return (
    <TeacherAvailabilityEditor
      teachers={[{ teacherId, name, record: byTeacher.get(teacherId) ?? null }]}
      constraints={constraints}
      onSaved={() => void reload()}
    />
  );
}
