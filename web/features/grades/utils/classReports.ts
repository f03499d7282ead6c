/**
 * The rules a class teacher's report page keeps whichever kind of report it shows (weekly or
 * mid-term): whether the class's details allow generating and saving, which students a search
 * keeps, and how the class-wide generation's outcome is told.
 */

type Rec = Record<string, unknown>;

/** The ids a class report page needs before it may generate or save. */
export interface ClassReportIds {
  sectionId: string | null;
  termId: string | null;
  schoolId: string | null;
  teacherId: string | null;
}

/** The class a class report tab works in: its ids, its students and whether the server is reachable. */
export interface ClassReportClass extends ClassReportIds {
  students: Rec[];
  isOnline: boolean;
}

export const DETAILS_NOT_LOADED =
  "Class, term or school details aren't loaded yet. Wait for sync to finish and try again.";

/**
 * What stops generating and saving, or null: the class teacher alone (told in the kind's own words),
 * or any other detail not read yet.
 */
export function classReportReadiness(ids: ClassReportIds, noClassTeacher: string): string | null {
  if (ids.sectionId && ids.termId && ids.schoolId && ids.teacherId) return null;
  return ids.sectionId && ids.termId && ids.schoolId ? noClassTeacher : DETAILS_NOT_LOADED;
}

/** The students whose first name, last name or student number holds the search text (any case). */
export function studentsMatching<T extends Rec>(students: T[], search: string): T[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return students;
  return students.filter((s) =>
    [s.firstName, s.lastName, s.studentId].some((v) =>
      String(v ?? '')
        .toLowerCase()
        .includes(needle),
    ),
  );
}

/** The class-wide generation's answer, each part possibly missing. */
export interface ClassGenerationAnswer {
  generated?: number | null;
  skipped?: number | null;
  errors?: readonly unknown[] | null;
}

/**
 * The notice after generating a whole class: an error notice when any student failed, so a partial
 * failure is not shown as a success; else the success line.
 */
export function classGenerationNotice(answer: ClassGenerationAnswer | null | undefined): {
  kind: 'success' | 'error';
  text: string;
} {
  const generated = answer?.generated ?? 0;
  const skipped = answer?.skipped ?? 0;
  const errors = answer?.errors?.length ?? 0;
  return errors > 0
    ? { kind: 'error', text: `Generated ${generated}, skipped ${skipped}, ${errors} error(s)` }
    : { kind: 'success', text: `Generated ${generated} report(s), skipped ${skipped}` };
}

/** A report written on this computer that the server has not seen yet. */
export const isLocalId = (id: unknown) => typeof id === 'string' && id.startsWith('local_');
