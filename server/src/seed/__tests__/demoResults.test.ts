import { afterAll, describe, expect, it, vi } from 'vitest';
import { Storage } from '../../storage/db.js';
import { seedDemoSchool } from '../demo.js';

// Seeding the whole demo school takes seconds, and longer beside the other suites' work.
vi.setConfig({ testTimeout: 180_000 });

const storage = new Storage(null);
afterAll(() => storage.close());

const records = (collection: string) =>
  (storage.db.prepare('SELECT data FROM records WHERE collection = ?').all(collection) as Array<{ data: string }>).map(
    (row) => JSON.parse(row.data) as Record<string, unknown>,
  );

describe('the demo school’s results history', () => {
  it('has a finalised examination in every earlier term, each JSS student marked once per paper', async () => {
    const demo = await seedDemoSchool(storage, new Date('2026-12-14T10:00:00Z'));
    const exams = records('exams');
    const past = exams.filter((e) => e.isFinalized === true);
    // The three terms of last session; this session's first term is today's.
    expect(past.map((e) => e.name)).toEqual([
      'First Term Examination',
      'Second Term Examination',
      'Third Term Examination',
    ]);
    expect(past.every((e) => e.termId !== exams[0].termId)).toBe(true);

    const sets = new Map(records('questions').map((q) => [String(q.id), q]));
    const grades = records('grade_records').filter((g) => sets.get(String(g.questionId))?.examId === past[0].id);
    const jss = demo.studentIds.slice(0, 120);
    expect(grades).toHaveLength(jss.length * 4);
    expect(new Set(grades.map((g) => `${String(g.studentId)}:${String(g.subjectId)}`)).size).toBe(grades.length);
    for (const grade of grades) {
      const answers = grade.submittedAnswers as Array<{ score: number }>;
      const earned = answers.reduce((sum, a) => sum + a.score, 0);
      expect(grade.percentage).toBe(Math.round((earned / Number(grade.totalPoints)) * 10_000) / 100);
      expect(grade).toMatchObject({ reviewStatus: 'APPROVED', type: 'EXAM', attempts: 1 });
    }
    const sittings = records('student_exam_sessions').filter((s) => s.examId === past[0].id);
    expect(sittings).toHaveLength(grades.length);
    expect(sittings.every((s) => s.status === 'SUBMITTED')).toBe(true);
  });

  it('has thirty candidates marked on the entrance paper', () => {
    const entrance = records('exams').find((e) => e.examCategory === 'ENTRANCE')!;
    const sets = records('questions').filter((q) => q.examId === entrance.id);
    const grades = records('grade_records').filter((g) => sets.some((q) => q.id === g.questionId));
    expect(grades).toHaveLength(30);
    const students = new Map(records('students').map((s) => [String(s.id), s]));
    expect(grades.every((g) => students.get(String(g.studentId))?.isExternalCandidate === true)).toBe(true);
  });
});
