import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { classLevelName } from '../utils/classLevelName';
import type { EducationCategory, EducationSystem } from '../utils/educationSystem';

export interface EducationSystemLevels {
  classNames: string[];
  categories: EducationCategory[];
}

interface SchoolRecord {
  educationSystem?: Partial<EducationSystem> | null;
}

const NONE: never[] = [];

function idText(value: unknown): string {
  return typeof value === 'string' || typeof value === 'number' ? String(value) : '';
}

/** The administrator's school, else the signed-in teacher's. */
function useSchoolId(): string {
  return useAppSelector((state) => {
    const teacher = state.teacher.teacher as { schoolId?: unknown; school?: { id?: unknown } | null };
    return idText(state.school.school.id) || idText(teacher.schoolId) || idText(teacher.school?.id);
  });
}

/** The class level names and categories of the school's education system, empty until read. */
export function useEducationSystemLevels(): EducationSystemLevels {
  const schoolId = useSchoolId();
  const { items } = useLoadFromDB<SchoolRecord>({ store: 'schools', id: schoolId || undefined, enabled: !!schoolId });
  const system = items[0]?.educationSystem;
  return {
    classNames: Array.isArray(system?.classes) ? system.classes : NONE,
    categories: Array.isArray(system?.categories) ? system.categories : NONE,
  };
}

/** The name of a class level of the school's education system. */
export function useClassLevelName(index: number | string | null | undefined): string {
  return classLevelName(index, useEducationSystemLevels().classNames);
}
