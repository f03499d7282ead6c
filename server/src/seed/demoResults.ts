/**
 * The demo school's results history, so the exam analytics open on real figures: a finalised
 * examination in every term before this one (four papers for JSS 1–3), the two papers of this
 * term's examination that every JSS student has sat, and the entrance exam's thirty candidates.
 * Every sitting is handed in and every script marked question by question, as the exam client and
 * the marking leave them; scores follow each student's ability, the subject and the term.
 */
import { DAY_MS } from '@qen/contract';
import { newId } from '../storage/ids.js';
import { DEMO_HOUSES } from './demoStudents.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoResultTerm {
  sessionId: string;
  termId: string;
  termName: string;
  /** "YYYY-MM-DD": the examination is sat a fortnight before it. */
  termEnd: string;
}

export interface DemoResultsPlace {
  /** The terms before this one, oldest first. */
  pastTerms: readonly DemoResultTerm[];
  currentTerm: DemoResultTerm;
  /** This term's examination and its paper of each subject. */
  currentExamId: string;
  currentPaperOf: (subject: string) => string;
  subjectIdOf: (subject: string) => string;
  /** The students of JSS 1, JSS 2 and JSS 3, by class level. */
  studentsByLevel: readonly (readonly string[])[];
  entranceExamId: string;
  entrancePaperId: string;
  /** The candidates already registered for the entrance exam. */
  candidateIds: readonly string[];
  /** The demo teachers, who watched over the past papers too. */
  teacherIds: readonly string[];
  year: number;
}

/** The papers of a past examination; this term's two are the ones nobody has sat yet. */
const PAST_PAPERS = ['Mathematics', 'English Language', 'Basic Science', 'Social Studies'] as const;
const CURRENT_PAPERS = ['Basic Science', 'Social Studies'] as const;

/** How each subject moves from term to term, in points. */
const DRIFT: Record<string, number> = {
  Mathematics: 3,
  'English Language': -2.5,
  'Basic Science': 0.3,
  'Social Studies': 1.5,
  'General paper': 0,
};

const QUESTIONS: ReadonlyArray<[string, 'EASY' | 'MEDIUM' | 'HARD', number]> = [
  ['MCQ', 'EASY', 1],
  ['MCQ', 'EASY', 1],
  ['TRUE_FALSE', 'MEDIUM', 1],
  ['SHORT_ANSWER', 'MEDIUM', 2],
  ['SHORT_ANSWER', 'HARD', 3],
];
const TOTAL_POINTS = QUESTIONS.reduce((sum, [, , points]) => sum + points, 0);
const TIME_ALLOWED = 60 * 60;

/** Family names no other demo person carries, so a search for one finds its candidate alone. */
const EXTRA_CANDIDATES: ReadonlyArray<[string, string, 'MALE' | 'FEMALE']> = [
  ['tolu', 'ekpenyong', 'FEMALE'],
  ['emeka', 'ogbonna', 'MALE'],
  ['halima', 'adegoke', 'FEMALE'],
  ['segun', 'ibekwe', 'MALE'],
  ['ngozi', 'onyekachi', 'FEMALE'],
  ['ibrahim', 'bankole', 'MALE'],
  ['funke', 'fagbemi', 'FEMALE'],
  ['chinedu', 'uzoma', 'MALE'],
  ['aisha', 'ajibola', 'FEMALE'],
  ['kunle', 'mbanefo', 'MALE'],
  ['rukayat', 'osagie', 'FEMALE'],
  ['obinna', 'ogundipe', 'MALE'],
  ['bisi', 'nnadi', 'FEMALE'],
  ['yakubu', 'eboh', 'MALE'],
  ['amaka', 'oduya', 'FEMALE'],
  ['femi', 'ugwu', 'MALE'],
  ['hauwa', 'anozie', 'FEMALE'],
  ['gbenga', 'olatunji', 'MALE'],
  ['ifeoma', 'bassey', 'FEMALE'],
  ['danjuma', 'ikpe', 'MALE'],
  ['kemi', 'ogbu', 'FEMALE'],
  ['uche', 'alade', 'MALE'],
  ['fatima', 'olowu', 'FEMALE'],
  ['dapo', 'amadi', 'MALE'],
  ['chioma', 'obasi', 'FEMALE'],
  ['sule', 'dikko', 'MALE'],
  ['yemi', 'ojukwu', 'FEMALE'],
  ['ikenna', 'agbaje', 'MALE'],
];

