/** A student as the search pickers read them from the local store. */
export interface PickedStudent {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
}

/** A search text long enough to look students up: 2 characters, surrounding spaces aside. */
export const searchesStudents = (text: string) => text.trim().length >= 2;

/** The student as a chosen field shows them: "Ada Obi (ST-001)", brackets only with an admission number. */
export function pickedStudentText(student: PickedStudent): string {
  const name = `${student.firstName ?? ''} ${student.lastName ?? ''}`.trim();
  return student.studentId ? `${name} (${student.studentId})` : name;
}

/** One result of the search: "Ada Obi — ST-001", so two students of one name can be told apart. */
export const studentResultText = (student: PickedStudent) =>
  `${student.firstName ?? ''} ${student.lastName ?? ''} — ${student.studentId ?? ''}`;
