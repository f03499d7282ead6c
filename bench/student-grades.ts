/**
 * Times a student's grades page over the shell's SQL bridge with 5,000 sealed grade records of one
 * student (among another 5,000 of other students): the time from opening the page to its first
 * table (the page's four reads, every row worked out, filtered, sorted and the first hundred rendered
 * to markup), and the time of a re-sort and of a filter change over those rows.
 *
 *   npm run bench:student-grades                 (from the repository root)
 *
 * Needs shell/build/qen-loopback-host.
 */
import { performance } from 'node:perf_hooks';
import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { buildWhereClause } from '../web/core/data/buildWhereClause';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import {
  byId,
  DEFAULT_SORT,
  filterGradeRows,
  gradeRowOf,
  NO_FILTERS,
  sortGradeRows,
  type GradeRow,
} from '../web/features/grades/utils/studentGrades';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { randomRecordId, writeInBatches } from './localRecords';

const GRADES = 5_000;
const OTHERS = 5_000;
const SHOWN = 100;
const id = randomRecordId;
const ms = (value: number) => `${value.toFixed(0).padStart(6)} ms`;

const write = writeInBatches;

async function seed(db: LocalDatabase, schoolId: string, studentId: string) {
  const base = { schoolId };
  const sessions = [2023, 2024, 2025].map((year) => ({ ...base, id: id(), year }));
  const terms = sessions.flatMap((s, k) =>
    ['First', 'Second', 'Third'].map((name, t) => ({
      ...base,
      id: id(),
      sessionId: s.id,
      name: `${name} Term`,
      start: `${2023 + k}-${String(1 + t * 4).padStart(2, '0')}-05`,
    })),
  );
  const cass = terms.flatMap((t) =>
    ['First CA', 'Second CA', 'Exam'].map((name, c) => ({ id: id(), termId: t.id, name, percentage: [20, 20, 60][c] })),
  );
  const subjects = Array.from({ length: 12 }, (_, i) => ({ ...base, id: id(), name: `Subject ${i}` }));
  const others = Array.from({ length: 50 }, () => id());
  const grade = (i: number, student: string) => ({
    ...base,
    id: id(),
    studentId: student,
    subjectId: subjects[i % subjects.length].id,
    termId: terms[i % terms.length].id,
    cassId: i % 3 === 0 ? cass[i % cass.length].id : null,
    type: i % 5 === 0 ? 'assignment' : 'CLASS_TEST',
    percentage: (i * 37) % 101,
    totalPoints: 20,
    totalQuestions: 10,
    attempts: 1,
    comment: i % 4 === 0 ? `Comment ${i}, "quoted"` : null,
    aiUsed: i % 6 === 0,
    reviewStatus: i % 50 === 0 ? 'PENDING' : 'APPROVED',
    createdAt: new Date(Date.UTC(2023, 8, 1) + i * 3_600_000).toISOString(),
  });
  for (const [store, records] of [
    ['sessions', sessions],
    ['terms', terms],
    ['cass', cass],
    ['subjects', subjects],
    ['students', [{ ...base, id: studentId, studentId: 'B1', firstName: 'Ada', lastName: 'Bench' }]],
    ['grade_records', Array.from({ length: GRADES }, (_, i) => grade(i, studentId))],
    ['grade_records', Array.from({ length: OTHERS }, (_, i) => grade(i, others[i % others.length]))],
  ] as const) {
    await write(db, store, records as Array<Record<string, unknown>>);
  }
}

/** The first rows as table markup: one cell per column the page shows. */
const renderRows = (rows: readonly GradeRow[]) =>
  renderToStaticMarkup(
    createElement(
      'table',
      null,
      createElement(
        'tbody',
        null,
        rows.slice(0, SHOWN).map((row) =>
          createElement(
            'tr',
            { key: row.id },
            [row.time, row.subject, row.assessment, row.termName, row.score, row.percentage, row.letter]
              .concat([row.questions, row.attempts, row.review, row.comment])
              .map((cell, c) => createElement('td', { key: c }, cell === null ? '—' : String(cell))),
          ),
        ),
      ),
    ),
  );

async function main(): Promise<void> {
  const host = await startLoopbackHost();
  try {
    const db = new LocalDatabase({ isOffline: () => false });
    await db.init({ dbName: `mirevald-admin-${id()}`, encryptedStores: ADMIN_ENCRYPTED_STORES });
    db.setPassword('benchmark password');
    await db.deriveKey(id());
    db.confirmUnlocked();
    const schoolId = id();
    const studentId = id();
    const seedStart = performance.now();
    await seed(db, schoolId, studentId);
    console.log(
      `seeded ${GRADES + OTHERS} sealed grades, ${GRADES} of one student: ${ms(performance.now() - seedStart)}`,
    );

    for (let round = 1; round <= 3; round += 1) {
      const opened = performance.now();
      const [grades, terms, sessions, cass] = await Promise.all([
        db.getPage('grade_records_with_details', 5000, 0, buildWhereClause({ studentId })),
        db.getPage('terms', 1000, 0),
        db.getPage('sessions', 500, 0),
        db.getPage('cass', 5000, 0),
      ]);
      const read = performance.now() - opened;
      const lookups = {
        termsById: byId(terms.items),
        sessionsById: byId(sessions.items),
        cassById: byId(cass.items),
        gradeSystem: undefined,
      };
      const rows = grades.items.map((record) => gradeRowOf(record, lookups));
      renderRows(sortGradeRows(filterGradeRows(rows, NO_FILTERS), DEFAULT_SORT));
      const firstTable = performance.now() - opened;

      const sortStart = performance.now();
      renderRows(sortGradeRows(filterGradeRows(rows, NO_FILTERS), { column: 'Subject', descending: false }));
      const resort = performance.now() - sortStart;

      const filterStart = performance.now();
      renderRows(sortGradeRows(filterGradeRows(rows, { ...NO_FILTERS, subject: 'Subject 3' }), DEFAULT_SORT));
      const filter = performance.now() - filterStart;
      console.log(
        `run ${round}: ${grades.items.length} rows; first table ${ms(firstTable)} (reads ${ms(read)}), re-sort ${ms(resort)}, filter change ${ms(filter)}`,
      );
    }
    await db.close();
  } finally {
    await host.stop();
  }
}

void main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
