import {
  computeCassTotal,
  gradeLetterFor,
  gradeLetters,
  gradeRemarkFor,
  trendOf,
  type CassScorePolicy,
} from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import {
  dataOf,
  liveOf,
  numberOf,
  ownRecord,
  refOf,
  reportOf,
  termComponents,
  textOf,
  type Data,
} from './reportRecords.js';

/** What one generation covers: a class section in a term, optionally a window of dates. */
export interface GenerationScope {
  schoolId: string;
  classSectionId: string;
  termId: string;
  /** Only grades and attendance from this day on / up to this day (ISO texts). */
  startDate?: string | null;
  endDate?: string | null;
}

/** The report fields the server works out, per student of the section. */
export interface GeneratedClass {
  reports: Map<string, Data>;
  /** Students of the section, in admission order. */
  studentIds: string[];
}

const round2 = (value: number) => Math.round(value * 100) / 100;
const mean = (values: number[]) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : null);

/** 1-based competition ranks: equal values share a rank and the next rank skips (1, 1, 3). */
export function ranks<K>(entries: ReadonlyArray<readonly [K, number]>): Map<K, number> {
  const sorted = [...entries].sort((a, b) => b[1] - a[1]);
  const out = new Map<K, number>();
  sorted.forEach(([key, value], i) => {
    const before = i > 0 ? sorted[i - 1] : null;
    out.set(key, before && before[1] === value ? out.get(before[0])! : i + 1);
  });
  return out;
}

const dayMs = (value: unknown): number | null => {
  const ms = typeof value === 'string' || typeof value === 'number' ? Date.parse(String(value)) : NaN;
  return Number.isNaN(ms) ? null : ms;
};

function inWindow(value: unknown, from: number | null, to: number | null): boolean {
  if (from === null && to === null) return true;
  const ms = dayMs(value);
  if (ms === null) return true;
  return (from === null || ms >= from) && (to === null || ms <= to + 86_399_999);
}

/** The school's terms in calendar order, the given one's predecessor first found. */
export function previousTermId(storage: Storage, schoolId: string, term: StoredRecord): string | null {
  const start = dayMs(term.data.start);
  if (start === null) return null;
  let best: { id: string; ms: number } | null = null;
  for (const other of liveOf(storage, 'terms', schoolId)) {
    const ms = dayMs(other.data.start);
    if (ms !== null && ms < start && (!best || ms > best.ms)) best = { id: other.id, ms };
  }
  return best?.id ?? null;
}

function attendanceOf(storage: Storage, schoolId: string, studentId: string, from: number | null, to: number | null) {
  let present = 0;
  let absent = 0;
  for (const mark of liveOf(storage, 'attendance', schoolId, 'student', studentId)) {
    if (!inWindow(mark.data.date, from, to)) continue;
    const status = textOf(mark.data.status).toUpperCase();
    if (status === 'PRESENT' || status === 'LATE') present += 1;
    else if (status === 'ABSENT') absent += 1;
  }
  const total = present + absent;
  if (total === 0) return null;
  return {
    attendance: Math.round((100 * present) / total),
    daysPresent: present,
    daysAbsent: absent,
    totalDays: total,
  };
}

/**
 * Works out the terminal report of every student of a class section for a term: each subject's
 * total from the term's CASS grades under the school's policy (the one shared total rule), its
 * letter and remark by the school's grade system, the class average, rank and class size per
 * subject, the change from the previous term's report, the overall average and the position it
 * gives, the class statistics and the attendance of the term. Writes nothing.
 */
