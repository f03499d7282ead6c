import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { liveOf, numberOf, refOf, textOf, type Data } from './reportRecords.js';

/** The Monday and Friday, as date texts, of the school week holding `day` (a valid YYYY-MM-DD). */
export function weekOf(day: string): { weekStart: string; weekEnd: string } {
  const date = new Date(`${day}T00:00:00.000Z`);
  const monday = new Date(date.getTime() - ((date.getUTCDay() + 6) % 7) * 86_400_000);
  const friday = new Date(monday.getTime() + 4 * 86_400_000);
  return { weekStart: monday.toISOString().slice(0, 10), weekEnd: friday.toISOString().slice(0, 10) };
}

/** A calendar date text, YYYY-MM-DD, naming a day the calendar has ("2024-02-30" is not one). */
export function isDateText(value: unknown): value is string {
  if (typeof value !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  const date = new Date(`${value}T00:00:00.000Z`);
  return !Number.isNaN(date.getTime()) && date.toISOString().slice(0, 10) === value;
}

const LEVELS: Array<[number, string]> = [
  [75, 'EXCELLENT'],
  [65, 'GOOD'],
  [50, 'SATISFACTORY'],
  [40, 'NEEDS_IMPROVEMENT'],
  [0, 'UNSATISFACTORY'],
];

/** The performance level of a percentage. */
export const levelOf = (percent: number): string => LEVELS.find(([floor]) => percent >= floor)![1];

const COMMENTS: Record<string, string> = {
  EXCELLENT: 'Excellent work this week.',
  GOOD: 'Good, steady work this week.',
  SATISFACTORY: 'Satisfactory; more practice will help.',
  NEEDS_IMPROVEMENT: 'Needs more practice and revision.',
  UNSATISFACTORY: 'Struggled this week; extra support is advised.',
};

function homeworkQuality(average: number | null, assigned: number, submitted: number): string {
  if (assigned === 0) return 'NO_HOMEWORK';
  if (submitted === 0) return 'NOT_SUBMITTED';
  if (average === null) return 'FAIR';
  if (average >= 75) return 'EXCELLENT';
  if (average >= 65) return 'GOOD';
  if (average >= 50) return 'SATISFACTORY';
  return average >= 40 ? 'NEEDS_IMPROVEMENT' : 'POOR';
}

export const within = (value: unknown, from: string, to: string) => {
  const day = typeof value === 'string' ? value.slice(0, 10) : '';
  return day >= from && day <= to;
};

export const mean = (values: number[]) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : null);
export const round1 = (n: number) => Math.round(n * 10) / 10;

/** One subject's homework for a student: how many were set, how many handed in, their scores in percent. */
export interface HomeworkTally {
  assigned: number;
  submitted: number;
  scores: number[];
}

/**
 * Per subject, the homework set for the class with a due date from `from` to `to` (date texts, both
 * days included) and what the student handed in of it.
 */
export function homeworkBySubject(
  storage: Storage,
  scope: { schoolId: string; studentId: string; classSectionId: string; from: string; to: string },
): Map<string, HomeworkTally> {
  const homework = new Map<string, HomeworkTally>();
  for (const assignment of liveOf(storage, 'assignments', scope.schoolId, 'class', scope.classSectionId)) {
    const subjectId = refOf(assignment.data, 'subject');
    if (!subjectId || !within(assignment.data.dueDate, scope.from, scope.to)) continue;
    const entry = homework.get(subjectId) ?? { assigned: 0, submitted: 0, scores: [] };
    entry.assigned += 1;
    const submissions = Array.isArray(assignment.data.submissions) ? (assignment.data.submissions as Data[]) : [];
    const mine = submissions.find((s) => (refId(s.student) ?? refId(s.studentId)) === scope.studentId);
    if (mine) {
      entry.submitted += 1;
      const total = numberOf(assignment.data.totalPoints);
      const score = numberOf(mine.score);
      if (score !== null) entry.scores.push(total ? (100 * score) / total : score);
    }
    homework.set(subjectId, entry);
  }
  return homework;
}

/** What a report holds that the generator works out for one student and week. */
export interface GeneratedWeek {
  academicProgress: Data[];
  attendance: Data;
  attendancePercentage: number;
  overallPerformance: string | null;
  strengths: string[];
  areasForImprovement: string[];
}

