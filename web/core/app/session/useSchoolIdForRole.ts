import type { ServerRecord } from '../store/records';
import { useAppSelector } from '../store/hooks';

/** The school id of the signed-in user: the school itself, or the school of the teacher or staff member. */
export function useSchoolIdForRole(role: string): string | undefined {
  const school = useAppSelector((state) => state.school.school);
  const teacher = useAppSelector((state) => state.teacher.teacher);
  const staff = useAppSelector((state) => state.nonTeachingStaff.nonTeachingStaff);
  if (role === 'admin') return typeof school?.id === 'string' ? school.id : undefined;
  return schoolIdOf(role === 'teacher' ? teacher : staff);
}

function schoolIdOf(person: ServerRecord | undefined): string | undefined {
  if (!person) return undefined;
  if (typeof person.schoolId === 'string' && person.schoolId) return person.schoolId;
  const school = person.school as { id?: unknown } | string | undefined;
  if (school && typeof school === 'object' && typeof school.id === 'string') return school.id;
  return typeof school === 'string' && school ? school : undefined;
}
