import { beforeAll, describe, expect, it, vi } from 'vitest';
import type { LocalDatabase } from '@/core/data/DB';
import type { SqlValue } from '@/core/data/sqlBridge';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { rawConnection } from '@/core/data/testing/rawConnection';
import { useUnlockedDatabase } from '@/core/data/testing/unlockedDatabase';
import { createExamAnalytics, type ExamAnalyticsApi } from './examAnalytics';

// One administrator's database (grade records sealed, their answers blank in the rows) holding a
// small school: three sessions whose term averages rise, hold and stop after two terms, and one
// exam with two papers that carries the edge cases.
let db: LocalDatabase;
let analytics: ExamAnalyticsApi;
useUnlockedDatabase((opened) => ({ db } = opened));

const SCHOOL = randomServerId();
const id = () => randomServerId();
const ids = {
  sessions: { A: id(), B: id(), C: id() },
  students: { X: id(), Y: id(), Z: id(), W: id() },
  subjects: { maths: id(), english: id() },
};
const live = { main: id(), final: id(), noTypes: id(), paper1: id(), paper2: id(), set1: id(), set2: id() };

const rows: Record<string, Array<Record<string, unknown>>> = {};
/** Rows marked deleted once written, as a pulled deletion leaves them. */
const deleted: Array<[string, string]> = [];
const add = (store: string, { _deleted, ...record }: Record<string, unknown>) => {
  const withId = { id: id(), schoolId: SCHOOL, ...record };
  (rows[store] ??= []).push(withId);
  if (_deleted) deleted.push([store, String(withId.id)]);
  return String(withId.id);
};

/** A term with one exam of one paper per subject, and a grade per entry of `grades`. */
function termExam(
  session: string,
  start: string,
  grades: Record<string, Array<[string, number]>>,
  settings: unknown = null,
) {
  const termId = add('terms', { sessionId: session, name: `Term of ${start}`, start });
  const examId = add('exams', { sessionId: session, termId, name: `Exam ${start}`, settings, isFinalized: true });
  for (const [subject, list] of Object.entries(grades)) {
    const typeId = add('exam_types', { examId, type: subject });
    const setId = add('questions', { examId, examTypeId: typeId, subjectId: subject, sections: [] });
    for (const [student, percentage] of list) {
      add('grade_records', { studentId: student, subjectId: subject, questionId: setId, percentage, type: 'EXAM' });
    }
  }
  return { termId, examId };
}

const { X, Y, Z, W } = ids.students;
const { maths, english } = ids.subjects;

