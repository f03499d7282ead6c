/** "Lesson check-in": lessons taught, missed and disputed, by teacher and by subject. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  formatPercent,
  labelCounts,
  notDeletedSql,
  percentOf,
  personName,
  termOrDateFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type TileTone,
} from '@/core/data/analytics/schoolAnalytics';
import { codeSql, countIf, topBy } from './sectionSql';

export const LOCAL_COPY_NOTE = "Counted from this computer's copy, which sync keeps up to date.";

/** Statuses that record what happened to a lesson; the others are still to come or called off. */
const DUE = ['PRESENT', 'MISSED', 'ABSENT', 'DISPUTED', 'EXCUSED'];
const dueSql = `${codeSql('p.status')} IN (${DUE.map((s) => `'${s}'`).join(', ')})`;
const missedSql = `${codeSql('p.status')} IN ('MISSED', 'ABSENT')`;
const taughtSql = `${codeSql('p.status')} = 'PRESENT'`;

interface TeacherRow {
  id: string;
  firstName: string | null;
  lastName: string | null;
  lessons: number;
  taught: number;
  missed: number;
  late: number;
}

/** Green from 90%, amber from 75%, red below. */
export const checkInTone = (rate: number): TileTone => (rate >= 90 ? 'green' : rate >= 75 ? 'amber' : 'red');

