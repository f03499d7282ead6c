import { DB } from '@/core/data/DB';
import { termChoicesAcrossSessions } from '@/features/structure';
import { classOptionsOf, type ClassOption, type PersonLike } from './adminAssignments';

/** The names the administrator's assignment list filters and shows by, read from the local stores. */
export interface RefData {
  teachers: PersonLike[];
  subjects: Array<{ id: string; name?: string | null }>;
  /** Every session's terms, each named with its session. */
  terms: Array<readonly [string, string]>;
  classes: ClassOption[];
}

export const NO_REFS: RefData = { teachers: [], subjects: [], terms: [], classes: [] };

export async function readRefs(): Promise<RefData> {
  const [teachers, subjects, terms, sessions, sections] = await Promise.all([
    DB.getAll('teachers'),
    DB.getAll('subjects'),
    DB.getAll('terms'),
    DB.getAll('sessions'),
    DB.getAll('class_sections_with_details'),
  ]);
  return {
    teachers: teachers as unknown as PersonLike[],
    subjects: subjects as unknown as RefData['subjects'],
    terms: termChoicesAcrossSessions(
      terms as unknown as Parameters<typeof termChoicesAcrossSessions>[0],
      sessions as unknown as Parameters<typeof termChoicesAcrossSessions>[1],
    ),
    classes: classOptionsOf(sections as unknown as Parameters<typeof classOptionsOf>[0]),
  };
}
