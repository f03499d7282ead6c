/**
 * The demo school's assignments: each demo teacher account has, in its subject at the first class
 * level it takes, a published assignment this term for one section with multiple-choice,
 * true/false and essay questions, handed in by most of the section (a few after the due date) and
 * partly marked; a closed one from last term; and a draft. Its second section has a few lighter
 * ones, so the teacher's list shows every status: work due soon, work overdue, work that opens
 * later, an archived one and another draft.
 */
import { withFigures } from '../features/teaching/assignmentFigures.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { demoTeacherAccounts } from './demoTeacherAccounts.js';

export const DAY = 86_400_000;

type Question = { question: string; questionType: string; options?: string[]; answer: string; points: number };

/** Each subject's published work: title, description, instructions and questions. */
const PUBLISHED: Record<string, { title: string; description: string; instructions: string[]; questions: Question[] }> =
  {
    Mathematics: {
      title: 'Fractions and decimals practice',
      description: 'Practice on changing fractions to decimals and comparing them.',
      instructions: ['Answer every question.', 'Show your working for the essay question.'],
      questions: [
        {
          question: '<p>What is 1/4 as a decimal?</p>',
          questionType: 'MCQ',
          options: ['0.25', '0.4', '0.14', '2.5'],
          answer: '0.25',
          points: 2,
        },
        {
          question: '<p>Which fraction is the largest?</p>',
          questionType: 'MCQ',
          options: ['1/2', '2/5', '3/8', '1/3'],
          answer: '1/2',
          points: 2,
        },
        { question: '<p>0.5 and 1/2 are equal.</p>', questionType: 'TRUE_FALSE', answer: 'true', points: 1 },
        { question: '<p>Explain how you would compare 3/4 and 0.7.</p>', questionType: 'ESSAY', answer: '', points: 5 },
      ],
    },
    'English Language': {
      title: 'Parts of speech check',
      description: 'Nouns, pronouns and verbs in short sentences.',
      instructions: ['Read each sentence carefully.', 'Write the essay in your own words.'],
      questions: [
        {
          question: '<p>Which word is a pronoun: “She reads every day.”?</p>',
          questionType: 'MCQ',
          options: ['She', 'reads', 'every', 'day'],
          answer: 'She',
          points: 2,
        },
        {
          question: '<p>Which word is a proper noun?</p>',
          questionType: 'MCQ',
          options: ['Lagos', 'city', 'river', 'market'],
          answer: 'Lagos',
          points: 2,
        },
        { question: '<p>“Run” can be a verb.</p>', questionType: 'TRUE_FALSE', answer: 'true', points: 1 },
        { question: '<p>Describe your school in five sentences.</p>', questionType: 'ESSAY', answer: '', points: 5 },
      ],
    },
  };

const ESSAYS = [
  'I would change 3/4 to 0.75, which is more than 0.7.',
  'Both can be written as hundredths: 75 and 70.',
  'My school has a big field and kind teachers.',
];

export function liveIn(storage: Storage, collection: string, schoolId: string): StoredRecord[] {
  return storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
}

export const ref = (data: Record<string, unknown>, name: string): string | null => {
  const value = data[`${name}Id`] ?? data[name];
  if (typeof value === 'string') return value;
  return value && typeof value === 'object' ? ((value as { id?: string }).id ?? null) : null;
};

/** This term and the one before it (last session's last term when this is the first). */
export function termsOf(storage: Storage, schoolId: string): { current: string | null; previous: string | null } {
  const sessions = liveIn(storage, 'sessions', schoolId).sort((a, b) => Number(a.data.year) - Number(b.data.year));
  const active = sessions.find((s) => s.data.isActive === true);
  const ids = (s: StoredRecord | undefined) => (Array.isArray(s?.data.termIds) ? (s.data.termIds as string[]) : []);
  const position = Number(active?.data.currentTerm ?? 0);
  const current = ids(active)[position] ?? null;
  const earlier = sessions.filter((s) => s !== active).pop();
  const previous = position > 0 ? ids(active)[position - 1] : (ids(earlier).at(-1) ?? null);
  return { current, previous };
}

