/**
 * Times the exam analytics over the shell's SQL bridge on a large administrator's database: 300
 * exams with 1,200 papers, 60,000 sealed grade records and 40,000 sittings. It prints the time of a
 * full school-wide load (what the analytics page runs) and of one exam's load (the exam page), and
 * the share of each spent waiting on SQL (the time at least one statement was out at the bridge).
 *
 *   npm run bench:exam-analytics                 (from the repository root)
 *
 * Needs shell/build/qen-loopback-host.
 */
import { performance } from 'node:perf_hooks';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { loadExamAnalytics } from '../web/features/exams/hooks/useExamAnalytics';
import { loadExamTypeAnalytics } from '../web/features/exams/hooks/useExamTypeAnalytics';
import { createExamAnalytics } from '../web/features/exams/utils/examAnalytics';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { randomRecordId, writeInBatches } from './localRecords';

const EXAMS = 300;
const TYPES_PER_EXAM = 4;
const GRADES = 60_000;
const SITTINGS = 40_000;
const STUDENTS = 3_000;
const SUBJECTS = 10;
const QUESTIONS_PER_SET = 10;

const id = randomRecordId;
const ms = (value: number) => `${value.toFixed(0).padStart(7)} ms`;

const write = writeInBatches;

async function seed(db: LocalDatabase, schoolId: string) {
  const base = { schoolId };
  const sessions = [2022, 2023, 2024].map((year) => ({ ...base, id: id(), year }));
  const terms = sessions.flatMap((s, k) =>
    ['First', 'Second', 'Third'].map((name, t) => ({
      ...base,
      id: id(),
      sessionId: s.id,
      name: `${name} Term`,
      start: `${2022 + k}-${String(1 + t * 4).padStart(2, '0')}-05`,
    })),
  );
  const subjects = Array.from({ length: SUBJECTS }, (_, i) => ({ ...base, id: id(), name: `subject ${i}` }));
  const students = Array.from({ length: STUDENTS }, (_, i) => ({
    ...base,
    id: id(),
    studentId: `B${i}`,
    firstName: `first${i}`,
    lastName: `family${i % 400}`,
  }));
  const exams = Array.from({ length: EXAMS }, (_, i) => {
    const term = terms[i % terms.length];
    return {
      ...base,
      id: id(),
      sessionId: term.sessionId,
      termId: term.id,
      name: `Exam ${i}`,
      isFinalized: i % 3 === 0,
      acceptResponses: i % 3 === 1,
      settings: i % 5 === 0 ? { grading: { passMark: 55 } } : null,
    };
  });
  const types = exams.flatMap((exam) =>
    Array.from({ length: TYPES_PER_EXAM }, (_, t) => ({ ...base, id: id(), examId: exam.id, type: `Paper ${t + 1}` })),
  );
  const difficulties = ['EASY', 'MEDIUM', 'HARD'];
  const sets = types.map((type, i) => ({
    ...base,
    id: id(),
    examId: type.examId,
    examTypeId: type.id,
    subjectId: subjects[i % SUBJECTS].id,
    sections: [
      {
        id: 's1',
        questions: Array.from({ length: QUESTIONS_PER_SET }, (_, q) => ({
          id: `q${q}`,
          difficulty: difficulties[q % 3],
          points: 1 + (q % 3),
        })),
      },
    ],
  }));
  const grades = Array.from({ length: GRADES }, (_, i) => {
    const set = sets[i % sets.length];
    return {
      ...base,
      id: id(),
      studentId: students[(i * 7) % STUDENTS].id,
      subjectId: set.subjectId,
      questionId: set.id,
      percentage: (i * 37) % 101,
      reviewStatus: i % 50 === 0 ? 'PENDING' : 'APPROVED',
      aiUsed: i % 4 === 0,
      submittedAnswers: Array.from({ length: QUESTIONS_PER_SET }, (_, q) => ({ id: `q${q}`, score: (i + q) % 3 })),
    };
  });
  const sittings = Array.from({ length: SITTINGS }, (_, i) => {
    const type = types[i % types.length];
    return {
      ...base,
      id: id(),
      studentId: students[i % STUDENTS].id,
      examId: type.examId,
      examTypeId: type.id,
      status: i % 9 === 0 ? 'IN_PROGRESS' : 'SUBMITTED',
      violations: i % 11 === 0 ? 1 : 0,
      timeAllowedSecs: 3600,
      timeUsedSecs: 1800 + (i % 1800),
      attemptNumber: 1 + Math.floor(i / 6_000),
    };
  });
  for (const [store, records] of [
    ['sessions', sessions],
    ['terms', terms],
    ['subjects', subjects],
    ['students', students],
    ['exams', exams],
    ['exam_types', types],
    ['questions', sets],
    ['grade_records', grades],
    ['student_exam_sessions', sittings],
  ] as const) {
    await write(db, store, records as Array<Record<string, unknown>>);
  }
  return exams[0].id;
}

/** The time at least one statement was out at the bridge, over the intervals recorded. */
function busyTime(intervals: Array<[number, number]>): number {
  const sorted = [...intervals].sort((a, b) => a[0] - b[0]);
  let total = 0;
  let [start, end] = sorted[0] ?? [0, 0];
  for (const [from, to] of sorted.slice(1)) {
    if (from > end) {
      total += end - start;
      [start, end] = [from, to];
    } else end = Math.max(end, to);
  }
  return total + (end - start);
}

async function main(): Promise<void> {
  const host = await startLoopbackHost();
  try {
    const db = new LocalDatabase({ isOffline: () => false });
    await db.init({ dbName: `mirevald-admin-${id()}`, encryptedStores: ADMIN_ENCRYPTED_STORES });
    db.setPassword('benchmark password');
    await db.deriveKey(id());
    db.confirmUnlocked();
    const schoolId = id();
    const seedStart = performance.now();
    const examId = await seed(db, schoolId);
    console.log(
      `seeded ${EXAMS} exams, ${EXAMS * TYPES_PER_EXAM} papers, ${GRADES} sealed grades, ${SITTINGS} sittings: ${ms(performance.now() - seedStart)}`,
    );

    let intervals: Array<[number, number]> = [];
    let statements = 0;
    const api = createExamAnalytics({
      isOpen: () => db.isOpen(),
      records: db.records,
      readOnly: {
        async select(query, values) {
          const from = performance.now();
          statements += 1;
          try {
            return await db.readOnly.select(query, values);
          } finally {
            intervals.push([from, performance.now()]);
          }
        },
      },
    });
    const run = async (label: string, work: () => Promise<unknown>) => {
      for (let round = 0; round < 3; round += 1) {
        intervals = [];
        statements = 0;
        const started = performance.now();
        await work();
        const wall = performance.now() - started;
        const sql = busyTime(intervals);
        console.log(
          `${label} (run ${round + 1}): ${ms(wall)}   SQL ${ms(sql)} (${((100 * sql) / wall).toFixed(0)}%), ${statements} statements`,
        );
      }
    };
    await run('ExamAnalytics, all sessions    ', () =>
      loadExamAnalytics(api, { schoolId, sessionId: null, termId: null }),
    );
    await run('ExamTypeAnalytics, one exam    ', () => loadExamTypeAnalytics(api, examId));
    await db.close();
  } finally {
    await host.stop();
  }
}

void main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
