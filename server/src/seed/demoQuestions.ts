/**
 * The demo school's question bank: Mathematics and English Language papers for JSS 1 and JSS 2 in
 * every status, so each screen of the bank has something to show. One pending paper has an answer
 * that is not among its options (the paper checks refuse its approval without a reason); the
 * approved JSS 1 Mathematics paper was sat by JSS 1 A, whose grade records it carries; the first
 * demo teacher is still drafting a paper; the second has submitted an objective oral paper and a
 * mixed paper whose essay carries a rubric.
 */
import {
  ENGLISH_JSS1,
  ENGLISH_JSS1_ORAL,
  ENGLISH_JSS1_PAPER2,
  ENGLISH_JSS2,
  ENGLISH_JSS2_SUBMITTED,
  MATHS_JSS1,
  MATHS_JSS1_PAPER2,
  MATHS_JSS2,
  type DemoQuestion,
} from './demoQuestionTexts.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoQuestionPlace {
  examId: string;
  termId: string;
  /** The exam's paper (exam type) of each subject, by subject name. */
  examTypeOf: (subject: string) => string;
  subjectIdOf: (subject: string) => string;
  /** The two demo teacher accounts: Mathematics and English Language. */
  mathsTeacherId: string;
  englishTeacherId: string;
  /** The students of JSS 1 A, who sat the approved Mathematics paper. */
  jss1aStudentIds: readonly string[];
}

/** Ids in the editor's forms (S…a… and Q…a…), fixed so the demo is the same at every seeding. */
const sectionId = (set: number, n: number) => `S${100 + set * 7}a${n + 1}`;
const questionId = (set: number, n: number) => `Q${200 + set * 13}a${n + 1}`;

function sectionsOf(
  set: number,
  groups: Array<{ name: string; type: string; instructions: string; questions: DemoQuestion[] }>,
) {
  return groups.map((group, g) => ({
    id: sectionId(set, g),
    name: group.name,
    type: group.type,
    instructions: `<p>${group.instructions}</p>`,
    passage: '',
    passageImage: null,
    electiveAnswerCount: 0,
    questions: group.questions.map((q, n) => ({
      id: questionId(set, g * 20 + n),
      section: sectionId(set, g),
      questionType: q.type,
      question: q.question,
      options: q.options ?? ['', '', '', ''],
      answer: q.answer,
      points: q.points ?? 1,
      compulsory: true,
      topic: q.topic ?? '',
      difficulty: 'EASY',
      explanation: '',
      rubric: q.rubric ?? null,
      image: null,
      video: '',
      hasOpenFlag: false,
      flags: [] as Array<{ id: string; context: string; comment: string; flaggedAt: string; resolved: boolean }>,
    })),
  }));
}

/** Students' flags on the approved paper: two still open on its first question, one resolved on its second. */
function withStudentFlags(sections: ReturnType<typeof sectionsOf>) {
  const flag = (n: number, context: string, comment: string, resolved: boolean) => ({
    id: `F300a${n}`,
    context,
    comment,
    flaggedAt: `2026-01-1${n}T10:15:00.000Z`,
    resolved,
  });
  const [first, second] = sections[0].questions;
  first.flags = [
    flag(1, 'First Term Examination · question 1', 'Two of the options look correct to me.', false),
    flag(2, 'First Term Examination · question 1', 'We were taught 7 × 8 as 54 in class; please check the key.', false),
  ];
  first.hasOpenFlag = true;
  second.flags = [flag(3, 'First Term Examination · question 2', 'The question was cut off on my screen.', true)];
  return sections;
}

const totalsOf = (sections: ReturnType<typeof sectionsOf>) => ({
  totalPoints: sections.flatMap((s) => s.questions).reduce((sum, q) => sum + q.points, 0),
  totalQuestions: sections.flatMap((s) => s.questions).length,
});

