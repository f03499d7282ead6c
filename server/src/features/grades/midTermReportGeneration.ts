import { DAY_MS, trendOf } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { previousTermId, ranks } from './reportGeneration.js';
import { liveOf, numberOf, ownRecord, refOf, textOf, type Data } from './reportRecords.js';
import { homeworkBySubject, levelOf, mean, round1, within } from './weeklyReportGeneration.js';
import { MID_TERM_REPORTS } from './midTermReportRules.js';

/** What one mid-term generation covers: a class section in a term, over a window of days. */
export interface MidTermScope {
  schoolId: string;
  classSectionId: string;
  termId: string;
  /** The window as date texts; the first half of the term when either is missing. */
  startDate?: string | null;
  endDate?: string | null;
}

const dayText = (value: unknown) => (typeof value === 'string' ? value.slice(0, 10) : '');

/** The window a report covers: the one given when both ends are, else the term's first half. */
export function midTermWindow(term: StoredRecord, startDate?: string | null, endDate?: string | null) {
  if (startDate && endDate) return { startDate: dayText(startDate), endDate: dayText(endDate) };
  const start = dayText(term.data.start);
  const end = dayText(term.data.end);
  const from = Date.parse(`${start}T00:00:00.000Z`);
  const to = Date.parse(`${end}T00:00:00.000Z`);
  if (Number.isNaN(from) || Number.isNaN(to) || to < from) return { startDate: start || null, endDate: end || null };
  const half = new Date(from + Math.floor((to - from) / DAY_MS / 2) * DAY_MS).toISOString().slice(0, 10);
  return { startDate: start, endDate: half };
}

const COMMENTS: Record<string, string> = {
  EXCELLENT: 'Excellent work in the first half of term.',
  GOOD: 'Good, steady progress this half term.',
  SATISFACTORY: 'Satisfactory progress; more practice will help.',
  NEEDS_IMPROVEMENT: 'Needs more practice and revision before the exams.',
  UNSATISFACTORY: 'Struggling so far; extra support is advised.',
};

function homeworkQuality(average: number | null): string {
  if (average === null) return 'FAIR';
  if (average >= 75) return 'EXCELLENT';
  if (average >= 60) return 'GOOD';
  return average >= 45 ? 'FAIR' : 'POOR';
}

/** Counts and average scores of the graded work by kind: assignments, quizzes, and tests (everything else). */
function assessmentsOf(grades: Data[]) {
  const kinds = { Assignment: [] as number[], Quiz: [] as number[], Test: [] as number[] };
  for (const grade of grades) {
    const type = textOf(grade.type).toUpperCase();
    const kind = type === 'ASSIGNMENT' ? 'Assignment' : type === 'QUIZ' ? 'Quiz' : 'Test';
    const percent = numberOf(grade.percentage);
    if (percent !== null) kinds[kind].push(percent);
  }
  const avg = (values: number[]) => round1(mean(values) ?? 0);
  return {
    totalAssignments: kinds.Assignment.length,
    totalQuizzes: kinds.Quiz.length,
    totalTests: kinds.Test.length,
    averageAssignmentScore: avg(kinds.Assignment),
    averageQuizScore: avg(kinds.Quiz),
    averageTestScore: avg(kinds.Test),
  };
}

/** Per CASS component, the student's average, its weight and how many grades it rests on. */
function cassOf(storage: Storage, schoolId: string, grades: Data[]) {
  const byCass = new Map<string, Data[]>();
  for (const grade of grades) {
    const cassId = refOf(grade, 'cass');
    if (cassId) byCass.set(cassId, [...(byCass.get(cassId) ?? []), grade]);
  }
  return [...byCass].map(([cassId, list]) => {
    const component = ownRecord(storage, 'cass', schoolId, cassId);
    const percents = list.map((g) => numberOf(g.percentage)).filter((p): p is number => p !== null);
    return {
      cass: cassId,
      name: textOf(component?.data.name),
      weight: numberOf(component?.data.percentage) ?? 0,
      score: round1(mean(percents) ?? 0),
      recordCount: list.length,
      date:
        list
          .map((g) => dayText(g.createdAt))
          .sort()
          .pop() ?? null,
    };
  });
}

