/**
 * Times a whole Analytics page over the shell's SQL bridge on a generated school: 1,500 students, a
 * year of daily registers (about 550,000 marks), 40,000 grades, 10,000 payments, a year of lesson
 * check-ins (about 110,000) and staff duties, with the timetables, notes, books and loans, wards,
 * vehicles and trips, facilities, repairs, events, awards and clubs around them. Every local
 * section's loader runs at once, as the page runs them; prints when each section finished and the
 * page's total, then each section run alone, for the current term and for all sessions.
 *
 *   npm run bench:analytics-page                 (from the repository root)
 *
 * Needs shell/build/qen-loopback-host.
 */
import { performance } from 'node:perf_hooks';
import { analyticsDbOf, buildAnalyticsContext, localDayKey } from '../web/core/data/analytics/schoolAnalytics';
import type { AnalyticsContext } from '../web/core/data/analytics/schoolAnalytics';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { rawConnection } from '../web/core/data/testing/rawConnection';
import { analyticsSections } from '../web/features/analytics/utils/analyticsCatalogue';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { numberArg } from './args';
import { randomRecordId } from './localRecords';

const STUDENTS = 1_500;
const DAYS = 365;
const GRADES = 40_000;
const PAYMENTS = 10_000;
const TEACHERS = 80;
const STAFF = 20;
const SUBJECTS = 16;
const LESSONS_A_DAY = 300;
const DUTIES_A_DAY = 20;
const ROUNDS = numberArg('--rounds') ?? 3;

const seconds = (ms: number) => `${(ms / 1000).toFixed(3).padStart(7)} s`;

/** Rows made by the database itself from a counter, so that seeding a year of records takes seconds. */
function counted(n: number, select: string): string {
  return `WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ${n - 1}) ${select}`;
}

/** A day `offset` days after `day` as year-month-day. */
const dayAfter = (day: string, offset: number) =>
  new Date(Date.parse(`${day}T00:00:00Z`) + offset * 86_400_000).toISOString().slice(0, 10);

