/**
 * The demo school's study aids: key points and a summary made from weeks 1 to 3 of a teacher's
 * notes, and the self-quizzes ten students of one section took on weeks 1 and 2 (the first of them
 * scoring 7 of 9 on week 1).
 */
import { generateKeyPointCards, generateSummaryHtml } from '../features/teaching/lessonAidGeneration.js';
import { selfQuizAttempt } from '../features/teaching/selfQuizAttempts.js';
import type { Storage } from '../storage/db.js';

type Put = (data: Record<string, unknown>, collection: string) => void;

interface AidPlace {
  schoolId: string;
  teacherId: string;
  classSectionId: string;
  subjectId: string;
  termId: string;
  weekNumber: number;
}

export function seedDemoLessonAids(put: Put, place: AidPlace, noteContent: string): void {
  const keyPoints = generateKeyPointCards(noteContent).map((card, order) => ({ ...card, order }));
  put({ ...place, schemeOfWorkWeekId: null, keyPoints, source: 'AI' }, 'lesson_key_points');
  put(
    { ...place, schemeOfWorkWeekId: null, content: generateSummaryHtml(noteContent), source: 'MANUAL' },
    'lesson_summaries',
  );
}

const QUIZ_TAKERS = 10;
const QUESTIONS = 9;

export function seedDemoSelfQuizzes(
  storage: Storage,
  put: Put,
  place: { schoolId: string; subjectId: string; termId: string; sectionId: string; topics: Array<[string, string]> },
): void {
  const students = storage
    .listLive({ collection: 'students', schoolId: place.schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((s) => s.data.classId === place.sectionId)
    .slice(0, QUIZ_TAKERS);
  const day = 86_400_000;
  students.forEach((student, i) => {
    for (const week of [1, 2]) {
      // Deterministic scores: the first student gets 7 of 9 in week 1, the others spread from 4 to 9.
      const right = i === 0 && week === 1 ? 7 : 4 + ((i * 3 + week) % 6);
      const topic = place.topics[week - 1]?.[0] ?? `Week ${week}`;
      const questions = Array.from({ length: QUESTIONS }, (_, q) => ({
        question: `${topic}: question ${q + 1}`,
        questionType: 'MCQ',
        options: ['A', 'B', 'C', 'D'],
        correctAnswer: 'B',
        studentAnswer: q < right ? 'B' : 'C',
        isCorrect: q < right,
      }));
      const completedAt = new Date(Date.now() - ((14 - week * 5 + i) * day) / 4).toISOString();
      put(
        selfQuizAttempt(
          { sectionId: place.sectionId, subjectId: place.subjectId, termId: place.termId, studentId: student.id },
          { weekNumber: week, source: week === 1 ? 'KEY_POINTS' : 'LESSON_NOTE', questions, completedAt },
        ),
        'self_quiz_attempts',
      );
    }
  });
}