/**
 * One student's week from the school's records: per subject the average of the week's graded work
 * in the term, its level and a comment, and the homework set for the class that week; the days
 * present, absent and excused and the late arrivals from the register, out of five school days.
 */
export function generateWeek(
  storage: Storage,
  scope: {
    schoolId: string;
    studentId: string;
    classSectionId: string;
    termId: string;
    weekStart: string;
    weekEnd: string;
  },
): GeneratedWeek {
  const { schoolId, studentId, classSectionId, termId, weekStart, weekEnd } = scope;
  const subjectNames = new Map(liveOf(storage, 'subjects', schoolId).map((s) => [s.id, textOf(s.data.name)]));

  const grades = new Map<string, Data[]>();
  for (const record of liveOf(storage, 'grade_records', schoolId, 'student', studentId)) {
    const subjectId = refOf(record.data, 'subject');
    if (!subjectId || refOf(record.data, 'term') !== termId) continue;
    if (!within(record.data.createdAt, weekStart, weekEnd)) continue;
    grades.set(subjectId, [...(grades.get(subjectId) ?? []), record.data]);
  }

  const homework = homeworkBySubject(storage, { schoolId, studentId, classSectionId, from: weekStart, to: weekEnd });

  const subjectIds = [...new Set([...grades.keys(), ...homework.keys()])];
  const academicProgress = subjectIds.map((subjectId) => {
    const list = grades.get(subjectId) ?? [];
    const percents = list.map((g) => numberOf(g.percentage)).filter((p): p is number => p !== null);
    const average = mean(percents);
    const level = average === null ? '' : levelOf(average);
    const hw = homework.get(subjectId);
    const hwAverage = hw ? mean(hw.scores) : null;
    return {
      id: newId(),
      subject: subjectId,
      subjectName: subjectNames.get(subjectId) ?? '',
      averageGrade: average === null ? null : round1(average),
      performance: level,
      autoGeneratedComment: level ? COMMENTS[level] : '',
      manualComment: '',
      homework: hw
        ? {
            totalAssigned: hw.assigned,
            totalSubmitted: hw.submitted,
            averageScore: hwAverage === null ? 0 : round1(hwAverage),
            completionRate: Math.round((100 * hw.submitted) / hw.assigned),
            quality: homeworkQuality(hwAverage, hw.assigned, hw.submitted),
          }
        : null,
      assessments: list.map((g) => ({
        type: textOf(g.type) || 'CASS',
        score: numberOf(g.percentage) ?? 0,
        percentage: numberOf(g.percentage) ?? 0,
        date: textOf(g.createdAt).slice(0, 10),
      })),
    };
  });
  academicProgress.sort((a, b) => a.subjectName.localeCompare(b.subjectName));

  let daysPresent = 0;
  let daysAbsent = 0;
  let daysExcused = 0;
  let tardiness = 0;
  const days = new Set<string>();
  for (const mark of liveOf(storage, 'attendance', schoolId, 'student', studentId)) {
    const day = textOf(mark.data.date).slice(0, 10);
    if (!within(day, weekStart, weekEnd) || days.has(day)) continue;
    days.add(day);
    const status = textOf(mark.data.status).toUpperCase();
    if (status === 'PRESENT' || status === 'LATE') daysPresent += 1;
    else if (status === 'ABSENT') daysAbsent += 1;
    else if (status === 'EXCUSED') daysExcused += 1;
    if (status === 'LATE' || mark.data.late === true) tardiness += 1;
  }
  const totalSchoolDays = 5;
  const averages = academicProgress.flatMap((p) => (p.averageGrade === null ? [] : [p.averageGrade]));
  const overall = mean(averages);
  return {
    academicProgress,
    attendance: { daysPresent, daysAbsent, daysExcused, tardiness, totalSchoolDays },
    attendancePercentage: Math.round((100 * daysPresent) / totalSchoolDays),
    overallPerformance: overall === null ? null : levelOf(overall),
    strengths: academicProgress
      .filter((p) => p.performance === 'EXCELLENT')
      .map((p) => `Strong work in ${p.subjectName}`),
    areasForImprovement: academicProgress
      .filter((p) => p.performance === 'NEEDS_IMPROVEMENT' || p.performance === 'UNSATISFACTORY')
      .map((p) => `More practice in ${p.subjectName}`),
  };
}