async function seed(db: LocalDatabase, school: string, today: string): Promise<void> {
  const handle = rawConnection(db);
  const run = (sql: string, values: unknown[] = []) => handle.execute(sql, values as never);
  const first = dayAfter(today, -(DAYS - 1));
  const day = (i: string) => `date('${first}', '+' || (${i}) || ' days')`;

  await run(`INSERT INTO sessions (id, school_id, year) VALUES ('session-now', ?, 2026)`, [school]);
  await run(
    `INSERT INTO terms (id, school_id, session_id, name, start, "end") VALUES
       ('term-1', ?1, 'session-now', 'First', ?2, ?3), ('term-2', ?1, 'session-now', 'Second', ?4, ?5),
       ('term-now', ?1, 'session-now', 'Third', ?6, ?7)`,
    [
      school,
      first,
      dayAfter(first, 120),
      dayAfter(first, 121),
      dayAfter(first, 240),
      dayAfter(first, 241),
      dayAfter(today, 30),
    ],
  );
  const termOf = (dayIndex: string) =>
    `CASE WHEN ${dayIndex} <= 120 THEN 'term-1' WHEN ${dayIndex} <= 240 THEN 'term-2' ELSE 'term-now' END`;
  await run(
    counted(
      20,
      `INSERT INTO classes (id, school_id, name, class_num, status) SELECT 'cl' || i, ?, 'Class ' || i, 7 + i % 6, 'ACTIVE' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      40,
      `INSERT INTO class_sections (id, school_id, class_id, section) SELECT 'cs' || i, ?, 'cl' || (i % 20), CASE WHEN i < 20 THEN 'A' ELSE 'B' END FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      STUDENTS,
      `INSERT INTO students (id, school_id, class_id, student_id, first_name, last_name, sex, status, is_external_candidate)
       SELECT 'st' || i, ?, 'cs' || (i % 40), 'ADM' || i, 'First' || i, 'Family' || (i % 300),
         CASE WHEN i % 2 = 0 THEN 'MALE' ELSE 'FEMALE' END, 'ACTIVE', 0 FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      STUDENTS * DAYS,
      `INSERT INTO attendance (id, school_id, student_id, class_id, date, status, term_id)
       SELECT 'at' || i, ?, 'st' || (i % ${STUDENTS}), 'cs' || ((i % ${STUDENTS}) % 40), ${day(`i / ${STUDENTS}`)},
         CASE WHEN i % 13 = 0 THEN 'ABSENT' WHEN i % 17 = 0 THEN 'LATE' ELSE 'PRESENT' END,
         ${termOf(`i / ${STUDENTS}`)} FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      TEACHERS,
      `INSERT INTO teachers (id, school_id, first_name, last_name, email, staff_type, status)
       SELECT 'te' || i, ?, 'Teacher', 'Surname' || i, 't' || i || '@x', 'Teacher', 'APPROVED' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      STAFF,
      `INSERT INTO non_teaching_staff (id, school_id, first_name, last_name, email, role, role_category, status)
       SELECT 'ns' || i, ?, 'Staff', 'Member' || i, 'n' || i || '@x', 'PORTER', 'SUPPORT', 'APPROVED' FROM k`,
    ),
    [school],
  );
  await run(
    counted(SUBJECTS, `INSERT INTO subjects (id, school_id, name) SELECT 'su' || i, ?, 'SUBJECT_' || i FROM k`),
    [school],
  );
  await run(
    counted(
      TEACHERS * 2,
      `INSERT INTO subject_assignments (id, school_id, subject_id, teacher_id, classes)
       SELECT 'sa' || i, ?, 'su' || (i % ${SUBJECTS - 1}), 'te' || (i % ${TEACHERS - 4}), '["cs1","cs2","cs3"]' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      GRADES,
      `INSERT INTO grades (id, school_id, student_id, subject_id, class_id, term_id, session_id, score, max_score)
       SELECT 'gr' || i, ?, 'st' || (i % ${STUDENTS}), 'su' || (i % ${SUBJECTS}), 'cs' || ((i % ${STUDENTS}) % 40),
         CASE i % 3 WHEN 0 THEN 'term-1' WHEN 1 THEN 'term-2' ELSE 'term-now' END, 'session-now', 30 + i % 70, 100 FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      STUDENTS * 2,
      `INSERT INTO invoices (id, school_id, student_id, term_id, total_amount)
       SELECT 'in' || i, ?, 'st' || (i % ${STUDENTS}), CASE WHEN i < ${STUDENTS} THEN 'term-2' ELSE 'term-now' END, 60000 FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      PAYMENTS,
      `INSERT INTO payments (id, school_id, student_id, invoice_id, term_id, amount, status, date)
       SELECT 'pa' || i, ?, 'st' || (i % ${STUDENTS}), 'in' || (i % ${STUDENTS * 2}), ${termOf(`i % ${DAYS}`)},
         5000 + (i % 7) * 1000, CASE WHEN i % 23 = 0 THEN 'PENDING' ELSE 'SUCCESSFUL' END,
         ${day(`i % ${DAYS}`)} || 'T10:00:00.000Z' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      LESSONS_A_DAY * DAYS,
      `INSERT INTO period_attendance (id, school_id, teacher_id, term_id, class_section_id, subject_id, date, period,
         status, late, rep_answer, excuse_status)
       SELECT 'pe' || i, ?, 'te' || (i % ${TEACHERS}), ${termOf(`i / ${LESSONS_A_DAY}`)}, 'cs' || (i % 40),
         'su' || (i % ${SUBJECTS}), ${day(`i / ${LESSONS_A_DAY}`)}, i % 8,
         CASE WHEN i % 29 = 0 THEN 'MISSED' WHEN i % 31 = 0 THEN 'SCHEDULED' WHEN i % 37 = 0 THEN 'DISPUTED'
           WHEN i % 41 = 0 THEN 'EXCUSED' ELSE 'PRESENT' END,
         CASE WHEN i % 11 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 37 = 0 THEN 'NO' END,
         CASE WHEN i % 41 = 0 THEN 'PENDING' END FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      DUTIES_A_DAY * DAYS,
      `INSERT INTO staff_duties (id, school_id, staff_id, staff_type, duty_type, date, status, late, review_verdict)
       SELECT 'du' || i, ?, CASE WHEN i % 4 = 0 THEN 'ns' || (i % ${STAFF}) ELSE 'te' || (i % ${TEACHERS}) END,
         CASE WHEN i % 4 = 0 THEN 'NonTeachingStaff' ELSE 'Teacher' END, CASE i % 3 WHEN 0 THEN 'GATE' WHEN 1 THEN 'LUNCH' END,
         ${day(`i / ${DUTIES_A_DAY}`)}, CASE WHEN i % 9 = 0 THEN 'MISSED' ELSE 'COMPLETED' END,
         CASE WHEN i % 13 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 5 = 0 THEN 'VERIFIED' END FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      TEACHERS * 40,
      `INSERT INTO lesson_notes (id, school_id, teacher_id, class_section_id, subject_id, term_id, week_number, has_open_flag)
       SELECT 'ln' || i, ?, 'te' || (i % ${TEACHERS - 10}), 'cs' || (i % 40), 'su' || (i % ${SUBJECTS}),
         CASE i % 3 WHEN 0 THEN 'term-1' WHEN 1 THEN 'term-2' ELSE 'term-now' END, 1 + i % 13, CASE WHEN i % 17 = 0 THEN 1 ELSE 0 END FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      40 * 3,
      `INSERT INTO timetables (id, school_id, class_id, term_id, status) SELECT 'tt' || i, ?, 'cs' || (i % 40), CASE i / 40 WHEN 0 THEN 'term-1' WHEN 1 THEN 'term-2' ELSE 'term-now' END, CASE WHEN i % 5 = 0 THEN 'PENDING' ELSE 'APPROVED' END FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      2_000,
      `INSERT INTO library_books (id, school_id, title, author, category, total_copies) SELECT 'bk' || i, ?, 'Book ' || i, 'Author ' || (i % 300), CASE i % 4 WHEN 0 THEN 'FICTION' WHEN 1 THEN 'science' ELSE 'Reference' END, 1 + i % 5 FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      8_000,
      `INSERT INTO book_loans (id, school_id, book_id, borrower, date_borrowed, due_date, date_returned, status)
       SELECT 'lo' || i, ?, 'bk' || (i % 2000), json_object('id', CASE WHEN i % 10 = 0 THEN 'te' || (i % ${TEACHERS}) ELSE 'st' || (i % ${STUDENTS}) END, 'model', CASE WHEN i % 10 = 0 THEN 'STAFF' ELSE 'STUDENT' END),
         ${day(`i % ${DAYS}`)}, date(${day(`i % ${DAYS}`)}, '+14 days'), CASE WHEN i % 3 = 0 THEN NULL ELSE ${day(`i % ${DAYS}`)} END,
         CASE WHEN i % 3 = 0 THEN 'BORROWED' ELSE 'RETURNED' END FROM k`,
    ),
    [school],
  );
  await run(counted(6, `INSERT INTO wards (id, school_id, name) SELECT 'wa' || i, ?, 'Ward ' || i FROM k`), [school]);
  await run(
    counted(
      120,
      `INSERT INTO rooms (id, school_id, ward_id, room_number, capacity) SELECT 'ro' || i, ?, 'wa' || (i % 6), i, 4 FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      400,
      `INSERT INTO room_allocations (id, school_id, room_id, ward_id, student_id, date_allocated, status) SELECT 'ra' || i, ?, 'ro' || (i % 120), 'wa' || ((i % 120) % 6), 'st' || i, '${first}', 'ACTIVE' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      12,
      `INSERT INTO transportation (id, school_id, registration_number, seating_capacity, status) SELECT 've' || i, ?, 'LAG-' || i, 30, 'AVAILABLE' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      3_000,
      `INSERT INTO trip_sessions (id, school_id, vehicle_id, driver_id, start_time, start_odometer, end_odometer, passenger_count, fuel_used, status) SELECT 'tr' || i, ?, 've' || (i % 12), 'd', ${day(`i % ${DAYS}`)} || 'T07:00:00.000Z', i * 10, i * 10 + 25, 20, 4.5, 'COMPLETED' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      60,
      `INSERT INTO facilities (id, school_id, name, type, capacity, is_available, status) SELECT 'fa' || i, ?, 'Facility ' || i, CASE i % 3 WHEN 0 THEN 'HALL' ELSE 'LAB' END, 50, 1, 'AVAILABLE' FROM k`,
    ),
    [school],
  );
  await run(counted(100, `INSERT INTO equipment (id, school_id, name) SELECT 'eq' || i, ?, 'Equipment ' || i FROM k`), [
    school,
  ]);
  await run(
    counted(
      1_000,
      `INSERT INTO equipment_units (id, school_id, parent_id, label, status) SELECT 'eu' || i, ?, 'eq' || (i % 100), '#' || i, 'AVAILABLE' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      2_000,
      `INSERT INTO maintenance_logs (id, school_id, item_type, item_type_ref, item_id, issue, status, date_reported) SELECT 'ml' || i, ?, 'EquipmentUnit', 'EquipmentUnit', 'eu' || (i % 1000), 'Broken', CASE WHEN i % 2 = 0 THEN 'RESOLVED' ELSE 'PENDING' END, ${day(`i % ${DAYS}`)} FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      400,
      `INSERT INTO events (id, school_id, title, description, type, category, start_date) SELECT 'ev' || i, ?, 'Event ' || i, '', 'GENERAL', 'GENERAL', ${day(`i % ${DAYS}`)} FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      30,
      `INSERT INTO awards (id, school_id, title, description, category) SELECT 'aw' || i, ?, 'Award ' || i, '', 'ACADEMIC' FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      1_500,
      `INSERT INTO award_assignments (id, school_id, award_id, term_id, awardee) SELECT 'aa' || i, ?, 'aw' || (i % 30), ${termOf(`i % ${DAYS}`)}, json_object('id', 'st' || (i % ${STUDENTS}), 'model', 'STUDENT') FROM k`,
    ),
    [school],
  );
  await run(
    counted(
      40,
      `INSERT INTO clubs (id, school_id, name, category, member_ids) SELECT 'cb' || i, ?, 'Club ' || i, 'ACADEMIC', '["a","b","c"]' FROM k`,
    ),
    [school],
  );
}