/** Seeds the assignments; does nothing without a current term. */
export function seedDemoAssignments(storage: Storage, schoolId: string, now = Date.now()): void {
  const { current, previous } = termsOf(storage, schoolId);
  if (!current) return;
  const teachers = demoTeacherAccounts(storage, schoolId);
  const subjects = liveIn(storage, 'subjects', schoolId);
  const classes = liveIn(storage, 'classes', schoolId);
  const sections = liveIn(storage, 'class_sections', schoolId);
  const students = liveIn(storage, 'students', schoolId);
  const put = (data: Record<string, unknown>, at: number) => {
    const id = newId();
    const stamp = new Date(at).toISOString();
    storage.saveDocument('assignments', id, schoolId, {
      ...withFigures(storage, schoolId, { schoolId, ...data }, now),
      createdAt: stamp,
    });
  };

  teachers.forEach((teacher, t) => {
    const assignment = liveIn(storage, 'subject_assignments', schoolId).find(
      (a) => ref(a.data, 'teacher') === teacher.id,
    );
    const subject = subjects.find((s) => s.id === ref(assignment?.data ?? {}, 'subject'));
    const work = PUBLISHED[String(subject?.data.name)];
    const level = Array.isArray(assignment?.data.classes) ? Number(assignment.data.classes[0]) : NaN;
    const klass = classes.find((c) => Number(c.data.classNum) === level);
    const ofClass = sections
      .filter((s) => ref(s.data, 'class') === klass?.id)
      .sort((a, b) => String(a.data.section).localeCompare(String(b.data.section)));
    const section = ofClass[t % Math.max(1, ofClass.length)];
    const otherSection = ofClass[(t + 1) % Math.max(1, ofClass.length)] ?? section;
    if (!subject || !work || !section) return;
    const base = { teacherId: teacher.id, subjectId: subject.id, classId: section.id, allowResponses: true };
    const questions = work.questions.map((q, i) => ({
      id: `AQ${100 + i}a${t + 1}`,
      question: q.question,
      questionType: q.questionType,
      difficulty: i < 2 ? 'EASY' : 'MEDIUM',
      options: (q.options ?? []).map((option) => ({ option, image: '' })),
      answer: q.answer,
      explanation: '',
      points: q.points,
    }));
    const due = now - 2 * DAY;
    const roster = students.filter((s) => ref(s.data, 'class') === section.id && s.data.status === 'ACTIVE');
    const handedIn = roster.slice(0, Math.max(0, roster.length - 4));
    const submissions = handedIn.map((student, n) => {
      // A few hand in after the due date; answers alternate between right and wrong.
      const late = n % 6 === 5;
      const at = new Date(late ? due + (n + 1) * 3_600_000 : due - (n + 2) * 3_600_000).toISOString();
      const answers = Object.fromEntries(
        questions.map((q, i) => {
          if (q.questionType === 'ESSAY') return [q.id, ESSAYS[(n + t) % ESSAYS.length]];
          if (q.questionType === 'TRUE_FALSE') return [q.id, n % 4 === 3 ? 'false' : 'true'];
          return [q.id, (n + i) % 3 === 2 ? q.options[1].option : q.answer];
        }),
      );
      return {
        id: newId(),
        studentId: student.id,
        submittedAt: at,
        isLate: late,
        status: 'submitted',
        teacherComment: '',
        answers,
        files: [],
        comments: [],
        createdAt: at,
        updatedAt: at,
      };
    });
    // The first few are marked already: their automatic score and four of the essay's five points.
    const marked = withFigures(storage, schoolId, { questions, submissions }, now).submissions as Array<
      Record<string, unknown>
    >;
    const gradeEntries = marked.slice(0, 4).map((s, n) => {
      const score = Number(s.autoScore ?? 0) + 4;
      s.status = 'graded';
      return {
        id: newId(),
        studentId: s.studentId,
        score,
        maxScore: 10,
        percentage: score * 10,
        feedback: n === 0 ? 'Well done.' : null,
        gradedAt: new Date(now - DAY).toISOString(),
        gradedById: teacher.id,
      };
    });
    put(
      {
        ...base,
        termId: current,
        title: work.title,
        description: work.description,
        instructions: work.instructions,
        assignmentType: 'MCQ',
        status: 'PUBLISHED',
        dueDate: new Date(due).toISOString(),
        opensAt: null,
        allowLateSubmissions: true,
        isGraded: false,
        weekNumber: 3,
        questions,
        resources: [
          { name: 'Worked examples', url: 'https://example.org/worked-examples', mimeType: 'text/html', size: 0 },
        ],
        submissions: marked,
        gradeEntries,
      },
      now - 10 * DAY,
    );
    if (previous) {
      put(
        {
          ...base,
          termId: previous,
          title: `${subject.data.name} end-of-term project`,
          description: 'A short project handed in before the holiday.',
          instructions: ['Work in pairs.', 'Hand in one report per pair.'],
          assignmentType: 'PROJECT',
          status: 'CLOSED',
          allowResponses: false,
          dueDate: new Date(now - 100 * DAY).toISOString(),
          totalPoints: 20,
          isGraded: true,
          questions: [],
          resources: [],
          submissions: [],
          gradeEntries: [],
        },
        now - 120 * DAY,
      );
    }
    put(
      {
        ...base,
        termId: current,
        title: `${subject.data.name} revision questions`,
        description: 'Questions for next week, not yet given to the class.',
        instructions: ['Answer all questions.'],
        assignmentType: 'HOMEWORK',
        status: 'DRAFT',
        dueDate: new Date(now + 7 * DAY).toISOString(),
        questions: questions.slice(0, 1),
        resources: [],
        submissions: [],
        gradeEntries: [],
      },
      now - DAY,
    );
    const light = (fields: Record<string, unknown>, made: number) =>
      put(
        {
          ...base,
          classId: otherSection.id,
          termId: current,
          description: null,
          instructions: [],
          allowLateSubmissions: false,
          isGraded: false,
          opensAt: null,
          weekNumber: null,
          questions: [],
          resources: [],
          submissions: [],
          gradeEntries: [],
          ...fields,
        },
        made,
      );
    const name = String(subject.data.name);
    light(
      {
        title: `${name} reading log`,
        assignmentType: 'HOMEWORK',
        status: 'PUBLISHED',
        dueDate: new Date(now + 12 * DAY).toISOString(),
        weekNumber: 6,
      },
      now - 3 * DAY,
    );
    light(
      {
        title: `${name} corrections`,
        assignmentType: 'HOMEWORK',
        status: 'PUBLISHED',
        dueDate: new Date(now - 16 * DAY).toISOString(),
        totalPoints: 20,
      },
      now - 25 * DAY,
    );
    light(
      {
        title: `${name} group activity`,
        assignmentType: 'ACTIVITY',
        status: 'PUBLISHED',
        opensAt: new Date(now + 4 * DAY).toISOString(),
        dueDate: new Date(now + 14 * DAY).toISOString(),
      },
      now - 2 * DAY,
    );
    light(
      {
        title: `${name} old worksheet`,
        assignmentType: 'HOMEWORK',
        status: 'ARCHIVED',
        allowResponses: false,
        dueDate: new Date(now - 40 * DAY).toISOString(),
      },
      now - 50 * DAY,
    );
    light(
      {
        title: `${name} essay plan`,
        assignmentType: 'ESSAY',
        status: 'DRAFT',
        description: 'Planning notes for the end-of-term essay.',
        dueDate: new Date(now + 20 * DAY).toISOString(),
      },
      now - 4 * DAY,
    );
  });
}
