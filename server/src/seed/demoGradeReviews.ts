/**
 * The demo school's grading work: JSS 2 B sat an approved English Language composition paper, the
 * server marked it, and the English teacher has ten essays to review. Two more scripts carry the
 * requests around reviews: one the teacher already edited (now locked, with a request for one more
 * edit) and one the teacher asked to delete.
 */
import { markScript, questionsOfSet } from '../features/grades/gradeMarking.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoGradeReviewPlace {
  examId: string;
  termId: string;
  examTypeId: string;
  subjectId: string;
  englishTeacherId: string;
  /** The students of JSS 2 B. */
  studentIds: readonly string[];
  /** The seeding day, for the requests' times. */
  today: Date;
}

const SECTIONS = [
  {
    id: 'S900a1',
    name: 'Structure',
    type: 'MCQ',
    instructions: '<p>Choose the correct answer.</p>',
    questions: [
      {
        id: 'Q900a1',
        questionType: 'MCQ',
        question: '<p>Choose the correctly punctuated sentence.</p>',
        options: ['Its raining, today.', "It's raining today.", 'Its raining today!', "It's, raining today."],
        answer: "It's raining today.",
        points: 2,
        explanation: '<p>"It\'s" is short for "it is"; no comma is needed.</p>',
      },
    ],
  },
  {
    id: 'S900a2',
    name: 'Composition',
    type: 'ESSAY',
    instructions: '<p>Write about one page.</p>',
    questions: [
      {
        id: 'Q900a2',
        questionType: 'ESSAY',
        question: '<p>Describe a market day in your town.</p>',
        answer:
          '<p>Traders arrive early, stalls display fresh food and cloth, buyers bargain loudly, and the market closes at sunset.</p>',
        points: 10,
        explanation: '<p>A good description follows the day in order and uses the senses.</p>',
      },
    ],
  },
].map((section) => ({
  ...section,
  passage: '',
  passageImage: null,
  electiveAnswerCount: 0,
  questions: section.questions.map((q) => ({
    ...q,
    section: section.id,
    compulsory: true,
    topic: '',
    difficulty: 'MEDIUM',
    rubric: null,
    image: null,
    video: '',
    hasOpenFlag: false,
    flags: [],
  })),
}));

/** Twelve essays of differing quality, the first ten waiting for review. */
const ESSAYS = [
  'Traders arrive early and the stalls display fresh food. Buyers bargain loudly until sunset.',
  'On market day traders arrive early with cloth and food.',
  'The market is busy. People buy things.',
  'Buyers bargain loudly at every stall, and the market closes at sunset when traders pack their cloth.',
  'I like the market because my mother sells fresh food there.',
  'Early in the morning traders display cloth, fresh fruit and food at their stalls.',
  'Market day is noisy.',
  'Stalls display food and cloth; buyers bargain; traders arrive early and the market closes at sunset.',
  'We go to the market on Saturdays.',
  'Fresh food, cloth and loud bargaining fill the market until it closes at sunset.',
  'Traders arrive early, buyers bargain and the market closes at sunset.',
  'The market sells food.',
];

/** Seeds the paper and its twelve marked scripts; answers the set's id. */
export function seedDemoGradeReviews(put: Put, place: DemoGradeReviewPlace): string {
  const setData = {
    examId: place.examId,
    examTypeId: place.examTypeId,
    subjectId: place.subjectId,
    teacherId: place.englishTeacherId,
    classNum: 1,
    paper: 'paper 3',
    status: 'APPROVED',
    instructions: 'Answer all questions.',
    sections: SECTIONS,
    totalPoints: 12,
    totalQuestions: 2,
    comments: [],
    stats: null,
    noOfGrades: ESSAYS.length,
    hasOpenFlags: 0,
  };
  const setId = put('questions', setData);
  const questions = questionsOfSet(setData);
  const day = (daysAgo: number) => new Date(place.today.getTime() - daysAgo * 86_400_000).toISOString();
  ESSAYS.forEach((essay, n) => {
    const studentId = place.studentIds[n];
    const pick = n % 3 === 0 ? 'Its raining today!' : "It's raining today.";
    const marked = markScript(questions, { Q900a1: pick, Q900a2: `<p>${essay}</p>` }, place.subjectId);
    const base = {
      studentId,
      subjectId: place.subjectId,
      questionId: setId,
      termId: place.termId,
      type: 'EXAM',
      attempts: 1,
      ...marked,
      modificationLock: 'OPEN',
      modificationRequestStatus: 'NONE',
      deletionStatus: 'NONE',
      modificationHistory: [],
    };
    if (n === 10) {
      // Edited once by the teacher, who now asks for one more edit.
      const aiAnswers = marked.aiAnswers.map((a) =>
        a.questionId === 'Q900a2' ? { ...a, teacherAdjustedScore: 8 } : a,
      );
      const total = aiAnswers.reduce((sum, a) => sum + Number(a.teacherAdjustedScore ?? a.aiTotalScore), 0);
      const percentage = Math.round((total / 12) * 10_000) / 100;
      put('grade_records', {
        ...base,
        aiAnswers,
        reviewStatus: 'EDITED',
        teacherTotalScore: total,
        percentage,
        reviewedBy: place.englishTeacherId,
        reviewedAt: day(3),
        teacherOverallFeedback: 'A clear description; watch your punctuation.',
        modificationLock: 'LOCKED',
        modificationRequestStatus: 'PENDING',
        modificationRequestedBy: place.englishTeacherId,
        modificationRequestedAt: day(1),
        modificationRequestReason: 'I marked the essay against the wrong rubric.',
        modificationHistory: [
          {
            id: 'H900a1',
            modifiedBy: place.englishTeacherId,
            modifiedAt: day(3),
            reason: null,
            action: 'TEACHER_EDIT',
            previousPercentage: marked.percentage,
            newPercentage: percentage,
          },
        ],
      });
      return;
    }
    if (n === 11) {
      put('grade_records', {
        ...base,
        deletionStatus: 'PENDING',
        deletionRequestedBy: place.englishTeacherId,
        deletionRequestedAt: day(2),
        deletionReason: 'The student sat the paper twice; this is the duplicate.',
      });
      return;
    }
    put('grade_records', base);
  });
  return setId;
}