beforeAll(async () => {
  analytics = createExamAnalytics(db);
  add('subjects', { id: maths, name: 'mathematics' });
  add('subjects', { id: english, name: 'english language' });
  add('students', { id: X, studentId: 'N-1', firstName: 'ada', lastName: 'obi' });
  add('students', { id: Y, studentId: 'N-2', firstName: 'bola', lastName: 'ade' });
  add('students', { id: Z, studentId: 'N-3', firstName: 'chidi', lastName: 'eze' });
  add('students', { id: W, studentId: 'N-4', firstName: 'dayo', lastName: 'ola', isExternalCandidate: true });
  for (const [key, year] of [
    ['A', 2022],
    ['B', 2023],
    ['C', 2024],
  ] as const) {
    add('sessions', { id: ids.sessions[key], year });
  }

  // Session A: term averages 40, 45, 60 (mathematics 30, 40, 70; English 60, 55, 40).
  termExam(ids.sessions.A, '2022-09-05', {
    [maths]: [
      [X, 10],
      [Y, 50],
    ],
    [english]: [[X, 60]],
  });
  termExam(ids.sessions.A, '2023-01-09', {
    [maths]: [
      [X, 40],
      [Y, 40],
    ],
    [english]: [[X, 55]],
  });
  termExam(ids.sessions.A, '2023-04-24', {
    [maths]: [
      [X, 70],
      [Y, 70],
    ],
    [english]: [[X, 40]],
  });
  // Session B: 60, 59, 60; the pass marks are broken text and a number written as text.
  const broken = termExam(ids.sessions.B, '2023-09-04', { [maths]: [[X, 60]] });
  termExam(ids.sessions.B, '2024-01-08', { [maths]: [[X, 59]] }, { grading: { passMark: '70' } });
  termExam(ids.sessions.B, '2024-04-22', { [maths]: [[X, 60]] });

  // Session C: two terms only. Its main exam passes at 60 and holds the edge cases.
  const c1 = add('terms', { sessionId: ids.sessions.C, name: 'First Term', start: '2024-09-02' });
  const c2 = add('terms', { sessionId: ids.sessions.C, name: 'Second Term', start: '2025-01-06' });
  const exam = (examId: string, termId: string, name: string, extra: Record<string, unknown> = {}) =>
    add('exams', { id: examId, sessionId: ids.sessions.C, termId, name, acceptResponses: true, ...extra });
  exam(live.main, c1, 'Main Exam', { settings: { grading: { passMark: 60 } } });
  exam(live.noTypes, c1, 'Quiz without papers', { acceptResponses: false });
  exam(live.final, c2, 'Final Exam', { isFinalized: true });
  const gone = exam(id(), c1, 'Deleted Exam', { _deleted: 1 });

  add('exam_types', { id: live.paper1, examId: live.main, type: 'Paper 1', isActive: true, timeAllowed: 60 });
  add('exam_types', { id: live.paper2, examId: live.main, type: 'Paper 2' });
  add('exam_types', { examId: live.main, type: 'Paper 0', _deleted: 1 });
  const finalType = add('exam_types', { examId: live.final, type: 'Only paper' });
  const goneExamType = add('exam_types', { examId: gone, type: 'Paper 1' });

  const question = (qid: string, difficulty: string | null, points: unknown) => ({ id: qid, difficulty, points });
  add('questions', {
    id: live.set1,
    examId: live.main,
    examTypeId: live.paper1,
    subjectId: maths,
    // The third question's points were written as text.
    sections: [
      { id: 's1', questions: [question('q1', 'EASY', 2), question('q2', 'MEDIUM', 0)] },
      { id: 's2', questions: [question('q3', 'HARD', '4')] },
    ],
  });
  // Sections that are not a list hold no questions.
  add('questions', { id: live.set2, examId: live.main, examTypeId: live.paper2, subjectId: english, sections: 'oops' });
  const goneSet = add('questions', {
    examId: live.main,
    examTypeId: live.paper1,
    subjectId: maths,
    sections: [{ id: 's1', questions: [question('q1', 'EASY', 2)] }],
    _deleted: 1,
  });
  const finalSet = add('questions', { examId: live.final, examTypeId: finalType, subjectId: maths, sections: [] });
  const goneExamSet = add('questions', { examId: gone, examTypeId: goneExamType, subjectId: maths, sections: [] });

  const grade = (student: string, subject: string, setId: string, percentage: number | null, extra = {}) =>
    add('grade_records', { studentId: student, subjectId: subject, questionId: setId, percentage, ...extra });
  const answer = (qid: string, score: unknown) => ({ id: qid, score });
  grade(X, maths, live.set1, 60, {
    aiUsed: true,
    submittedAnswers: [answer('q1', 2), answer('q2', 0), answer('q3', '2'), answer('unknown', 5)],
  });
  grade(Y, maths, live.set1, 59.9, { reviewStatus: 'PENDING', submittedAnswers: [answer('q1', 1), answer('q2', 1)] });
  grade(Z, maths, live.set1, 89.99);
  grade(W, maths, live.set1, 95);
  grade(X, english, live.set2, 9.5, { submittedAnswers: [answer('q1', 2)] });
  grade(Y, english, live.set2, 150);
  grade(Z, english, live.set2, -5);
  grade(W, english, live.set2, 90);
  grade(X, english, live.set1, null);
  // None of these count: a deleted grade, grades of a deleted set, of a deleted exam.
  grade(W, english, live.set1, 0, { _deleted: 1, submittedAnswers: [answer('q1', 0)] });
  grade(X, english, goneSet, 10, { submittedAnswers: [answer('q1', 0)] });
  grade(X, maths, goneExamSet, 10);
  grade(X, maths, finalSet, 70);

  const sitting = (student: string, typeId: string, status: string, extra: Record<string, unknown> = {}) =>
    add('student_exam_sessions', { studentId: student, examId: live.main, examTypeId: typeId, status, ...extra });
  sitting(X, live.paper1, 'SUBMITTED', { violations: 2, timeUsedSecs: 1800, timeAllowedSecs: 3600 });
  sitting(Y, live.paper1, 'submitted', { violations: 1, timeUsedSecs: 2160, timeAllowedSecs: 3600 });
  sitting(Z, live.paper1, 'IN_PROGRESS', { violations: 0, timeAllowedSecs: 3600 });
  sitting(W, live.paper1, 'SUBMITTED', { violations: 5, _deleted: 1 });
  add('student_exam_sessions', { studentId: X, examId: gone, examTypeId: goneExamType, status: 'SUBMITTED' });

  for (const [store, list] of Object.entries(rows)) await db.bulkPutAtomic(store, list as never, false);
  const raw = rawConnection(db);
  for (const [table, rowId] of deleted) await raw.execute(`UPDATE ${table} SET _deleted = 1 WHERE id = ?`, [rowId]);
  // Settings written by an older copy of the app that are not JSON at all.
  await raw.execute("UPDATE exams SET settings = '{oops' WHERE id = ?", [broken.examId]);
});