/** A fixed number in [0, 1) from whole numbers, so the demo is the same at every seeding. */
function noise(...parts: number[]): number {
  let h = 2166136261;
  for (const part of parts) h = Math.imul(h ^ (part + 0x9e3779b9), 16777619) >>> 0;
  h = Math.imul(h ^ (h >>> 15), 2246822507) >>> 0;
  return (h % 10_000) / 10_000;
}

interface Paper {
  examId: string;
  typeId: string;
  subject: string;
  termId: string;
  day: string;
  /** How far along the history this term is, from 0. */
  step: number;
}

/** A question set of one class level for a paper: approved, five questions worth nine points. */
function questionSet(put: Put, paper: Paper, subjectId: string, level: number) {
  const sectionId = `S9${paper.step}${level}a1`;
  const questions = QUESTIONS.map(([questionType, difficulty, points], n) => ({
    id: `Q9${paper.step}${level}a${n + 1}`,
    section: sectionId,
    questionType,
    question: `<p>${paper.subject} question ${n + 1}</p>`,
    options: questionType === 'MCQ' ? ['A', 'B', 'C', 'D'] : questionType === 'TRUE_FALSE' ? ['True', 'False'] : [],
    answer: questionType === 'MCQ' ? 'B' : questionType === 'TRUE_FALSE' ? 'True' : `<p>Answer ${n + 1}</p>`,
    points,
    compulsory: true,
    topic: '',
    difficulty,
    explanation: '',
    rubric: null,
    image: null,
    video: '',
    hasOpenFlag: false,
    flags: [],
  }));
  const id = put('questions', {
    examId: paper.examId,
    examTypeId: paper.typeId,
    subjectId,
    teacherId: null,
    classNum: level,
    // Named apart from the papers being written for this term, which the question bank lists beside them.
    paper: 'exam paper',
    status: 'APPROVED',
    instructions: 'Answer all questions.',
    sections: [
      {
        id: sectionId,
        name: 'Section A',
        type: 'ANY',
        instructions: '<p>Answer every question.</p>',
        passage: '',
        passageImage: null,
        electiveAnswerCount: 0,
        questions,
      },
    ],
    totalPoints: TOTAL_POINTS,
    totalQuestions: questions.length,
    comments: [],
    stats: null,
    noOfGrades: 0,
    hasOpenFlags: 0,
  });
  return { id, questions };
}

/** One student's handed-in sitting and marked script of a paper. */
function sitAndMark(
  put: Put,
  paper: Paper,
  set: ReturnType<typeof questionSet>,
  subjectId: string,
  studentId: string,
  s: number,
) {
  const ability = 35 + 50 * noise(s, 7);
  const target = Math.max(
    5,
    Math.min(
      98,
      ability + (DRIFT[paper.subject] ?? 0) * paper.step + 12 * (noise(s, paper.step, paper.subject.length) - 0.5),
    ),
  );
  const answers = set.questions.map((q, n) => {
    const right = noise(s, n, paper.step, paper.subject.length * 3) * 100 < target;
    const partial = !right && q.points > 1 && noise(s, n, 11) < 0.5;
    const score = right ? q.points : partial ? 1 : 0;
    return { id: q.id, sectionId: q.section, subjectId, answer: right ? q.answer : '', score, feedback: '' };
  });
  const score = answers.reduce((sum, a) => sum + a.score, 0);
  const startedAt = Date.parse(`${paper.day}T09:00:00.000Z`) + (s % 5) * 60_000;
  const used = Math.round(TIME_ALLOWED * (0.55 + 0.45 * noise(s, paper.step, 5)));
  put('student_exam_sessions', {
    studentId,
    examId: paper.examId,
    examTypeId: paper.typeId,
    status: 'SUBMITTED',
    startedAt: new Date(startedAt).toISOString(),
    submittedAt: new Date(startedAt + used * 1000).toISOString(),
    pausedAt: null,
    clockedFrom: null,
    timeAllowedSecs: TIME_ALLOWED,
    timeUsedSecs: used,
    timeTaken: used,
    extraTimeSecs: 0,
    questionsAnswered: answers.filter((a) => a.answer).length,
    totalQuestions: answers.length,
    violations: noise(s, paper.step, 13) < 0.08 ? 1 : 0,
    attemptNumber: 1,
    responses: [],
    lastTarget: null,
  });
  put('grade_records', {
    studentId,
    subjectId,
    questionId: set.id,
    termId: paper.termId,
    type: 'EXAM',
    attempts: 1,
    percentage: Math.round((score / TOTAL_POINTS) * 10_000) / 100,
    totalPoints: TOTAL_POINTS,
    totalQuestions: answers.length,
    aiUsed: false,
    reviewStatus: 'APPROVED',
    modificationLock: 'OPEN',
    modificationRequestStatus: 'NONE',
    deletionStatus: 'NONE',
    submittedAnswers: answers,
    aiAnswers: [],
  });
}