/** The subject's weekly averages in the window, oldest week first. */
function weeklyAverages(weekly: Data[], subjectId: string): number[] {
  return weekly.flatMap((report) => {
    const entry = (Array.isArray(report.academicProgress) ? (report.academicProgress as Data[]) : []).find(
      (e) => refOf(e, 'subject') === subjectId,
    );
    const value = numberOf(entry?.averageGrade);
    return value === null ? [] : [value];
  });
}

function previousAverages(storage: Storage, schoolId: string, termId: string | null, studentId: string) {
  const out = new Map<string, number>();
  if (!termId) return out;
  const report = liveOf(storage, MID_TERM_REPORTS, schoolId, 'student', studentId).find(
    (r) => refOf(r.data, 'term') === termId,
  );
  for (const entry of Array.isArray(report?.data.academicProgress) ? (report.data.academicProgress as Data[]) : []) {
    const subjectId = refOf(entry, 'subject');
    const value = numberOf(entry.cumulativeAverage);
    if (subjectId && value !== null) out.set(subjectId, value);
  }
  return out;
}

function attendanceOf(storage: Storage, schoolId: string, studentId: string, from: string, to: string) {
  const counts = { totalDaysPresent: 0, totalDaysAbsent: 0, totalDaysExcused: 0, totalTardiness: 0 };
  const days = new Set<string>();
  for (const mark of liveOf(storage, 'attendance', schoolId, 'student', studentId)) {
    const day = dayText(mark.data.date);
    if (!within(day, from, to) || days.has(day)) continue;
    days.add(day);
    const status = textOf(mark.data.status).toUpperCase();
    if (status === 'PRESENT' || status === 'LATE') counts.totalDaysPresent += 1;
    else if (status === 'ABSENT') counts.totalDaysAbsent += 1;
    else if (status === 'EXCUSED') counts.totalDaysExcused += 1;
    if (status === 'LATE' || mark.data.late === true) counts.totalTardiness += 1;
  }
  const totalSchoolDays = days.size;
  const attendanceRate = totalSchoolDays ? Math.round((100 * counts.totalDaysPresent) / totalSchoolDays) : 0;
  return { ...counts, totalSchoolDays, attendanceRate };
}

/**
 * Works out the mid-term report of every student of a class section for a term over its window:
 * per subject the average of the window's grades, its band and comment, the work by kind, the CASS
 * components, the homework, a trend from the weekly reports (INSUFFICIENT_DATA with fewer than two
 * weeks), the class's average with the student's rank, and the change from the previous term's
 * mid-term report; the attendance counts and rate; the overall GPA and band. Writes nothing.
 */