export function generateClassReports(
  storage: Storage,
  scope: GenerationScope,
  policy: CassScorePolicy,
  gradeSystem: unknown,
): GeneratedClass {
  const { schoolId, classSectionId, termId } = scope;
  const section = ownRecord(storage, 'class_sections', schoolId, classSectionId);
  const term = ownRecord(storage, 'terms', schoolId, termId);
  if (!section || !term) return { reports: new Map(), studentIds: [] };
  const klass = ownRecord(storage, 'classes', schoolId, refOf(section.data, 'class'));
  const session = ownRecord(storage, 'sessions', schoolId, refOf(term.data, 'session'));
  const components = termComponents(storage, schoolId, term);
  const from = dayMs(scope.startDate ?? term.data.start);
  const to = dayMs(scope.endDate ?? term.data.end);
  const windowFrom = scope.startDate ? dayMs(scope.startDate) : null;
  const windowTo = scope.endDate ? dayMs(scope.endDate) : null;

  const students = liveOf(storage, 'students', schoolId, 'class', classSectionId);
  const studentIds = students.map((s) => s.id);
  const inClass = new Set(studentIds);
  const subjectNames = new Map(liveOf(storage, 'subjects', schoolId).map((s) => [s.id, textOf(s.data.name)]));

  // student → subject → grades, in the order they were given.
  const grades = new Map<string, Map<string, Data[]>>();
  for (const record of liveOf(storage, 'grade_records', schoolId, 'term', termId)) {
    const studentId = refOf(record.data, 'student');
    const subjectId = refOf(record.data, 'subject');
    if (!studentId || !subjectId || !inClass.has(studentId)) continue;
    if (!inWindow(record.data.createdAt, windowFrom, windowTo)) continue;
    const bySubject = grades.get(studentId) ?? new Map<string, Data[]>();
    grades.set(studentId, bySubject);
    bySubject.set(subjectId, [...(bySubject.get(subjectId) ?? []), dataOf(record)]);
  }

  // Each student's subject totals.
  const totals = new Map<string, Map<string, number>>();
  for (const studentId of studentIds) {
    const bySubject = new Map<string, number>();
    for (const [subjectId, list] of grades.get(studentId) ?? []) {
      const cassGrades = list.map((g) => ({ ...g, cass: refOf(g, 'cass') }));
      const { total } = computeCassTotal(cassGrades, components, policy, { roundEach: true });
      if (total !== undefined) bySubject.set(subjectId, total);
    }
    totals.set(studentId, bySubject);
  }

  // Per subject: the class average and each student's rank among those with a total.
  const subjectIds = [...new Set([...totals.values()].flatMap((m) => [...m.keys()]))];
  const classFigures = new Map<string, { average: number; size: number; rank: Map<string, number> }>();
  for (const subjectId of subjectIds) {
    const entries = studentIds.flatMap((id) => {
      const total = totals.get(id)!.get(subjectId);
      return total === undefined ? [] : [[id, total] as const];
    });
    classFigures.set(subjectId, {
      average: round2(mean(entries.map(([, t]) => t)) ?? 0),
      size: entries.length,
      rank: ranks(entries),
    });
  }

  const overall = new Map<string, number>();
  for (const id of studentIds) {
    const average = mean([...totals.get(id)!.values()]);
    if (average !== null) overall.set(id, round2(average));
  }
  const positions = ranks([...overall.entries()]);
  const letters = gradeLetters(gradeSystem);
  const failing = letters[letters.length - 1];
  const averages = [...overall.values()];
  const passers = averages.filter((a) => gradeLetterFor(a, gradeSystem) !== failing).length;
  const classAverage = averages.length ? round2(mean(averages)!) : null;

  const previousTerm = previousTermId(storage, schoolId, term);
  const reports = new Map<string, Data>();
  for (const student of students) {
    const mine = totals.get(student.id)!;
    const previous = previousTerm ? reportOf(storage, schoolId, student.id, previousTerm) : null;
    const previousProgress = Array.isArray(previous?.data.academicProgress)
      ? (previous.data.academicProgress as Data[])
      : [];
    const academicProgress = [...mine.entries()].map(([subjectId, total]) => {
      const figures = classFigures.get(subjectId)!;
      const before = previousProgress.find((p) => refId(p.subject) === subjectId || p.subjectId === subjectId);
      const previousAverage = numberOf(before?.cumulativeAverage);
      const difference = previousAverage === null ? null : round2(total - previousAverage);
      const firstComment = (grades.get(student.id)?.get(subjectId) ?? []).map((g) => textOf(g.comment)).find(Boolean);
      return {
        subject: { id: subjectId },
        subjectName: subjectNames.get(subjectId) ?? '',
        cumulativeAverage: total,
        grade: gradeLetterFor(total, gradeSystem),
        performance: gradeRemarkFor(total, gradeSystem),
        trend: trendOf(total, previousAverage),
        teacherComment: firstComment ?? '',
        classComparison: {
          classAverage: figures.average,
          rank: figures.rank.get(student.id) ?? null,
          classSize: figures.size,
        },
        comparedToPreviousTerm:
          difference === null
            ? { previousAverage: null, difference: null, direction: 'NO_PRIOR_DATA' }
            : { previousAverage, difference, direction: difference > 0 ? 'UP' : difference < 0 ? 'DOWN' : 'SAME' },
      };
    });
    academicProgress.sort((a, b) => a.subjectName.localeCompare(b.subjectName));
    const average = overall.get(student.id) ?? null;
    const above = academicProgress.filter((p) => p.cumulativeAverage > p.classComparison.classAverage).length;
    const below = academicProgress.filter((p) => p.cumulativeAverage < p.classComparison.classAverage).length;
    reports.set(student.id, {
      studentId: student.id,
      classId: section.id,
      classTeacherId: refOf(section.data, 'classTeacher'),
      sessionId: session?.id ?? refOf(term.data, 'session'),
      termId: term.id,
      classNo: numberOf(klass?.data.classNum),
      year: numberOf(session?.data.year),
      position: positions.get(student.id) ?? null,
      overallAverage: average,
      academicProgress,
      stats: {
        classAverage,
        highestScoreInClass: averages.length ? Math.max(...averages) : null,
        lowestScoreInClass: averages.length ? Math.min(...averages) : null,
        passRate: averages.length ? Math.round((100 * passers) / averages.length) : null,
        subjectsAboveClassAverage: above,
        subjectsBelowClassAverage: below,
        overallTrend:
          average === null ? 'INSUFFICIENT_DATA' : trendOf(average, numberOf(previous?.data.overallAverage)),
      },
      attendance: attendanceOf(storage, schoolId, student.id, from, to),
      gradeIds: [...(grades.get(student.id)?.values() ?? [])].flat().map((g) => g.id),
    });
  }
  return { reports, studentIds };
}
