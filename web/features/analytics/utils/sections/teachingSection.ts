/** "Timetables and teaching load": timetables by status, teaching aids, and who teaches how much. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  labelCounts,
  notDeletedSql,
  personName,
  termDateFilter,
  termFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
} from '@/core/data/analytics/schoolAnalytics';
import { codeSql, jsonLengthSql, schoolOrUnsetSql } from './sectionSql';

interface LabelRow {
  label: string | null;
  count: number;
}

interface LoadRow {
  id: string;
  firstName: string | null;
  lastName: string | null;
  subjects: number;
  classes: number;
}

const countOf = (rows: readonly LabelRow[], ...labels: string[]) =>
  rows.filter((r) => labels.includes(String(r.label))).reduce((total, r) => total + toNumber(r.count), 0);

export async function loadTeachingSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const school = context.schoolId;
  const terms = termFilter(context, 't.term_id');
  const uploaded = termDateFilter(context, 'a.date_uploaded');
  const [timetables, aids, teachers, unassigned] = await Promise.all([
    analyticsSelect<LabelRow>(
      context,
      `SELECT ${codeSql('t.status', 'DRAFT')} AS label, COUNT(*) AS count FROM timetables t
       WHERE t.school_id = ? AND ${notDeletedSql('t')}${terms.sql} GROUP BY label ORDER BY count DESC, label`,
      [school, ...terms.params],
    ),
    analyticsSelect<LabelRow>(
      context,
      `SELECT ${codeSql('a.type', 'OTHER')} AS label, COUNT(*) AS count FROM teaching_aids a
       WHERE ${schoolOrUnsetSql('a')} AND ${notDeletedSql('a')}${uploaded.sql} GROUP BY label ORDER BY count DESC, label`,
      [school, ...uploaded.params],
    ),
    analyticsSelect<LoadRow>(
      context,
      `SELECT t.id AS id, t.first_name AS firstName, t.last_name AS lastName, COUNT(sa.id) AS subjects,
         COALESCE(SUM(${jsonLengthSql('sa.classes')}), 0) AS classes
       FROM teachers t
       LEFT JOIN subject_assignments sa ON sa.teacher_id = t.id AND ${notDeletedSql('sa')}
       WHERE t.school_id = ? AND ${notDeletedSql('t')}
       GROUP BY t.id ORDER BY classes DESC, subjects DESC, t.last_name COLLATE NOCASE, t.first_name COLLATE NOCASE`,
      [school],
    ),
    analyticsSelect<{ id: string; name: string | null }>(
      context,
      `SELECT s.id AS id, s.name AS name FROM subjects s
       WHERE s.school_id = ? AND ${notDeletedSql('s')} AND NOT EXISTS (
         SELECT 1 FROM subject_assignments sa WHERE sa.subject_id = s.id AND ${notDeletedSql('sa')})
       ORDER BY s.name COLLATE NOCASE`,
      [school],
    ),
  ]);

  const allTimetables = countOf(timetables, ...timetables.map((r) => String(r.label)));
  const approved = countOf(timetables, 'APPROVED');
  const waiting = countOf(timetables, 'PENDING', 'CONFLICT');
  const allAids = aids.reduce((total, r) => total + toNumber(r.count), 0);
  const loaded = teachers.filter((t) => toNumber(t.subjects) > 0);
  const idle = teachers.filter((t) => toNumber(t.subjects) === 0);
  const heaviest = loaded[0];
  const teacherRow = (t: LoadRow) => ({ teacher: personName(t), to: adminLinks.teacher(String(t.id)) });

  return finishSection({
    key: 'teaching',
    title: 'Timetables and teaching load',
    route: adminLinks.timetables(),
    routeLabel: 'Open timetables',
    tiles: [
      tile('Class timetables', formatCount(allTimetables)),
      tile('Approved', formatCount(approved)),
      tile('Waiting for approval', formatCount(waiting), {
        ...(waiting > 0 ? { tone: 'amber' as const } : {}),
        to: adminLinks.timetables(),
      }),
      tile('Teaching aids', formatCount(allAids)),
      tile('Teachers with subjects', formatCount(loaded.length), { detail: 'load' }),
      tile('Teachers with no subject', formatCount(idle.length), {
        detail: 'idle',
        ...(idle.length > 0 ? { tone: 'amber' as const } : {}),
      }),
      tile('Subjects with no teacher', formatCount(unassigned.length), {
        detail: 'unassigned',
        ...(unassigned.length > 0 ? { tone: 'red' as const } : {}),
      }),
    ],
    bests: [
      heaviest &&
        worst(
          'Heaviest teaching load',
          personName(heaviest),
          `${formatCount(heaviest.classes)} classes, ${formatCount(heaviest.subjects)} subjects`,
          { neutral: true, to: adminLinks.teacher(String(heaviest.id)) },
        ),
    ],
    charts: [
      countChart('doughnut', 'Timetables by status', labelCounts(timetables)),
      countChart('doughnut', 'Teaching aids by type', labelCounts(aids)),
    ],
    details: {
      load: detailTable(
        'Teaching load',
        [
          { key: 'teacher', label: 'Teacher' },
          { key: 'subjects', label: 'Subjects', align: 'right' },
          { key: 'classes', label: 'Classes', align: 'right' },
        ],
        loaded.map((t) => ({ ...teacherRow(t), subjects: toNumber(t.subjects), classes: toNumber(t.classes) })),
      ),
      idle: detailTable('Teachers with no subject', [{ key: 'teacher', label: 'Teacher' }], idle.map(teacherRow)),
      unassigned: detailTable(
        'Subjects with no teacher',
        [{ key: 'subject', label: 'Subject' }],
        unassigned.map((s) => ({ subject: enumLabel(s.name), to: adminLinks.subject(String(s.id)) })),
      ),
    },
  });
}
