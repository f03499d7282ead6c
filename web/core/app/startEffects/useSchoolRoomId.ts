import { useAppSelector } from '@/core/app/store/hooks';
import { idOf } from '@/core/app/routes/idOf';

/** The school whose live room the page joins: the school account's own, else the teacher's school. */
export function useSchoolRoomId(): string | null {
  const schoolId = useAppSelector((state) => state.school.school.id);
  const teacherSchool = useAppSelector((state) => state.teacher.teacher.school);
  return idOf(schoolId) ?? idOf(teacherSchool);
}
