/** "Lesson check-in": lessons taught, missed and disputed, by teacher and by subject. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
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
import { codeSql, countWhen, topBy } from './sectionSql';

export const LOCAL_COPY_NOTE = "Counted from this computer's copy, which sync keeps up to date.";

/** Statuses that record what happened to a lesson; the others are still to come or called off. */
const DUE = ['PRESENT', 'MISSED', 'ABSENT', 'DISPUTED', 'EXCUSED'];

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

interface GroupRow {
  teacherId: string | null;
  subjectId: string | null;
  status: string;
  lessons: number;
  late: number;
  repsNo: number;
  pending: number;
}

interface NamedRow {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  name?: string | null;
}

/** Adds `row`'s figures to the entry of `key`, made by `start` the first time. */
function addTo<T extends { lessons: number; taught: number }>(
  map: Map<string, T>,
  key: string,
  start: () => T,
  row: GroupRow,
): T {
  const entry = map.get(key) ?? start();
  entry.lessons += toNumber(row.lessons);
  if (row.status === 'PRESENT') entry.taught += toNumber(row.lessons);
  map.set(key, entry);
  return entry;
}

export async function loadLessonsSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const filter = termOrDateFilter(context, 'p.term_id', 'p.date');
  // One pass over a year of lessons, grouped as finely as every figure needs; the rest is summing.
  const [groups, teacherNames, subjectNames] = await Promise.all([
    analyticsSelect<GroupRow>(
      context,
      `SELECT p.teacher_id AS teacherId, p.subject_id AS subjectId, ${codeSql('p.status', 'SCHEDULED')} AS status,
         COUNT(*) AS lessons, ${countWhen('p.late = 1')} AS late,
         ${countWhen(`${codeSql('p.rep_answer')} = 'NO'`)} AS repsNo,
         ${countWhen(`${codeSql('p.excuse_status')} = 'PENDING'`)} AS pending
       FROM period_attendance p WHERE p.school_id = ? AND ${notDeletedSql('p')}${filter.sql}
       GROUP BY p.teacher_id, p.subject_id, status`,
      [context.schoolId, ...filter.params],
    ),
    analyticsSelect<NamedRow>(
      context,
      'SELECT t.id AS id, t.first_name AS firstName, t.last_name AS lastName FROM teachers t',
    ),
    analyticsSelect<NamedRow>(context, 'SELECT s.id AS id, s.name AS name FROM subjects s'),
  ]);

  const statusCounts = new Map<string, number>();
  const teacherMap = new Map<string, TeacherRow>();
  const subjectMap = new Map<string, { name: string | null; lessons: number; taught: number }>();
  const teachersById = new Map(teacherNames.map((t) => [String(t.id), t]));
  const subjectsById = new Map(subjectNames.map((s) => [String(s.id), s]));
  let late = 0;
  let repsNo = 0;
  let pending = 0;
  for (const row of groups) {
    statusCounts.set(row.status, (statusCounts.get(row.status) ?? 0) + toNumber(row.lessons));
    late += toNumber(row.late);
    repsNo += toNumber(row.repsNo);
    pending += toNumber(row.pending);
    if (!DUE.includes(row.status)) continue;
    const teacher = row.teacherId ? teachersById.get(String(row.teacherId)) : undefined;
    if (teacher) {
      const entry = addTo(
        teacherMap,
        String(teacher.id),
        () => ({ ...teacher, lessons: 0, taught: 0, missed: 0, late: 0 }) as TeacherRow,
        row,
      );
      if (row.status === 'MISSED' || row.status === 'ABSENT') entry.missed += toNumber(row.lessons);
      entry.late += toNumber(row.late);
    }
    const subject = row.subjectId ? subjectsById.get(String(row.subjectId)) : undefined;
    if (subject)
      addTo(subjectMap, String(subject.id), () => ({ name: subject.name ?? null, lessons: 0, taught: 0 }), row);
  }
  const statuses = [...statusCounts]
    .map(([label, count]) => ({ label, count }))
    .sort((a, b) => b.count - a.count || a.label.localeCompare(b.label));
  const teachers = [...teacherMap.values()];
  const subjects = [...subjectMap.values()].sort(
    (a, b) => b.lessons - a.lessons || String(a.name ?? '').localeCompare(String(b.name ?? '')),
  );
  const count = (...labels: string[]) => labels.reduce((total, label) => total + (statusCounts.get(label) ?? 0), 0);
  const due = count(...DUE);
  const checkedIn = count('PRESENT');
  const missed = count('MISSED', 'ABSENT');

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
        hint: `${formatCount(repsNo)} reps said no`,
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
