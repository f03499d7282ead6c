/**
 * Times the administrator's "At a glance" over the shell's SQL bridge on a generated school: 2,000
 * students, a year of daily registers (about 520,000 marks), 6,000 bills and 20,000 payments, staff
 * and their sign-ins, events, loans and repairs. Prints the milliseconds of each load (the thirteen
 * statements at once, as the home runs them).
 *
 *   npm run bench:admin-glance                 (from the repository root)
 *
 * Needs shell/build/qen-loopback-host.
 */
import { performance } from 'node:perf_hooks';
import { analyticsDbOf, buildAnalyticsContext, localDayKey } from '../web/core/data/analytics/schoolAnalytics';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { rawConnection } from '../web/core/data/testing/rawConnection';
import { dayAfter, loadDashboardFigures } from '../web/features/homes/utils/dashboardFigures';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { numberArg } from './args';
import { randomRecordId } from './localRecords';

const STUDENTS = 2_000;
const DAYS = 365;
const PAYMENTS = 20_000;
const STAFF = 120;
const ROUNDS = numberArg('--rounds') ?? 5;

const ms = (value: number) => `${value.toFixed(0).padStart(6)} ms`;

/** Rows made by the database itself from a counter, so that seeding half a million marks takes seconds. */
function counted(n: number, select: string): string {
  return `WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ${n - 1}) ${select}`;
}

async function main(): Promise<void> {
  const host = await startLoopbackHost();
  const db = new LocalDatabase();
  try {
    await db.init({ dbName: `mirevald-admin-${randomRecordId()}`, encryptedStores: ADMIN_ENCRYPTED_STORES });
    const handle = rawConnection(db);
    const school = randomRecordId();
    const today = localDayKey();
    const first = dayAfter(today, -(DAYS - 1));
    const termStart = dayAfter(today, -40);
    const seedStart = performance.now();
    const run = (sql: string, values: unknown[] = []) => handle.execute(sql, values as never);

    await run(`INSERT INTO terms (id, school_id, name, start, "end") VALUES ('term-now', ?, 'Second', ?, ?)`, [
      school,
      termStart,
      dayAfter(today, 50),
    ]);
    await run(
      counted(
        STUDENTS,
        `INSERT INTO students (id, school_id, student_id, first_name, last_name, status, is_external_candidate)
         SELECT 'st' || i, ?, 'ADM' || i, 'First' || i, 'Family' || (i % 300),
           CASE WHEN i % 97 = 0 THEN 'WITHDRAWN' ELSE 'ACTIVE' END, 0 FROM k`,
      ),
      [school],
    );
    await run(
      counted(
        STUDENTS * DAYS,
        `INSERT INTO attendance (id, school_id, student_id, date, status, term_id)
         SELECT 'at' || i, ?, 'st' || (i % ${STUDENTS}), date(?, '+' || (i / ${STUDENTS}) || ' days'),
           CASE WHEN i % 13 = 0 THEN 'ABSENT' WHEN i % 17 = 0 THEN 'LATE' ELSE 'PRESENT' END, 'term-now' FROM k`,
      ),
      [school, first],
    );
    await run(
      counted(
        STAFF,
        `INSERT INTO teachers (id, school_id, first_name, last_name, email, staff_type, status)
         SELECT 'te' || i, ?, 'T', 'S' || i, 't' || i || '@x', 'TEACHING', CASE WHEN i % 20 = 0 THEN 'PENDING' ELSE 'APPROVED' END FROM k`,
      ),
      [school],
    );
    await run(
      counted(
        STAFF * DAYS,
        `INSERT INTO staff_attendance (id, school_id, staff_id, staff_type, date, status)
         SELECT 'sa' || i, ?, 'te' || (i % ${STAFF}), 'Teacher', date(?, '+' || (i / ${STAFF}) || ' days'),
           CASE WHEN i % 11 = 0 THEN 'ABSENT' ELSE 'PRESENT' END FROM k`,
      ),
      [school, first],
    );
    await run(
      counted(
        STUDENTS * 3,
        `INSERT INTO invoices (id, school_id, student_id, term_id, total_amount)
         SELECT 'in' || i, ?, 'st' || (i % ${STUDENTS}), CASE WHEN i < ${STUDENTS} THEN 'term-now' ELSE 'term-' || (i / ${STUDENTS}) END, 60000 FROM k`,
      ),
      [school],
    );
    await run(
      counted(
        PAYMENTS,
        `INSERT INTO payments (id, school_id, student_id, invoice_id, term_id, amount, status, date)
         SELECT 'pa' || i, ?, 'st' || (i % ${STUDENTS}), 'in' || (i % ${STUDENTS * 3}),
           CASE WHEN i % 5 = 0 THEN NULL ELSE 'term-now' END, 5000 + (i % 7) * 1000,
           CASE WHEN i % 23 = 0 THEN 'PENDING' ELSE 'SUCCESSFUL' END,
           date(?, '+' || (i % ${DAYS}) || ' days') || 'T10:00:00.000Z' FROM k`,
      ),
      [school, first],
    );
    await run(
      counted(
        400,
        `INSERT INTO events (id, school_id, title, description, type, category, start_date)
         SELECT 'ev' || i, ?, 'Event ' || i, '', 'GENERAL', 'GENERAL', date(?, '+' || i || ' days') FROM k`,
      ),
      [school, first],
    );
    await run(
      counted(
        500,
        `INSERT INTO book_loans (id, school_id, book_id, borrower, date_borrowed, due_date, status)
         SELECT 'bl' || i, ?, 'b', '{}', ?, date(?, '+' || i || ' days'), 'BORROWED' FROM k`,
      ),
      [school, first, first],
    );
    console.log(`seeded in ${ms(performance.now() - seedStart)}`);

    const ctx = await buildAnalyticsContext({ schoolId: school, termId: 'term-now', db: analyticsDbOf(db) });
    for (let round = 1; round <= ROUNDS; round += 1) {
      const started = performance.now();
      const figures = await loadDashboardFigures(ctx, today);
      const took = performance.now() - started;
      console.log(
        `"At a glance" load ${round}: ${ms(took)}  (${figures.students.marked} marked today, ${figures.fees.paymentsTerm} payments this term)`,
      );
    }
    await db.close();
  } finally {
    await host.stop();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