describe('school-wide figures', () => {
  it.each([
    ['rising averages', 'A', [40, 45, 60], 'IMPROVING'],
    ['averages that hold', 'B', [60, 59, 60], 'STABLE'],
    ['two terms', 'C', [63, 70], 'INSUFFICIENT_DATA'],
  ])('term trend of %s', async (_, session, averages, trend) => {
    const result = await analytics.getTermTrend({ schoolId: SCHOOL, sessionId: ids.sessions[session as 'A'] });
    expect(result.points.map((p) => p.avgScore)).toEqual(averages);
    expect(result.trend).toBe(trend);
  });

  it('gives each term point and listed exam the year of its session, as names recur each session', async () => {
    const years = (await analytics.getTermTrend({ schoolId: SCHOOL })).points.map((p) => p.sessionYear);
    expect(years).toEqual([2022, 2022, 2022, 2023, 2023, 2023, 2024, 2024]);
    const list = await analytics.getExamList({ schoolId: SCHOOL, sessionId: ids.sessions.C });
    expect(new Set(list.map((e) => e.sessionYear))).toEqual(new Set([2024]));
  });

  it('counts exams by state, sittings and violations, leaving deleted ones out', async () => {
    expect(await analytics.getExamOverview({ schoolId: SCHOOL, sessionId: ids.sessions.C })).toEqual({
      totalExams: 3,
      finalizedCount: 1,
      openCount: 1,
      closedCount: 1,
      totalSessionsRegistered: 3,
      // "submitted" in lower case counts.
      totalSessionsSubmitted: 2,
      totalViolations: 3,
      // 60, 59.9, 89.99, 95, 9.5, 100 (150 held to the scale), 0 (-5 held), 90 and the final's 70.
      overallAvgScore: 63.8,
      overallPassRate: 66.7,
    });
  });

  it.each([
    ['no settings: 50, and exactly 50 passes', 'A', [50, 66.7]],
    ['settings that are not JSON, or a pass mark written as text: 50', 'B', [100]],
  ])('pass mark with %s', async (_, session, rates) => {
    const subjects = await analytics.getSubjectBreakdown({ schoolId: SCHOOL, sessionId: ids.sessions[session as 'A'] });
    expect(subjects.map((s) => s.passRate)).toEqual(rates);
  });

  it('breaks session A down by subject, lowest average first', async () => {
    const [first, second] = await analytics.getSubjectBreakdown({ schoolId: SCHOOL, sessionId: ids.sessions.A });
    expect(first).toEqual({
      subjectId: maths,
      subjectName: 'mathematics',
      sample: 6,
      examsCovered: 3,
      avgScore: 46.7,
      highest: 70,
      lowest: 10,
      passRate: 50,
    });
    expect([second.subjectId, second.avgScore]).toEqual([english, 51.7]);
  });

  it('puts a declining subject before an improving one, each compared with its previous term', async () => {
    const trends = await analytics.getSubjectTrends({ schoolId: SCHOOL, sessionId: ids.sessions.A });
    expect(trends.map((t) => [t.subjectName, t.trend, t.latestAvg, t.comparison])).toEqual([
      ['english language', 'DECLINING', 40, { previousAverage: 55, difference: -15, direction: 'DECLINED' }],
      ['mathematics', 'IMPROVING', 70, { previousAverage: 40, difference: 30, direction: 'IMPROVED' }],
    ]);
  });

  it('lists the exams by name with their state, papers, sittings and scores', async () => {
    const list = await analytics.getExamList({ schoolId: SCHOOL, sessionId: ids.sessions.C });
    expect(list.map((e) => [e.name, e.status, e.totalTypes, e.sessionsSubmitted, e.avgScore])).toEqual([
      ['Final Exam', 'finalized', 1, 0, 70],
      ['Main Exam', 'open', 2, 2, 63],
      ['Quiz without papers', 'closed', 0, 0, null],
    ]);
  });
});

