import { Student } from './Student';

/** The teacher's read-only view of a student of their class. */
export function TeacherStudentOverview() {
  return <Student readOnly />;
}