/** Seeds the question sets and the grade records of the approved paper. */
export function seedDemoQuestions(put: Put, place: DemoQuestionPlace): { approvedSetId: string; blockedSetId: string } {
  const sets: Array<{
    subject: string;
    classNum: number;
    paper: string;
    status: string;
    teacherId: string | null;
    groups: Parameters<typeof sectionsOf>[1];
    comments?: Array<{ comment: string; date: string }>;
  }> = [
    {
      subject: 'Mathematics',
      classNum: 0,
      paper: 'paper 1',
      status: 'APPROVED',
      teacherId: place.mathsTeacherId,
      groups: [
        {
          name: 'Objective',
          type: 'ANY',
          instructions: 'Choose the correct answer.',
          questions: MATHS_JSS1.slice(0, 5),
        },
        {
          name: 'Short answers',
          type: 'SHORT_ANSWER',
          instructions: 'Show your working.',
          questions: MATHS_JSS1.slice(5),
        },
      ],
    },
    {
      subject: 'Mathematics',
      classNum: 1,
      paper: 'paper 1',
      status: 'PENDING',
      teacherId: place.mathsTeacherId,
      groups: [
        {
          name: 'Objective',
          type: 'ANY',
          instructions: 'Choose the correct answer.',
          questions: MATHS_JSS2.slice(0, 4),
        },
        {
          name: 'Short answers',
          type: 'SHORT_ANSWER',
          instructions: 'Show your working.',
          questions: MATHS_JSS2.slice(4),
        },
      ],
    },
    {
      subject: 'English Language',
      classNum: 0,
      paper: 'paper 1',
      status: 'PENDING',
      teacherId: null,
      groups: [{ name: 'Grammar', type: 'ANY', instructions: 'Answer every question.', questions: ENGLISH_JSS1 }],
    },
    {
      subject: 'English Language',
      classNum: 1,
      paper: 'paper 1',
      status: 'DISAPPROVED',
      teacherId: place.englishTeacherId,
      groups: [{ name: 'Grammar', type: 'ANY', instructions: 'Answer every question.', questions: ENGLISH_JSS2 }],
      comments: [
        {
          comment: 'Question 3 needs more than one accepted spelling. Please add a rubric and resubmit.',
          date: '2026-01-12T09:30:00.000Z',
        },
      ],
    },
    {
      subject: 'Mathematics',
      classNum: 0,
      paper: 'paper 2',
      status: 'DRAFT',
      teacherId: place.mathsTeacherId,
      groups: [
        { name: 'Theory', type: 'SHORT_ANSWER', instructions: 'Answer both questions.', questions: MATHS_JSS1_PAPER2 },
      ],
    },
    {
      subject: 'English Language',
      classNum: 1,
      paper: 'paper 2',
      status: 'SUBMITTED',
      teacherId: place.englishTeacherId,
      groups: [
        {
          name: 'Structure',
          type: 'MCQ',
          instructions: 'Choose the correct answer.',
          questions: ENGLISH_JSS2_SUBMITTED.slice(0, 1),
        },
        {
          name: 'Composition',
          type: 'ESSAY',
          instructions: 'Write about one page.',
          questions: ENGLISH_JSS2_SUBMITTED.slice(1),
        },
      ],
    },
    {
      subject: 'English Language',
      classNum: 0,
      paper: 'paper 2',
      status: 'SUBMITTED',
      teacherId: place.englishTeacherId,
      groups: [
        { name: 'Composition', type: 'ESSAY', instructions: 'Write about one page.', questions: ENGLISH_JSS1_PAPER2 },
      ],
    },
    {
      subject: 'English Language',
      classNum: 0,
      paper: 'paper 3',
      status: 'SUBMITTED',
      teacherId: place.englishTeacherId,
      groups: [
        { name: 'Test of Oral', type: 'MCQ', instructions: 'Choose the correct answer.', questions: ENGLISH_JSS1_ORAL },
      ],
    },
  ];

  const ids = sets.map((set, i) => {
    const sections = i === 0 ? withStudentFlags(sectionsOf(i, set.groups)) : sectionsOf(i, set.groups);
    const approved = set.status === 'APPROVED';
    return put('questions', {
      examId: place.examId,
      examTypeId: place.examTypeOf(set.subject),
      subjectId: place.subjectIdOf(set.subject),
      teacherId: set.teacherId,
      classNum: set.classNum,
      paper: set.paper,
      status: set.status,
      instructions: 'Answer all questions.\nWrite your name and admission number on every sheet.',
      sections,
      ...totalsOf(sections),
      comments: set.comments ?? [],
      stats: null,
      noOfGrades: approved ? place.jss1aStudentIds.length : 0,
      hasOpenFlags: sections.some((section) => section.questions.some((q) => q.hasOpenFlag)) ? 1 : 0,
    });
  });

  // JSS 1 A sat the approved paper: each student's script, marked question by question.
  const approvedId = ids[0];
  const paper = sectionsOf(0, sets[0].groups);
  const questions = paper.flatMap((s) => s.questions);
  const total = totalsOf(paper).totalPoints;
  place.jss1aStudentIds.forEach((studentId, s) => {
    const answers = questions.map((q, n) => {
      const right = (s * 37 + n * 11) % 100 < 35 + s * 3;
      const wrongChoice = q.options.find((o, k) => o && o !== q.answer && k === (s + n) % q.options.length);
      const answer = right ? q.answer : q.questionType === 'TRUE_FALSE' ? 'True' : (wrongChoice ?? q.options[0]);
      const shortAnswer = q.questionType === 'SHORT_ANSWER';
      return {
        id: q.id,
        sectionId: q.section,
        subjectId: place.subjectIdOf('Mathematics'),
        answer: shortAnswer ? (right ? '3.48' : '3.47') : answer,
        score: right ? q.points : 0,
        feedback: '',
      };
    });
    const score = answers.reduce((sum, a) => sum + a.score, 0);
    put('grade_records', {
      studentId,
      subjectId: place.subjectIdOf('Mathematics'),
      questionId: approvedId,
      termId: place.termId,
      type: 'EXAM',
      attempts: 1,
      percentage: Math.round((score / total) * 10_000) / 100,
      totalPoints: total,
      totalQuestions: questions.length,
      aiUsed: false,
      reviewStatus: 'APPROVED',
      submittedAnswers: answers,
      aiAnswers: [],
    });
  });
  return { approvedSetId: approvedId, blockedSetId: ids[1] };
}