/** Every JSS student sits each of the papers, on the examination's day. */
function sitPapers(put: Put, place: DemoResultsPlace, papers: readonly Paper[]) {
  for (const paper of papers) {
    const subjectId = place.subjectIdOf(paper.subject);
    place.studentsByLevel.forEach((students, level) => {
      const set = questionSet(put, paper, subjectId, level);
      students.forEach((studentId, i) => sitAndMark(put, paper, set, subjectId, studentId, level * 100 + i));
    });
  }
}

const examDay = (termEnd: string) =>
  new Date(Date.parse(`${termEnd}T00:00:00.000Z`) - 14 * DAY_MS).toISOString().slice(0, 10);

/** Seeds the results history; gives the ids of the entrance candidates it added. */
export function seedDemoResults(put: Put, place: DemoResultsPlace): string[] {
  place.pastTerms.forEach((term, step) => {
    const examId = newId();
    const typeIds = PAST_PAPERS.map((subject, p) =>
      put('exam_types', {
        examId,
        eventId: null,
        type: subject,
        isActive: false,
        timeAllowed: TIME_ALLOWED,
        questionIds: [],
        invigilatorIds: [p, p + 1].map((k) => place.teacherIds[k % place.teacherIds.length]),
        settings: null,
        studentOverrides: [],
      }),
    );
    put(
      'exams',
      {
        name: `${term.termName} Examination`,
        sessionId: term.sessionId,
        termId: term.termId,
        eventId: null,
        instructions: 'Answer every question in the time allowed.',
        acceptResponses: false,
        isFinalized: true,
        typeIds,
        settings: null,
        cassId: null,
        examCategory: 'INTERNAL',
        targetClass: null,
      },
      examId,
    );
    const day = examDay(term.termEnd);
    sitPapers(
      put,
      place,
      PAST_PAPERS.map((subject, i) => ({ examId, typeId: typeIds[i], subject, termId: term.termId, day, step })),
    );
  });

  const step = place.pastTerms.length;
  sitPapers(
    put,
    place,
    CURRENT_PAPERS.map((subject) => ({
      examId: place.currentExamId,
      typeId: place.currentPaperOf(subject),
      subject,
      termId: place.currentTerm.termId,
      day: examDay(place.currentTerm.termEnd),
      step,
    })),
  );

  // The entrance exam: the registered candidates and twenty-eight more sat its general paper.
  const added = EXTRA_CANDIDATES.map(([firstName, lastName, sex], i) =>
    put('students', {
      firstName,
      lastName,
      sex,
      studentId: `DMC/${place.year + 1}/C${String(i + 3).padStart(2, '0')}`,
      dob: `${place.year - 10}-0${1 + (i % 9)}-${String(10 + (i % 18)).padStart(2, '0')}`,
      status: 'ACTIVE',
      isActive: true,
      isExternalCandidate: true,
      externalExamType: place.entrancePaperId,
      house: DEMO_HOUSES[i % DEMO_HOUSES.length],
      yearAdmitted: place.year,
    }),
  );
  const paper: Paper = {
    examId: place.entranceExamId,
    typeId: place.entrancePaperId,
    subject: 'General paper',
    termId: place.currentTerm.termId,
    day: examDay(place.currentTerm.termEnd),
    step: 9,
  };
  const subjectId = place.subjectIdOf('English Language');
  const set = questionSet(put, paper, subjectId, 0);
  [...place.candidateIds, ...added].forEach((studentId, i) =>
    sitAndMark(put, paper, set, subjectId, studentId, 900 + i),
  );
  return added;
}
