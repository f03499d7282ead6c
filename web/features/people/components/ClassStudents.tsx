import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { useAdminClassContext, useClassLevelName, useTeacherClass } from '@/features/structure';
import { CLASS_PERFORMANCE_COLOR, isListedStudent } from '../utils/studentList';
import type { StudentRow } from './StudentCard';
import { StudentsView } from './StudentsView';

/** A class page's students tab: the section's students with their term figures. */
export function ClassStudents() {
  const navigate = useNavigate();
  const { isOnline, classSection, students, term, loading } = useTeacherClass();
  const context = useAdminClassContext();
  const className = useClassLevelName(classSection?.class?.classNum);
  // Graduates keep the section they left; the tab lists those who sit in it now.
  const current = useMemo(() => students.filter(isListedStudent) as StudentRow[], [students]);
  const open = (id: string) =>
    navigate(context ? `${context.studentBasePath}/${encodeURIComponent(id)}` : teacherLinks.student(id));
  return (
    <StudentsView
      students={current}
      PERFORMANCE_COLOR={CLASS_PERFORMANCE_COLOR}
      clxName={classSection ? className : ''}
      sectionName={classSection?.section ?? ''}
      term={term}
      isOnline={isOnline}
      loading={loading && current.length === 0}
      onView={open}
    />
  );
}
