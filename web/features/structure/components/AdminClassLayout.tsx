import { useMemo } from 'react';
import { useParams } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { AdminClassContext } from '../hooks/adminClassContext';
import { ClassFrame } from './ClassFrame';

const STUDENT_BASE_PATH = '/admin/students';

/** The administrator's class page: the section named in the address, in the school's context. */
export function AdminClassLayout() {
  const { id = '' } = useParams();
  const schoolId = useAppSelector((state) => String((state.school.school as { id?: unknown } | null)?.id ?? ''));
  const value = useMemo(() => ({ classSectionId: id, schoolId, studentBasePath: STUDENT_BASE_PATH }), [id, schoolId]);
  return (
    <AdminClassContext.Provider value={value}>
      <ClassFrame />
    </AdminClassContext.Provider>
  );
}