describe('the grades behind the figures', () => {
  // Each grade row carries its sealed payload: a school-wide figure read all of them per statement.
  it('are read from their index alone, never from the sealed rows', async () => {
    const statements: Array<[string, readonly SqlValue[]]> = [];
    const watched = createExamAnalytics({
      isOpen: () => true,
      readOnly: {
        select: (query, values) => {
          statements.push([query, values ?? []]);
          return db.readOnly.select(query, values);
        },
      },
      records: db.records,
    });
    const scope = { schoolId: SCHOOL, sessionId: ids.sessions.A };
    await watched.getExamOverview(scope);
    await watched.getTermTrend(scope);
    await watched.getScoreDistribution(scope);
    await watched.getSubjectBreakdown(scope);
    await watched.getSubjectTrends(scope);
    await watched.getStudentExtremes(scope);
    await watched.getStudentExtremes({ ...scope, subjectId: maths });
    const graded = statements.filter(([query]) => /FROM grade_records gr\b/.test(query));
    expect(graded.length).toBeGreaterThan(0);
    for (const [query, values] of graded) {
      const plan = await rawConnection(db).select<{ detail: string }>(`EXPLAIN QUERY PLAN ${query}`, values);
      const reads = plan.map((p) => p.detail).filter((d) => /\b(SCAN|SEARCH) gr\b/.test(d));
      expect(reads, query).toEqual([expect.stringContaining('COVERING INDEX idx_gr_graded')]);
    }
  });
});

