/**
 * The Analytics page's learning section: lessons students opened and quizzes they took on their
 * own in the student app, week by week and per student, and the content published in the period.
 */
import { LEARNING_CONTENT } from '../teaching/index.js';
import { live } from '../../shared/schoolDay.js';
import {
  count,
  dayOf,
  inRange,
  percent,
  percentOf,
  studentDirectory,
  text,
  first,
  num,
  within,
  type Section,
  type Place,
} from './sectionParts.js';

/** Students' lessons opened and quizzes taken in the student app, kept on the server only. */
export const LEARNING_ACTIVITY = 'learning_activity';

/** Monday of a day's week, as year-month-day. */
function weekOf(day: string): string {
  const ms = Date.parse(`${day}T00:00:00Z`);
  if (!Number.isFinite(ms)) return day;
  const monday = ms - ((new Date(ms).getUTCDay() + 6) % 7) * 86_400_000;
  return new Date(monday).toISOString().slice(0, 10);
}

export function learningSection(place: Place): Section {
  const { byId, onRoll } = studentDirectory(place.storage, place.schoolId);
  const activity = within(place, LEARNING_ACTIVITY, 'at');
  const lessons = activity.filter((a) => a.data.kind === 'LESSON');
  const quizzes = activity.filter((a) => a.data.kind === 'QUIZ');
  const average = (rows: typeof quizzes) =>
    rows.length ? rows.reduce((sum, q) => sum + num(q.data.score), 0) / rows.length : null;
  const learners = new Map<string, { lessons: number; quizzes: typeof quizzes }>();
  for (const a of activity) {
    const id = text(a.data.studentId);
    const entry = learners.get(id) ?? { lessons: 0, quizzes: [] };
    if (a.data.kind === 'QUIZ') entry.quizzes.push(a);
    else entry.lessons += 1;
    learners.set(id, entry);
  }
  const rows = [...learners]
    .map(([id, l]) => ({
      student: byId.get(id)?.name ?? 'Unknown',
      class: byId.get(id)?.classLabel ?? '—',
      lessons: l.lessons,
      quizzes: l.quizzes.length,
      average: percent(average(l.quizzes)),
      studentId: id,
      activity: l.lessons + l.quizzes.length,
    }))
    .sort((a, b) => b.activity - a.activity);
  const weeks = [...new Set(activity.map((a) => weekOf(dayOf(a.data.at))))].sort();
  const perWeek = (rowsOf: typeof activity) =>
    weeks.map((w) => rowsOf.filter((a) => weekOf(dayOf(a.data.at)) === w).length);
  const subjects = [...new Set(quizzes.map((q) => text(q.data.subject) || 'Other'))].sort();
  const published = live(place.storage, LEARNING_CONTENT, place.schoolId).filter(
    (c) => c.data.isPublished === true && inRange(c.data.createdAt, place.range),
  );
  return {
    key: 'learning',
    title: 'Learning Centre and self-quizzes',
    note: 'What students open and try on their own in the student app.',
    tiles: [
      { label: 'Lessons opened', value: count(lessons.length) },
      { label: 'Quizzes taken', value: count(quizzes.length) },
      { label: 'Average quiz score', value: percent(average(quizzes)) },
      {
        label: 'Students learning',
        value: count(learners.size),
        hint: `${percent(percentOf(learners.size, onRoll.length))} of students`,
        detail: 'learners',
      },
      { label: 'Content published', value: count(published.length), hint: 'Added in this period' },
    ],
    bests: first(rows, (r) => ({
      label: 'Most active learner',
      name: r.student,
      value: `${count(r.activity)} activities`,
      tone: 'best',
      studentId: r.studentId,
    })),
    charts: [
      {
        type: 'line',
        title: 'Learning by week',
        labels: weeks,
        series: [
          { label: 'Lessons opened', data: perWeek(lessons) },
          { label: 'Quizzes taken', data: perWeek(quizzes) },
        ],
      },
      {
        type: 'bar',
        title: 'Quiz average by subject',
        labels: subjects,
        series: [
          {
            label: 'Average %',
            data: subjects.map((s) => average(quizzes.filter((q) => (text(q.data.subject) || 'Other') === s)) ?? 0),
          },
        ],
      },
    ],
    details: [
      {
        key: 'learners',
        title: 'Students learning',
        columns: [
          { key: 'student', label: 'Student' },
          { key: 'class', label: 'Class' },
          { key: 'lessons', label: 'Lessons', align: 'right' },
          { key: 'quizzes', label: 'Quizzes', align: 'right' },
          { key: 'average', label: 'Quiz average', align: 'right' },
        ],
        rows: rows.map(({ activity: _, ...row }) => row),
      },
    ],
  };
}
