/**
 * A term of the student app's learning activity: about half the demo students open lessons and take
 * self-quizzes from the start of the term to today, so the Analytics page's Learning Centre section
 * has something to count. Other areas keep no such record; it lives on the server only.
 */
import { DAY_MS } from '@qen/contract';
import { LEARNING_ACTIVITY } from '../features/analytics/learningSection.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

const QUIZ_SUBJECTS = ['Mathematics', 'English Language', 'Basic Science', 'Social Studies'];
const LESSONS = ['Fractions', 'Parts of speech', 'Living things', 'Our community', 'Simple equations', 'Comprehension'];

export interface DemoLearningActivityInput {
  studentIds: readonly string[];
  /** The current term's first day, year-month-day. */
  termStart: string;
  today: Date;
  random: () => number;
}

export function seedDemoLearningActivity(put: Put, input: DemoLearningActivityInput): number {
  const { random } = input;
  const end = Date.UTC(input.today.getUTCFullYear(), input.today.getUTCMonth(), input.today.getUTCDate());
  const start = Math.min(Date.parse(`${input.termStart}T00:00:00Z`) || end, end);
  const days = Math.max(1, Math.floor((end - start) / DAY_MS) + 1);
  // Afternoons in Lagos, so a record never falls on the day after in the school's clock.
  const when = () =>
    new Date(start + Math.floor(random() * days) * DAY_MS + (13 + Math.floor(random() * 6)) * 3_600_000);
  let made = 0;
  input.studentIds.forEach((studentId, i) => {
    if (i % 2 === 1) return;
    const lessons = 2 + Math.floor(random() * 8);
    for (let n = 0; n < lessons; n += 1) {
      const subject = QUIZ_SUBJECTS[Math.floor(random() * QUIZ_SUBJECTS.length)];
      put(LEARNING_ACTIVITY, {
        studentId,
        kind: 'LESSON',
        subject,
        title: LESSONS[Math.floor(random() * LESSONS.length)],
        score: null,
        at: when().toISOString(),
      });
      made += 1;
    }
    const quizzes = 1 + Math.floor(random() * 5);
    for (let n = 0; n < quizzes; n += 1) {
      const subject = QUIZ_SUBJECTS[Math.floor(random() * QUIZ_SUBJECTS.length)];
      put(LEARNING_ACTIVITY, {
        studentId,
        kind: 'QUIZ',
        subject,
        title: `${subject} self-quiz`,
        score: 40 + Math.floor(random() * 61),
        at: when().toISOString(),
      });
      made += 1;
    }
  });
  return made;
}
