import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>) => string;

export interface DemoCassScoreOptions {
  schoolId: string;
  termId: string;
  sessionId: string;
  /** This term's components in order: first CA, second CA, exam. */
  cassIds: string[];
  /** Sections per class level, JSS 1 first. */
  sectionsByLevel: string[][];
  /** [Mathematics, English Language]. */
  subjectIds: [string, string];
  random: () => number;
}

const COMMENTS = ['Good effort.', 'Keep practising.', 'Steady progress.', 'Can do better with revision.'];

/**
 * This term's CASS scores as the teachers have entered them so far: both CAs for every JSS 1 to
 * JSS 3 student in Mathematics and English Language, and the exam for Mathematics in JSS 1. Scores
 * already made (a class whose reports were generated) are left as they are. Two scores are marked
 * absent and one excused, so the entry sheet shows each kind of cell.
 */
export function seedDemoCassScores(storage: Storage, put: Put, options: DemoCassScoreOptions): number {
  const { schoolId, termId, sessionId, cassIds, sectionsByLevel, subjectIds, random } = options;
  const [ca1, ca2, exam] = cassIds;
  const [maths] = subjectIds;
  const existing = new Set(
    storage
      .listLive({
        collection: 'grade_records',
        schoolId,
        where: [{ paths: ['$.termId'], value: termId }],
        offset: 0,
        limit: 100_000,
      })
      .items.map((g) => `${String(g.data.studentId)}|${String(g.data.subjectId)}|${String(g.data.cassId)}`),
  );
  // Which entries get a status: the second and fifth JSS 1 students' second CA in Mathematics are
  // absent, the third's first CA in English is excused.
  const statusOf = (level: number, n: number, subjectId: string, cassId: string) => {
    if (level !== 0) return null;
    if (subjectId === maths && cassId === ca2 && (n === 1 || n === 4)) return 'ABSENT';
    if (subjectId !== maths && cassId === ca1 && n === 2) return 'EXCUSED';
    return null;
  };
  let made = 0;
  sectionsByLevel.forEach((sections, level) => {
    const students = sections.flatMap(
      (sectionId) =>
        storage.listLive({
          collection: 'students',
          schoolId,
          where: [{ paths: ['$.classId'], value: sectionId }],
          offset: 0,
          limit: 1000,
        }).items,
    );
    students.forEach((student, n) => {
      const ability = 45 + Math.floor(random() * 45);
      for (const subjectId of subjectIds) {
        const components = subjectId === maths && level === 0 ? [ca1, ca2, exam] : [ca1, ca2];
        for (const cassId of components) {
          if (existing.has(`${student.id}|${subjectId}|${cassId}`)) continue;
          const cassStatus = statusOf(level, n, subjectId, cassId);
          const score = Math.max(0, Math.min(100, ability + Math.round((random() - 0.5) * 30)));
          put('grade_records', {
            studentId: student.id,
            subjectId,
            cassId,
            termId,
            sessionId,
            type: 'CASS',
            percentage: cassStatus ? 0 : score,
            cassStatus,
            comment: cassId === ca1 && n % 3 === 0 ? COMMENTS[Math.floor(random() * COMMENTS.length)] : null,
            reviewStatus: 'APPROVED',
          });
          made += 1;
        }
      }
    });
  });
  return made;
}
