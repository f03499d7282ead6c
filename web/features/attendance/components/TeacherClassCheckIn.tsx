import { useAdminClassContext, useTeacherClass } from '@/features/structure';
import { kitStyles } from '@/core/ui/compact/kit';
import { classLabel } from '../utils/classLabel';
import { ClassRepsPanel } from './ClassRepsPanel';
import { ClassroomCodePanel } from './ClassroomCodePanel';
import { ClassroomScreensPanel } from './ClassroomScreensPanel';
import styles from './CheckInPanels.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

const idOf = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' && id ? id : null;
};

/**
 * How teachers prove they came to this class's lessons. The administrator's class page manages
 * the reps, the printed code and the classroom screens; a class teacher manages the reps only.
 */
export function TeacherClassCheckIn() {
  const context = useAdminClassContext();
  const teacherClass = useTeacherClass();
  const classSectionId = context?.classSectionId ?? teacherClass.classSectionId ?? idOf(teacherClass.classSection);
  const schoolId = context?.schoolId ?? idOf(teacherClass.school);

  if (!classSectionId) {
    if (teacherClass.loading) return <p>Loading…</p>;
    return <EmptyState>You are not assigned as a class teacher.</EmptyState>;
  }

  const section = teacherClass.classSection;
  const label = classLabel(section);
  return (
    <div className={styles.page}>
      <div>
        <h2>
          Lesson check-in
          {section ? ` · ${label}` : ''}
        </h2>
        <p className={kitStyles.hint}>
          How teachers prove they came to {label}'s lessons. What your school requires is set in Settings → Teacher
          Attendance.
        </p>
      </div>
      {teacherClass.loading && teacherClass.students.length === 0 ? (
        <p>Loading…</p>
      ) : (
        <ClassRepsPanel classSectionId={classSectionId} students={teacherClass.students} />
      )}
      {context && <ClassroomCodePanel classSectionId={classSectionId} label={label} />}
      {context && schoolId && (
        <ClassroomScreensPanel classSectionId={classSectionId} schoolId={schoolId} label={label} />
      )}
    </div>
  );
}
