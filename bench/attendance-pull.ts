/**
 * Times a first pull of a large plain store from the stand-in school server into the local
 * database through the shell's SQL bridge: 200,000 attendance marks (about a year of daily
 * attendance for 1,000 students), which the administrator keeps unsealed. Prints records per
 * second, where the time went and the ratio to a plain pull of the same pages that writes nothing.
 * The stand-in is filled through its test-mode seeding route, not through as many pushes.
 *
 *   npm run bench:attendance-pull [-- --records N --page-size N]      (from the repository root)
 *
 * --page-size sets the engine's pull page size (default: the engine's own). Needs
 * shell/build/qen-loopback-host.
 */
import { randomBytes } from 'node:crypto';
import { numberArg, runPullBenchmark } from './pullTiming';

const RECORDS = numberArg('--records') ?? 200_000;
const PAGE_SIZE = numberArg('--page-size');
const STUDENTS = 1_000;
/** Records a seeding call carries, under the stand-in's request size limit. */
const SEED_CALL = 2_500;
const STATUSES = ['present', 'present', 'present', 'late', 'absent'];

const serverId = () => randomBytes(12).toString('hex');

function attendanceMark(i: number, students: string[], classes: string[], termId: string) {
  const day = new Date(Date.UTC(2025, 8, 1) + Math.floor(i / STUDENTS) * 86_400_000).toISOString().slice(0, 10);
  const status = STATUSES[i % STATUSES.length];
  return {
    student: { id: students[i % STUDENTS] },
    class: { id: classes[i % classes.length] },
    term: { id: termId },
    date: day,
    status,
    late: status === 'late',
    markedBy: 'class teacher',
    source: 'register',
    reason: status === 'absent' ? 'unwell' : null,
    timein: status === 'absent' ? null : '07:5' + (i % 10),
    timeout: status === 'absent' ? null : '14:00',
  };
}

runPullBenchmark({
  store: 'attendance',
  noun: 'attendance marks',
  records: RECORDS,
  async seed(server, session) {
    const students = Array.from({ length: STUDENTS }, serverId);
    const classes = Array.from({ length: 40 }, serverId);
    const termId = serverId();
    for (let at = 0; at < RECORDS; at += SEED_CALL) {
      const marks = Array.from({ length: Math.min(SEED_CALL, RECORDS - at) }, (_, k) =>
        attendanceMark(at + k, students, classes, termId),
      );
      await server.seedRecords('attendance', session.schoolId, marks);
    }
  },
  countQuery: 'SELECT COUNT(*) AS n FROM attendance',
  pageSize: PAGE_SIZE,
});
