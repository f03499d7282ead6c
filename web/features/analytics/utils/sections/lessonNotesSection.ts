/** "Lesson notes and scheme of work": who writes notes, for which subjects and classes, and who does not. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  classColumnsSql,
  classJoinSql,
  classLabel,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  labelCounts,
  notDeletedSql,
  personName,
  termFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type ClassRow,
} from '@/core/data/analytics/schoolAnalytics';
import { LOCAL_COPY_NOTE } from './lessonsSection';
import { codeSql, countWhen } from './sectionSql';

interface TeacherRow {
  id: string;
  firstName: string | null;
  lastName: string | null;
  notes: number;
  flagged: number;
  weeks: number;
}

export async function loadLessonNotesSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const school = context.schoolId;
  const inTerms = (alias: string) => termFilter(context, `${alias}.term_id`);
  const notes = inTerms('n');
  const where = `WHERE n.school_id = ? AND ${notDeletedSql('n')}${notes.sql}`;
  const params = [school, ...notes.params];
  const countOf = (table: string) => {
    const filter = inTerms('x');
    return analyticsSelectOne<{ count: number }>(
      context,
      `SELECT COUNT(*) AS count FROM ${table} x WHERE x.school_id = ? AND ${notDeletedSql('x')}${filter.sql}`,
      [school, ...filter.params],
    );
  };
  const [totals, summaries, keyPoints, teachers, subjects, classes, silent, weeks] = await Promise.all([
    analyticsSelectOne<{ notes: number; flagged: number; teachers: number; weeks: number }>(
      context,
      `SELECT COUNT(*) AS notes, ${countWhen('n.has_open_flag = 1')} AS flagged,
         COUNT(DISTINCT n.teacher_id) AS teachers, COUNT(DISTINCT n.week_number) AS weeks
       FROM lesson_notes n ${where}`,
      params,
    ),
    countOf('lesson_summaries'),
    countOf('lesson_key_points'),
    analyticsSelect<TeacherRow>(
      context,
      `SELECT t.id AS id, t.first_name AS firstName, t.last_name AS lastName, COUNT(*) AS notes,
         ${countWhen('n.has_open_flag = 1')} AS flagged, COUNT(DISTINCT n.week_number) AS weeks
       FROM lesson_notes n JOIN teachers t ON t.id = n.teacher_id ${where}
       GROUP BY t.id ORDER BY notes DESC, t.last_name COLLATE NOCASE, t.first_name COLLATE NOCASE`,
      params,
    ),
    analyticsSelect<{ name: string | null; count: number }>(
      context,
      `SELECT s.name AS name, COUNT(*) AS count FROM lesson_notes n JOIN subjects s ON s.id = n.subject_id
       ${where} GROUP BY s.id ORDER BY count DESC, s.name COLLATE NOCASE`,
      params,
    ),
    analyticsSelect<ClassRow & { count: number }>(
      context,
      `SELECT ${classColumnsSql}, COUNT(*) AS count FROM lesson_notes n ${classJoinSql('n.class_section_id')}
       ${where} AND c.id IS NOT NULL GROUP BY COALESCE(cs.id, c.id) ORDER BY count DESC, c.class_num, cs.section`,
      params,
    ),
    analyticsSelect<TeacherRow>(
      context,
      `SELECT t.id AS id, t.first_name AS firstName, t.last_name AS lastName FROM teachers t
       WHERE t.school_id = ? AND ${notDeletedSql('t')}
         AND EXISTS (SELECT 1 FROM subject_assignments sa WHERE sa.teacher_id = t.id AND ${notDeletedSql('sa')})
         AND NOT EXISTS (SELECT 1 FROM lesson_notes n ${where} AND n.teacher_id = t.id)
       ORDER BY t.last_name COLLATE NOCASE, t.first_name COLLATE NOCASE`,
      [school, ...params],
    ),
    analyticsSelect<{ label: string; count: number }>(
      context,
      `SELECT ${codeSql('w.status', 'DRAFT')} AS label, COUNT(*) AS count FROM scheme_of_work_weeks w
       WHERE w.school_id = ? AND ${notDeletedSql('w')} GROUP BY label ORDER BY count DESC, label`,
      [school],
    ),
  ]);

  const flagged = toNumber(totals.flagged);
  const link = (t: TeacherRow) => adminLinks.teacher(String(t.id));
  const most = teachers[0];
  const fewest = teachers.length >= 2 ? teachers[teachers.length - 1] : undefined;
  const notesOf = (t: TeacherRow) => `${formatCount(t.notes)} notes`;

  return finishSection({
    key: 'lessonNotes',
    title: 'Lesson notes and scheme of work',
    note: `${LOCAL_COPY_NOTE} Scheme-of-work weeks are current totals.`,
    route: adminLinks.lessonNotes(),
    routeLabel: 'Open lesson notes',
    tiles: [
      tile('Lesson notes written', formatCount(totals.notes), { detail: 'teachers' }),
      tile('Notes with an open flag', formatCount(flagged), flagged > 0 ? { tone: 'amber' } : {}),
      tile('Teachers writing notes', formatCount(totals.teachers), { detail: 'teachers' }),
      tile('Teachers with no notes', formatCount(silent.length), {
        detail: 'silent',
        ...(silent.length > 0 ? { tone: 'amber' as const } : {}),
      }),
      tile('Weeks covered', formatCount(totals.weeks)),
      tile('Lesson summaries', formatCount(summaries.count)),
      tile('Key-point sets', formatCount(keyPoints.count)),
      tile('Scheme-of-work weeks planned', formatCount(weeks.reduce((total, w) => total + toNumber(w.count), 0)), {
        to: adminLinks.schemeOfWorkReview(),
      }),
    ],
    bests: [
      most && best('Most lesson notes', personName(most), notesOf(most), { to: link(most) }),
      fewest && worst('Fewest lesson notes', personName(fewest), notesOf(fewest), { to: link(fewest) }),
    ],
    charts: [
      countChart(
        'bar',
        'Lesson notes by subject',
        subjects.map((s) => ({ label: enumLabel(s.name), count: s.count })),
        'Notes',
      ),
      countChart(
        'bar',
        'Lesson notes by class',
        classes.map((c) => ({ label: classLabel(c, context.classNames), count: c.count })),
        'Notes',
      ),
      countChart('doughnut', 'Scheme-of-work weeks by status', labelCounts(weeks)),
    ],
    details: {
      teachers: detailTable(
        'Lesson notes by teacher',
        [
          { key: 'teacher', label: 'Teacher' },
          { key: 'notes', label: 'Notes', align: 'right' },
          { key: 'weeks', label: 'Weeks covered', align: 'right' },
          { key: 'flags', label: 'Open flags', align: 'right' },
        ],
        teachers.map((t) => ({
          teacher: personName(t),
          notes: toNumber(t.notes),
          weeks: toNumber(t.weeks),
          flags: toNumber(t.flagged),
          to: link(t),
        })),
      ),
      silent: detailTable(
        'Teachers with subjects but no lesson notes',
        [{ key: 'teacher', label: 'Teacher' }],
        silent.map((t) => ({ teacher: personName(t), to: link(t) })),
      ),
    },
  });
}