export function generateMidTermReports(storage: Storage, scope: MidTermScope): Map<string, Data> {
  const { schoolId, classSectionId, termId } = scope;
  const term = ownRecord(storage, 'terms', schoolId, termId);
  if (!term) return new Map();
  const window = midTermWindow(term, scope.startDate, scope.endDate);
  const from = window.startDate ?? '';
  const to = window.endDate ?? '9999-12-31';
  const previousTerm = previousTermId(storage, schoolId, term);
  const subjectNames = new Map(liveOf(storage, 'subjects', schoolId).map((s) => [s.id, textOf(s.data.name)]));
  const students = liveOf(storage, 'students', schoolId, 'class', classSectionId).map((s) => s.id);

  const gradesOf = new Map<string, Map<string, Data[]>>(students.map((id) => [id, new Map()]));
  for (const record of liveOf(storage, 'grade_records', schoolId, 'term', termId)) {
    const bySubject = gradesOf.get(refOf(record.data, 'student') ?? '');
    const subjectId = refOf(record.data, 'subject');
    if (!bySubject || !subjectId) continue;
    if (record.data.createdAt && !within(record.data.createdAt, from, to)) continue;
    bySubject.set(subjectId, [...(bySubject.get(subjectId) ?? []), record.data]);
  }
  // subject → student → average, for the class comparison.
  const averages = new Map<string, Map<string, number>>();
  for (const [studentId, bySubject] of gradesOf) {
    for (const [subjectId, list] of bySubject) {
      const value = mean(list.map((g) => numberOf(g.percentage)).filter((p): p is number => p !== null));
      if (value === null) continue;
      averages.set(subjectId, (averages.get(subjectId) ?? new Map()).set(studentId, round1(value)));
    }
  }
  const rankOf = new Map([...averages].map(([subjectId, byStudent]) => [subjectId, ranks([...byStudent])]));

  const reports = new Map<string, Data>();
  for (const studentId of students) {
    const weekly = liveOf(storage, 'weekly_reports', schoolId, 'student', studentId)
      .filter((r) => refOf(r.data, 'term') === termId && within(r.data.weekStart, from, to))
      .map((r) => r.data)
      .sort((a, b) => textOf(a.weekStart).localeCompare(textOf(b.weekStart)));
    const previous = previousAverages(storage, schoolId, previousTerm, studentId);
    const homework = homeworkBySubject(storage, { schoolId, studentId, classSectionId, from, to });
    const grades = gradesOf.get(studentId)!;
    const subjects = [...new Set([...grades.keys(), ...homework.keys()])];
    const academicProgress = subjects.map((subjectId) => {
      const list = grades.get(subjectId) ?? [];
      const average = averages.get(subjectId)?.get(studentId) ?? null;
      const band = average === null ? null : levelOf(average);
      const classAverages = [...(averages.get(subjectId)?.values() ?? [])];
      const weeks = weeklyAverages(weekly, subjectId);
      const before = previous.get(subjectId) ?? null;
      const hw = homework.get(subjectId);
      const hwAverage = hw ? mean(hw.scores) : null;
      const difference = average !== null && before !== null ? round1(average - before) : null;
      return {
        id: newId(),
        subject: subjectId,
        subjectName: subjectNames.get(subjectId) ?? '',
        cumulativeAverage: average,
        performance: band,
        trend: weeks.length >= 2 ? trendOf(weeks[weeks.length - 1], weeks[0]) : 'INSUFFICIENT_DATA',
        autoGeneratedComment: band ? COMMENTS[band] : '',
        manualComment: '',
        assessments: assessmentsOf(list),
        homework: hw
          ? {
              totalAssigned: hw.assigned,
              totalSubmitted: hw.submitted,
              averageScore: hwAverage === null ? 0 : round1(hwAverage),
              completionRate: Math.round((100 * hw.submitted) / hw.assigned),
              quality: homeworkQuality(hwAverage),
            }
          : null,
        cass: cassOf(storage, schoolId, list),
        classComparison: {
          classAverage: classAverages.length ? round1(mean(classAverages)!) : null,
          rank: average === null ? null : (rankOf.get(subjectId)?.get(studentId) ?? null),
          classSize: classAverages.length,
        },
        comparedToPreviousTerm: {
          previousAverage: before,
          difference,
          direction:
            difference === null ? 'NO_PRIOR_DATA' : difference > 0 ? 'IMPROVED' : difference < 0 ? 'DECLINED' : 'SAME',
        },
      };
    });
    academicProgress.sort((a, b) => a.subjectName.localeCompare(b.subjectName));
    const overall = mean(academicProgress.flatMap((p) => (p.cumulativeAverage === null ? [] : [p.cumulativeAverage])));
    const attendance = attendanceOf(storage, schoolId, studentId, from, to);
    const named = (bands: string[], text: string) =>
      academicProgress.filter((p) => bands.includes(String(p.performance))).map((p) => `${text} ${p.subjectName}`);
    const weak = named(['NEEDS_IMPROVEMENT', 'UNSATISFACTORY'], 'More practice in');
    reports.set(studentId, {
      midTermPeriod: window,
      academicProgress,
      attendancePercentage: attendance.attendanceRate,
      overallGPA: overall === null ? null : Math.round((overall / 25) * 100) / 100,
      overallPerformance: overall === null ? null : levelOf(overall),
      attendance,
      strengths: named(['EXCELLENT'], 'Strong work in'),
      areasForImprovement: weak,
      recommendations: weak.length ? ['Regular revision at home with a weekly timetable'] : [],
    });
  }
  return reports;
}