describe('one exam', () => {
  it('breaks the exam down by paper, leaving the deleted paper and sitting out', async () => {
    const [paper1, paper2] = await analytics.getExamTypeBreakdown({ examId: live.main });
    expect(paper1).toEqual({
      id: live.paper1,
      name: 'Paper 1',
      isActive: true,
      timeAllowedMins: 60,
      sessionsRegistered: 3,
      sessionsSubmitted: 2,
      avgViolations: 1,
      avgTimeUsedRatio: 0.55,
      avgScore: 76.2,
      // 60 passes at a pass mark of 60; 59.9 does not.
      passRate: 75,
      aiGradedCount: 1,
      reviewPendingCount: 1,
    });
    expect([paper2.name, paper2.sessionsRegistered, paper2.avgTimeUsedRatio, paper2.avgScore, paper2.passRate]).toEqual(
      ['Paper 2', 0, null, 49.9, 50],
    );
  });

  it('sorts scores into buckets at their lower bounds, holding stray percentages to the scale', async () => {
    const buckets = await analytics.getScoreDistribution({ examId: live.main });
    expect(Object.fromEntries(buckets.filter((b) => b.count > 0).map((b) => [b.bucket, b.count]))).toEqual({
      '0-9': 2, // 9.5 and -5
      '50-59': 1,
      '60-69': 1,
      '80-89': 1, // 89.99
      '90-100': 3, // 90, 95 and 150
    });
    expect(buckets).toHaveLength(10);
  });

  it('counts the school’s buckets over the filtered exams as their own distributions summed', async () => {
    const scope = { schoolId: SCHOOL, sessionId: ids.sessions.C };
    const exams = await analytics.getExamList(scope);
    const each = await Promise.all(exams.map((e) => analytics.getScoreDistribution({ examId: e.id })));
    const summed = each[0].map((_, i) => each.reduce((n, list) => n + list[i].count, 0));
    expect((await analytics.getScoreDistribution(scope)).map((b) => b.count)).toEqual(summed);
  });

  it('breaks a paper down by subject', async () => {
    expect(await analytics.getExamSubjectBreakdown({ examTypeId: live.paper2 })).toEqual([
      {
        subjectId: english,
        subjectName: 'english language',
        sample: 4,
        avgScore: 49.9,
        highest: 100,
        lowest: 0,
        passRate: 50,
      },
    ]);
  });

  it('reads the difficulty breakdown from the sealed answers, zero-point questions counted but not averaged', async () => {
    const stored = await rawConnection(db).select<{ answers: unknown }>(
      'SELECT submitted_answers AS answers FROM grade_records WHERE question_id = ? AND student_id = ? AND subject_id = ?',
      [live.set1, X, maths],
    );
    expect(stored.map((r) => r.answers ?? '')).toEqual(['']);
    expect(await analytics.getDifficultyBreakdown({ examId: live.main })).toEqual([
      { difficulty: 'EASY', totalAnswered: 2, avgScorePercent: 75 },
      { difficulty: 'MEDIUM', totalAnswered: 2, avgScorePercent: null },
      { difficulty: 'HARD', totalAnswered: 1, avgScorePercent: 50 },
    ]);
  });

  it.each([
    ['the whole exam', { examId: live.main }, W, X, false],
    ['one paper and subject', { examTypeId: live.paper1, subjectId: maths }, W, Y, false],
    ['an exam only one student sat', { examId: live.final }, X, X, true],
  ])('finds the best and the most challenged student of %s', async (_, scope, best, worst, same) => {
    const extremes = await analytics.getStudentExtremes(scope);
    expect([extremes.best?.studentId, extremes.worst?.studentId, extremes.sameStudent]).toEqual([best, worst, same]);
  });

  it('lists a paper’s candidates, best first, passing at the exam’s pass mark', async () => {
    const candidates = await analytics.getExamTypeCandidates({ examTypeId: live.paper1 });
    expect(candidates.map((c) => [c.firstName, c.avgScore, c.passed, c.isExternalCandidate])).toEqual([
      ['dayo', 95, true, true],
      ['chidi', 90, true, false],
      ['ada', 60, true, false],
      ['bola', 59.9, false, false],
    ]);
  });
});

describe('without what a figure needs', () => {
  it('gives every empty result for a missing id or school, and with no database open', async () => {
    const closed = createExamAnalytics({ isOpen: () => false, readOnly: db.readOnly, records: db.records });
    for (const api of [analytics, closed]) {
      const school = api === analytics ? null : SCHOOL;
      expect(await api.getExamOverview({ schoolId: school })).toMatchObject({ totalExams: 0, overallAvgScore: null });
      expect(await api.getTermTrend({ schoolId: school })).toEqual({ points: [], trend: 'INSUFFICIENT_DATA' });
      expect(await api.getExamList({ schoolId: school })).toEqual([]);
      expect(await api.getStudentExtremes({ schoolId: school })).toEqual({
        best: null,
        worst: null,
        sameStudent: false,
      });
    }
    expect(await closed.getDifficultyBreakdown({ examId: live.main })).toEqual([]);
    expect(await analytics.getExamTypeBreakdown({ examId: null })).toEqual([]);
    expect((await analytics.getScoreDistribution({})).every((b) => b.count === 0)).toBe(true);
  });

  it('logs a failed query with its prefix and gives the empty result', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const failing = createExamAnalytics({
      isOpen: () => true,
      readOnly: { select: () => Promise.reject(new Error('no such table: exams')) },
      records: db.records,
    });
    expect(await failing.getDifficultyBreakdown({ examId: live.main })).toEqual([]);
    expect(await failing.getSubjectTrends({ schoolId: SCHOOL })).toEqual([]);
    expect(error.mock.calls.map((call) => call[0])).toEqual([
      '[examAnalytics] getDifficultyBreakdown failed:',
      '[examAnalytics] getSubjectTrends failed:',
    ]);
    error.mockRestore();
  });
});
