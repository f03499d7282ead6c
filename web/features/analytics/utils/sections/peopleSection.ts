/** "People": who is in the school now, whatever session and term the page is filtered to. */
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  classLabel,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  labelCounts,
  notDeletedSql,
  personName,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type DetailRow,
} from '@/core/data/analytics/schoolAnalytics';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { amberAbove0, countWhen, labelOrSql, lastOfTwoOrMore, onRollSql } from './sectionSql';

interface RollCounts {
  onRoll: number;
  inactive: number;
  graduated: number;
  external: number;
}
interface LabelRow {
  label: string | null;
  count: number;
}
interface SectionRow {
  sectionId: string;
  classNum: number | null;
  className: string | null;
  section: string | null;
  classTeacherId: string | null;
  classStatus: string | null;
  students: number;
  firstName: string | null;
  lastName: string | null;
}
interface StaffRow {
  id: string;
  firstName: string | null;
  lastName: string | null;
  status: string | null;
  department?: string | null;
  role?: string | null;
}

const notExternal = (alias: string) => `${notDeletedSql(alias)} AND COALESCE(${alias}.is_external_candidate, 0) = 0`;
const notGraduated = (alias: string) =>
  `${alias}.graduated_at IS NULL AND UPPER(COALESCE(${alias}.status, '')) <> 'GRADUATED'`;

/** A staff status as counted: none means approved, from the days before approval existed. */
const staffStatus = (row: StaffRow) => (row.status ? String(row.status).toUpperCase() : 'APPROVED');

/** Runs the nine statements at once. */
function readPeople(ctx: AnalyticsContext) {
  const school = [ctx.schoolId];
  const byLabel = (table: string, column: string, fallback: string | null, where: string) =>
    analyticsSelect<LabelRow>(
      ctx,
      `SELECT ${fallback ? labelOrSql(`x.${column}`, fallback) : `UPPER(TRIM(x.${column}))`} AS label, COUNT(*) AS count
       FROM ${table} x WHERE x.school_id = ? AND ${where} GROUP BY 1 ORDER BY count DESC, label`,
      school,
    );
  return Promise.all([
    analyticsSelectOne<RollCounts>(
      ctx,
      `SELECT ${countWhen(onRollSql('s'))} AS onRoll,
         ${countWhen(`${notExternal('s')} AND s.is_active = 0 AND ${notGraduated('s')}`)} AS inactive,
         ${countWhen(`${notExternal('s')} AND (s.graduated_at IS NOT NULL OR UPPER(COALESCE(s.status, '')) = 'GRADUATED')`)} AS graduated,
         ${countWhen(`${notDeletedSql('s')} AND s.is_external_candidate = 1`)} AS external
       FROM students s WHERE s.school_id = ?`,
      school,
    ),
    byLabel('students', 'sex', 'Not set', onRollSql('x')),
    byLabel('students', 'house', null, `${onRollSql('x')} AND TRIM(COALESCE(x.house, '')) <> ''`),
    analyticsSelect<LabelRow>(
      ctx,
      `SELECT CAST(s.year_admitted AS TEXT) AS label, COUNT(*) AS count FROM students s
       WHERE s.school_id = ? AND ${notExternal('s')} AND TRIM(COALESCE(s.year_admitted, '')) <> ''
       GROUP BY 1 ORDER BY 1`,
      school,
    ),
    analyticsSelect<SectionRow>(
      ctx,
      `SELECT cs.id AS sectionId, c.class_num AS classNum, c.name AS className, cs.section AS section,
         cs.class_teacher_id AS classTeacherId, c.status AS classStatus,
         (SELECT COUNT(*) FROM students s WHERE s.school_id = cs.school_id AND s.class_id = cs.id AND ${onRollSql('s')}) AS students,
         t.first_name AS firstName, t.last_name AS lastName
       FROM class_sections cs JOIN classes c ON c.id = cs.class_id
       LEFT JOIN teachers t ON t.id = cs.class_teacher_id
       WHERE cs.school_id = ? AND ${notDeletedSql('cs')}
       ORDER BY c.class_num, cs.section`,
      school,
    ),
    analyticsSelect<StaffRow>(
      ctx,
      `SELECT t.id, t.first_name AS firstName, t.last_name AS lastName, t.status, t.department
       FROM teachers t WHERE t.school_id = ? AND ${notDeletedSql('t')} ORDER BY LOWER(t.first_name), LOWER(t.last_name)`,
      school,
    ),
    analyticsSelect<StaffRow>(
      ctx,
      `SELECT n.id, n.first_name AS firstName, n.last_name AS lastName, n.status, n.role
       FROM non_teaching_staff n WHERE n.school_id = ? AND ${notDeletedSql('n')}
       ORDER BY LOWER(n.first_name), LOWER(n.last_name)`,
      school,
    ),
    byLabel('non_teaching_staff', 'role', 'Not set', notDeletedSql('x')),
    analyticsSelectOne<{ subjects: number; classes: number }>(
      ctx,
      `SELECT (SELECT COUNT(*) FROM subjects x WHERE x.school_id = ? AND ${notDeletedSql('x')}) AS subjects,
         (SELECT COUNT(*) FROM classes x WHERE x.school_id = ? AND ${notDeletedSql('x')}
            AND UPPER(COALESCE(x.status, '')) <> 'RETIRED') AS classes`,
      [ctx.schoolId, ctx.schoolId],
    ),
  ]);
}

