/**
 * The demo school's class work: a few assignments for every class section, set by its subject
 * teachers other than the demo teacher accounts (whose own work is in `demoAssignments.ts`), so each
 * class page and student tab has work to show.
 */
import { withFigures } from '../features/teaching/assignmentFigures.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { DAY, liveIn, ref, termsOf } from './demoAssignments.js';
import { DEMO_TEACHER_EMAILS } from './demoTeacherAccounts.js';

/** Work every section gets, by the day it is due counted from today, with its status and type. */
const CLASS_WORK: ReadonlyArray<{ days: number; status: string; type: string; title: string; graded?: boolean }> = [
  { days: -10, status: 'PUBLISHED', type: 'HOMEWORK', title: 'weekly exercise', graded: true },
  { days: -3, status: 'PUBLISHED', type: 'ESSAY', title: 'short essay' },
  { days: 0, status: 'PUBLISHED', type: 'ACTIVITY', title: 'class activity' },
  { days: 5, status: 'PUBLISHED', type: 'HOMEWORK', title: 'practice sheet' },
  { days: 12, status: 'DRAFT', type: 'PROJECT', title: 'group project' },
];

/**
 * Seeds a few assignments for every class section, due over the last two and the next two weeks:
 * set by the section's subject teachers other than the demo teacher accounts (whose own work is
 * above), so each class page and student tab has work to show. The one due today is due at noon
 * UTC; the oldest is graded, with marks for the first students, one of them handed in late.
 */
export function seedDemoClassWork(storage: Storage, schoolId: string, now = Date.now()): void {
  const { current } = termsOf(storage, schoolId);
  if (!current) return;
  const subjectOf = new Map(
    liveIn(storage, 'subject_assignments', schoolId).map((a) => [ref(a.data, 'teacher'), ref(a.data, 'subject')]),
  );
  const teachers = liveIn(storage, 'teachers', schoolId)
    .filter((t) => !DEMO_TEACHER_EMAILS.includes(String(t.data.email)) && subjectOf.get(t.id))
    .sort((a, b) => a.id.localeCompare(b.id));
  const subjects = new Map(liveIn(storage, 'subjects', schoolId).map((s) => [s.id, String(s.data.name)]));
  const sections = liveIn(storage, 'class_sections', schoolId).sort((a, b) => a.id.localeCompare(b.id));
  const students = liveIn(storage, 'students', schoolId);
  const noonToday = new Date(now).setUTCHours(12, 0, 0, 0);
  sections.forEach((section, s) => {
    const roster = students.filter((st) => ref(st.data, 'class') === section.id && st.data.status === 'ACTIVE');
    CLASS_WORK.forEach((work, w) => {
      const teacher = teachers[(s + w) % Math.max(1, teachers.length)];
      const subjectId = teacher ? subjectOf.get(teacher.id) : null;
      if (!teacher || !subjectId) return;
      const due = work.days === 0 ? noonToday : now + work.days * DAY;
      const handedIn = work.graded ? roster.slice(0, 3) : work.days === -3 ? roster.slice(0, 1) : [];
      const submissions = handedIn.map((student, n) => {
        const late = n === 1 || work.days === -3;
        const at = new Date(late ? due + 3_600_000 : due - (n + 2) * 3_600_000).toISOString();
        return {
          id: newId(),
          studentId: student.id,
          submittedAt: at,
          isLate: late,
          status: work.graded ? 'graded' : 'submitted',
          teacherComment: '',
          answers: {},
          files: [],
          comments: [],
          createdAt: at,
          updatedAt: at,
        };
      });
      const gradeEntries = work.graded
        ? handedIn.map((student, n) => ({
            id: newId(),
            studentId: student.id,
            score: [18, 13, 9][n],
            maxScore: 20,
            percentage: [90, 65, 45][n],
            feedback: null,
            gradedAt: new Date(due + DAY).toISOString(),
            gradedById: teacher.id,
          }))
        : [];
      const id = newId();
      storage.saveDocument('assignments', id, schoolId, {
        ...withFigures(
          storage,
          schoolId,
          {
            schoolId,
            teacherId: teacher.id,
            subjectId,
            classId: section.id,
            termId: current,
            title: `${subjects.get(subjectId) ?? 'Class'} ${work.title}`,
            description: null,
            instructions: [],
            assignmentType: work.type,
            status: work.status,
            dueDate: new Date(due).toISOString(),
            opensAt: null,
            allowResponses: work.status === 'PUBLISHED',
            allowLateSubmissions: true,
            totalPoints: 20,
            isGraded: Boolean(work.graded),
            weekNumber: null,
            questions: [],
            resources: [],
            submissions,
            gradeEntries,
          },
          now,
        ),
        createdAt: new Date(now - (15 - work.days) * DAY).toISOString(),
      });
    });
  });
}