async function runPage(context: AnalyticsContext): Promise<{ total: number; each: Array<[string, number]> }> {
  const started = performance.now();
  const each = await Promise.all(
    analyticsSections.map(async (entry) => {
      await entry.load(context);
      return [entry.title, performance.now() - started] as [string, number];
    }),
  );
  return { total: performance.now() - started, each };
}

async function main(): Promise<void> {
  const host = await startLoopbackHost();
  const db = new LocalDatabase();
  try {
    await db.init({ dbName: `mirevald-admin-${randomRecordId()}`, encryptedStores: ADMIN_ENCRYPTED_STORES });
    const school = randomRecordId();
    const seedStart = performance.now();
    await seed(db, school, localDayKey());
    console.log(`seeded in ${seconds(performance.now() - seedStart)}; ${analyticsSections.length} local sections`);

    const choices: Array<[string, { sessionId?: string; termId?: string }]> = [
      ['this term', { sessionId: 'session-now', termId: 'term-now' }],
      ['all sessions', {}],
    ];
    for (const [label, choice] of choices) {
      const context = await buildAnalyticsContext({ schoolId: school, ...choice, db: analyticsDbOf(db) });
      for (let round = 1; round <= ROUNDS; round += 1) {
        const { total, each } = await runPage(context);
        console.log(`\n${label}, run ${round}: the page in ${seconds(total)}`);
        for (const [title, ms] of each) console.log(`  ${title.padEnd(40)} done at ${seconds(ms)}`);
      }
      console.log(`\n${label}, each section alone:`);
      for (const entry of analyticsSections) {
        const started = performance.now();
        await entry.load(context);
        console.log(`  ${entry.title.padEnd(40)} ${seconds(performance.now() - started)}`);
      }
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