export async function loadPeopleSection(ctx: AnalyticsContext): Promise<AnalyticsSection> {
  const [roll, bySex, byHouse, admissions, sectionRows, teachers, nonTeaching, byRole, counts] = await readPeople(ctx);
  const onRoll = toNumber(roll.onRoll);
  const sections = sectionRows
    .filter((s) => String(s.classStatus ?? '').toUpperCase() !== 'RETIRED')
    .map((s) => ({ ...s, students: toNumber(s.students), label: classLabel(s, ctx.classNames) }));
  const withStudents = sections.filter((s) => s.students > 0).sort((a, b) => b.students - a.students);
  const noTeacher = sections.filter((s) => !s.classTeacherId);
  const approvedTeachers = teachers.filter((t) => staffStatus(t) === 'APPROVED').length;
  const approvedStaff = nonTeaching.filter((t) => staffStatus(t) === 'APPROVED').length;
  const perTeacher = approvedTeachers > 0 ? String(Math.round((onRoll / approvedTeachers) * 10) / 10) : '—';
  const sectionLink = (s: { sectionId: string }) => adminLinks.classPage(s.sectionId);
  const studentsOf = (s: { students: number }) => `${formatCount(s.students)} students`;
  const largest = withStudents[0];
  const smallest = lastOfTwoOrMore(withStudents);

  const sectionDetail = (s: (typeof sections)[number]): DetailRow => ({
    section: s.label,
    students: s.students,
    classTeacher: s.classTeacherId ? personName(s) : 'None',
    to: sectionLink(s),
  });

  return finishSection({
    key: 'people',
    title: 'People',
    note: 'Current totals. Not affected by the session and term filter.',
    route: adminLinks.studentList(),
    routeLabel: 'Open students',
    tiles: [
      tile('Students', formatCount(onRoll), { hint: 'Enrolled now', detail: 'sections' }),
      tile('Inactive students', formatCount(roll.inactive)),
      tile('Graduated', formatCount(roll.graduated), { to: adminLinks.alumni() }),
      tile('Exam candidates', formatCount(roll.external), { hint: 'External, not enrolled' }),
      tile('Teachers', formatCount(approvedTeachers), { detail: 'teachers' }),
      tile('Non-teaching staff', formatCount(approvedStaff), { detail: 'staff' }),
      // Known only to the school server (see withPendingStaff): unknown until the page adds it.
      tile('Awaiting approval', '—', { hint: COUNTED_ONLINE, to: adminLinks.pendingTeachers() }),
      tile('Classes', formatCount(counts.classes), { to: adminLinks.classes() }),
      tile('Sections', formatCount(sections.length), { detail: 'sections' }),
      tile('Subjects', formatCount(counts.subjects), { to: adminLinks.subjects() }),
      tile('Students per teacher', perTeacher),
      tile('Sections without a class teacher', formatCount(noTeacher.length), {
        tone: amberAbove0(noTeacher.length),
        detail: 'noTeacher',
      }),
    ],
    bests: [
      largest && best('Largest section', largest.label, studentsOf(largest), { to: sectionLink(largest) }),
      smallest &&
        worst('Smallest section', smallest.label, studentsOf(smallest), { to: sectionLink(smallest), neutral: true }),
    ],
    charts: [
      countChart(
        'bar',
        'Students by class',
        sections.map((s) => ({ label: s.label, count: s.students })),
        'Students',
      ),
      countChart('doughnut', 'Students by sex', labelCounts(bySex), 'Students'),
      countChart('bar', 'Students by house', labelCounts(byHouse), 'Students'),
      countChart(
        'bar',
        'Admissions by year',
        admissions.map((r) => ({ label: String(r.label), count: r.count })),
        'Students',
      ),
      countChart('doughnut', 'Non-teaching staff by role', labelCounts(byRole), 'Staff'),
    ],
    details: {
      sections: detailTable(
        'Class sections',
        [
          { key: 'section', label: 'Section' },
          { key: 'students', label: 'Students', align: 'right' },
          { key: 'classTeacher', label: 'Class teacher' },
        ],
        sections.map(sectionDetail),
      ),
      noTeacher: detailTable(
        'Sections without a class teacher',
        [
          { key: 'section', label: 'Section' },
          { key: 'students', label: 'Students', align: 'right' },
        ],
        noTeacher.map((s) => ({ section: s.label, students: s.students, to: sectionLink(s) })),
      ),
      teachers: detailTable(
        'Teachers',
        [
          { key: 'name', label: 'Name' },
          { key: 'department', label: 'Department' },
          { key: 'status', label: 'Status' },
        ],
        teachers.map((t) => ({
          name: personName(t),
          department: enumLabel(t.department),
          status: enumLabel(staffStatus(t)),
          to: adminLinks.teacher(t.id),
        })),
      ),
      staff: detailTable(
        'Non-teaching staff',
        [
          { key: 'name', label: 'Name' },
          { key: 'role', label: 'Role' },
          { key: 'status', label: 'Status' },
        ],
        nonTeaching.map((t) => ({
          name: personName(t),
          role: enumLabel(t.role),
          status: enumLabel(staffStatus(t)),
          to: adminLinks.nonTeachingStaffMember(t.id),
        })),
      ),
    },
    headline: { students: onRoll, staff: approvedTeachers + approvedStaff },
  });
}

const COUNTED_ONLINE = 'Staff sign-ups · counted online';

/**
 * The people section with "Awaiting approval" from the school server's sign-up lists, the ones the
 * pending approvals page shows: sign-ups reach this computer only once approved, so its records
 * never hold one, and a count of them would always read 0. Unknown (offline, no answer yet) stays "—".
 */
export function withPendingStaff(section: AnalyticsSection, pending: number | null): AnalyticsSection {
  return {
    ...section,
    tiles: section.tiles.map((t) =>
      t.label !== 'Awaiting approval'
        ? t
        : pending === null
          ? { ...t, value: '—', hint: COUNTED_ONLINE, tone: undefined }
          : { ...t, value: formatCount(pending), hint: undefined, tone: amberAbove0(pending) },
    ),
  };
}