export async function loadLessonsSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const filter = termOrDateFilter(context, 'p.term_id', 'p.date');
  const from = `FROM period_attendance p`;
  const where = `WHERE p.school_id = ? AND ${notDeletedSql('p')}${filter.sql}`;
  const params = [context.schoolId, ...filter.params];
  const [statuses, flags, teachers, subjects] = await Promise.all([
    analyticsSelect<{ label: string; count: number }>(
      context,
      `SELECT ${codeSql('p.status', 'SCHEDULED')} AS label, COUNT(*) AS count ${from} ${where}
       GROUP BY label ORDER BY count DESC, label`,
      params,
    ),
    analyticsSelectOne<{ late: number; repsNo: number; pending: number }>(
      context,
      `SELECT ${countIf('p.late = 1')} AS late, ${countIf(`${codeSql('p.rep_answer')} = 'NO'`)} AS repsNo,
         ${countIf(`${codeSql('p.excuse_status')} = 'PENDING'`)} AS pending ${from} ${where}`,
      params,
    ),
    analyticsSelect<TeacherRow>(
      context,
      `SELECT t.id AS id, t.first_name AS firstName, t.last_name AS lastName, COUNT(*) AS lessons,
         ${countIf(taughtSql)} AS taught, ${countIf(missedSql)} AS missed, ${countIf('p.late = 1')} AS late
       ${from} JOIN teachers t ON t.id = p.teacher_id ${where} AND ${dueSql}
       GROUP BY t.id`,
      params,
    ),
    analyticsSelect<{ name: string | null; lessons: number; taught: number }>(
      context,
      `SELECT s.name AS name, COUNT(*) AS lessons, ${countIf(taughtSql)} AS taught
       ${from} JOIN subjects s ON s.id = p.subject_id ${where} AND ${dueSql}
       GROUP BY s.id ORDER BY lessons DESC, s.name COLLATE NOCASE`,
      params,
    ),
  ]);

  const count = (...labels: string[]) =>
    statuses.filter((r) => labels.includes(String(r.label))).reduce((total, r) => total + toNumber(r.count), 0);
  const due = count(...DUE);
  const checkedIn = count('PRESENT');
  const missed = count('MISSED', 'ABSENT');
  const late = toNumber(flags.late);
  const pending = toNumber(flags.pending);

  const rated = teachers
    .map((t) => ({ ...t, rate: percentOf(t.taught, t.lessons) ?? 0 }))
    .sort((a, b) => b.rate - a.rate || toNumber(b.lessons) - toNumber(a.lessons));
  const mostReliable = rated[0];
  const mostMissed = topBy(rated, (t) => t.missed);
  const missers = rated.filter((t) => toNumber(t.missed) > 0).sort((a, b) => toNumber(b.missed) - toNumber(a.missed));
  const link = (t: TeacherRow) => adminLinks.teacher(String(t.id));

  return finishSection({
    key: 'lessons',
    title: 'Lesson check-in',
    note: LOCAL_COPY_NOTE,
    route: adminLinks.staffAccountability(),
    routeLabel: 'Open accountability',
    tiles: [
      tile('Lessons due', formatCount(due), { detail: 'teachers' }),
      tile(
        'Checked in',
        formatCount(checkedIn),
        due > 0
          ? {
              hint: `${formatPercent(percentOf(checkedIn, due))} of lessons`,
              tone: checkInTone(percentOf(checkedIn, due) ?? 0),
            }
          : {},
      ),
      tile('Missed', formatCount(missed), { detail: 'missed', ...(missed > 0 ? { tone: 'red' as const } : {}) }),
      tile('Checked in late', formatCount(late), late > 0 ? { tone: 'amber' } : {}),
      tile('Disputed by class reps', formatCount(count('DISPUTED')), {
        hint: `${formatCount(flags.repsNo)} reps said no`,
      }),
      tile('Excused', formatCount(count('EXCUSED'))),
      tile('Excuses waiting', formatCount(pending), {
        ...(pending > 0 ? { tone: 'amber' as const } : {}),
        to: adminLinks.staffAccountability(),
      }),
      tile('Cancelled', formatCount(count('CANCELLED'))),
      tile('Still to come', formatCount(count('SCHEDULED'))),
    ],
    bests: [
      mostReliable &&
        best(
          'Most reliable teacher',
          personName(mostReliable),
          `${formatPercent(mostReliable.rate)} of ${formatCount(mostReliable.lessons)} lessons`,
          { to: link(mostReliable) },
        ),
      mostMissed &&
        worst('Most missed lessons', personName(mostMissed), `${formatCount(mostMissed.missed)} missed`, {
          to: link(mostMissed),
        }),
    ],
    charts: [
      countChart('doughnut', 'Lessons by outcome', labelCounts(statuses)),
      {
        type: 'bar',
        title: 'Lessons by subject',
        labels: subjects.map((s) => enumLabel(s.name)),
        series: [
          { label: 'Due', data: subjects.map((s) => toNumber(s.lessons)) },
          { label: 'Checked in', data: subjects.map((s) => toNumber(s.taught)) },
        ],
      },
    ],
    details: {
      teachers: detailTable(
        'Lesson check-in by teacher',
        [
          { key: 'teacher', label: 'Teacher' },
          { key: 'lessons', label: 'Lessons', align: 'right' },
          { key: 'checkedIn', label: 'Checked in', align: 'right' },
          { key: 'missed', label: 'Missed', align: 'right' },
          { key: 'late', label: 'Late', align: 'right' },
          { key: 'rate', label: 'Rate', align: 'right' },
        ],
        rated.map((t) => ({
          teacher: personName(t),
          lessons: toNumber(t.lessons),
          checkedIn: toNumber(t.taught),
          missed: toNumber(t.missed),
          late: toNumber(t.late),
          rate: formatPercent(t.rate),
          to: link(t),
        })),
      ),
      missed: detailTable(
        'Teachers by missed lessons',
        [
          { key: 'teacher', label: 'Teacher' },
          { key: 'missed', label: 'Missed', align: 'right' },
          { key: 'lessons', label: 'Lessons', align: 'right' },
          { key: 'rate', label: 'Rate', align: 'right' },
        ],
        missers.map((t) => ({
          teacher: personName(t),
          missed: toNumber(t.missed),
          lessons: toNumber(t.lessons),
          rate: formatPercent(t.rate),
          to: link(t),
        })),
      ),
    },
  });
}
