/** The rules of the staff desk's student screens: what they send and how they show a row. */

export interface StudentRow {
  id: string;
  studentId?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
  phone?: string | null;
  sex?: string | null;
  house?: string | null;
  isActive?: boolean | null;
  isExternalCandidate?: boolean | null;
  class?: { id: string; section?: string | null; class?: { id?: string | null; name?: string | null } | null } | null;
}

export interface SectionItem {
  id: string;
  section?: string | null;
  class?: { id?: string | null; name?: string | null; status?: string | null } | null;
}

/** A choice of section: its id and "<class name> <letter>". */
export type SectionOption = readonly [string, string];

export const STUDENT_PAGE_SIZE = 100;

const joined = (...parts: Array<string | null | undefined>) => parts.filter((p) => p && p.trim()).join(' ');

/** The sections of classes still in use, by label in number order (class 2 before class 10). */
export function sectionOptions(items: ReadonlyArray<SectionItem> | null | undefined): SectionOption[] {
  return (items ?? [])
    .filter((item) => item.class?.status !== 'RETIRED')
    .map((item): SectionOption => [item.id, joined(item.class?.name, item.section)])
    .sort((a, b) => a[1].localeCompare(b[1], undefined, { numeric: true }));
}

/** The input of the students query: no search when the box is blank, no class when none is chosen. */
export function studentQueryInput(schoolId: string, text: string, sectionId: string, external: boolean) {
  const search = text.trim();
  return {
    school: schoolId,
    ...(search ? { search } : {}),
    ...(sectionId ? { class: sectionId } : {}),
    isExternalCandidate: external,
    limit: STUDENT_PAGE_SIZE,
  };
}

/** A student whose record says nothing about it counts as active. */
export const isActiveStudent = (row: Pick<StudentRow, 'isActive'>) => row.isActive !== false;

/** The "Class" cell: class and section, or "Candidate" for a candidate without one. */
export function classCell(row: StudentRow, candidates: boolean): string {
  const label = joined(row.class?.class?.name, row.class?.section);
  return label || (candidates ? 'Candidate' : '');
}

export const contactCell = (row: StudentRow) => [row.email, row.phone].filter((p) => p && p.trim()).join(' · ');

/** Said under the table when the server holds more matches than it sent. */
export function truncationNote(shown: number, total: number | null | undefined): string | null {
  if (total == null || total <= shown) return null;
  return `Showing the first ${shown} of ${total}. Search to narrow the list.`;
}

export interface NewStudentForm {
  studentId: string;
  sectionId: string;
  firstName: string;
  lastName: string;
  email: string;
  sex: string;
  dob: string;
  guardianName: string;
  guardianPhone: string;
}

export const EMPTY_NEW_STUDENT: NewStudentForm = {
  studentId: '',
  sectionId: '',
  firstName: '',
  lastName: '',
  email: '',
  sex: '',
  dob: '',
  guardianName: '',
  guardianPhone: '',
};

const filled = (value: string) => value.trim() !== '';

export const canSaveNewStudent = (form: NewStudentForm) =>
  filled(form.studentId) && filled(form.firstName) && filled(form.lastName) && filled(form.email) && !!form.sectionId;

/** The new student as sent: sex and birth date only when set, a guardian only with a name. */
export function newStudentInput(form: NewStudentForm, schoolId: string) {
  const guardianName = form.guardianName.trim();
  const guardianPhone = form.guardianPhone.trim();
  return {
    studentId: form.studentId,
    firstName: form.firstName,
    lastName: form.lastName,
    email: form.email,
    class: form.sectionId,
    school: schoolId,
    ...(form.sex ? { sex: form.sex } : {}),
    ...(form.dob ? { dob: form.dob } : {}),
    ...(guardianName
      ? { guardians: [{ name: guardianName, ...(guardianPhone ? { phone: guardianPhone } : {}) }] }
      : {}),
  };
}

export interface EditStudentForm {
  firstName: string;
  lastName: string;
  email: string;
  phone: string;
  sectionId: string;
  house: string;
}

export const editFormOf = (row: StudentRow): EditStudentForm => ({
  firstName: row.firstName ?? '',
  lastName: row.lastName ?? '',
  email: row.email ?? '',
  phone: row.phone ?? '',
  sectionId: row.class?.id ?? '',
  house: row.house ?? '',
});

export const canSaveEdit = (form: EditStudentForm) => filled(form.firstName) && filled(form.lastName);

/** The edit as sent: values as typed, the section left out when none is chosen. */
export function editStudentInput(id: string, form: EditStudentForm) {
  const { sectionId, ...fields } = form;
  return { id, ...fields, ...(sectionId ? { class: sectionId } : {}) };
}
