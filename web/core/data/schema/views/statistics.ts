/**
 * A student's academic statistics and early-warning risk, computed from local
 * data so they exist offline and are never stored.
 *
 * The current term of a student is the element at index current_term of the
 * term_ids of their school's current session; averages count only the grade
 * records of grade_records_internal (no tombstones, no entrance exams).
 */
import { type ViewDefinition, jsonArrayOf, live } from './sql.ts';

/**
 * Per school: its current session, that session's term list (always a JSON
 * array) and the current term id, NULL when any link is missing or the element
 * is not an object with an id. Shared by the statistics and trend views so the
 * two agree on the current term.
 */
const SCHOOL_CURRENT_TERM = `(
  SELECT sc.id AS school_id, se.id AS session_id, se.year AS session_year,
    ${jsonArrayOf('se.term_ids')} AS term_list,
    CASE WHEN CAST(se.current_term AS INTEGER) >= 0
         THEN json_extract(${jsonArrayOf('se.term_ids')}, '$[' || CAST(se.current_term AS INTEGER) || '].id') END AS current_term_id
  FROM schools sc JOIN sessions se ON se.id = sc.session_id
)`;

/** Average percentage of the counting grade records of student `studentIdExpr` matching `condition`. */
function averageWhere(studentIdExpr: string, condition: string): string {
  return `(SELECT avg(g.percentage) FROM grade_records_internal g
      WHERE g.student_id = ${studentIdExpr} AND ${condition} AND g.percentage IS NOT NULL)`;
}

/** Live attendance rows of the student in the current term matching `condition`. */
function attendanceCount(condition: string): string {
  return `(SELECT count(*) FROM attendance a
      WHERE a.student_id = t.id AND a.term_id = t.current_term_id AND ${live('a')} AND (${condition}))`;
}

/** {termIndex, average} for each element of the current session's term list, in order. */
function termTrends(extraCondition: string): string {
  return `(SELECT json_group_array(json_object('termIndex', e.key,
      'average', ${averageWhere('s.id', `g.term_id = json_extract(cur.term_list, e.fullkey || '.id')${extraCondition}`)}))
    FROM json_each(cur.term_list) e)`;
}

const ATTENDANCE_PERCENTAGE = `CASE WHEN marked > 0 THEN round(100.0 * (attendance_present + attendance_late) / marked, 2) ELSE 0 END`;

export const STUDENT_STATISTICS_VIEWS: readonly ViewDefinition[] = [
  {
    name: 'student_academic_stats',
    step: 86,
    select: `
SELECT id, school_id, class_id, updated_at, is_dirty, current_term_id, average_percentage,
  attendance_present, attendance_absent, attendance_late,
  ${ATTENDANCE_PERCENTAGE} AS attendance_percentage,
  ${ATTENDANCE_PERCENTAGE} AS attendance_rate,
  average_percentage - previous_average AS average_percentage_difference
FROM (
  SELECT counted.*, attendance_present + attendance_absent + attendance_late AS marked
  FROM (
    SELECT t.*,
      ${averageWhere('t.id', 'g.term_id = t.current_term_id')} AS average_percentage,
      ${averageWhere('t.id', 'g.term_id = t.previous_term_id')} AS previous_average,
      ${attendanceCount(`a.status = 'PRESENT' AND COALESCE(a.late, 0) = 0`)} AS attendance_present,
      ${attendanceCount(`a.status IN ('ABSENT', 'EXCUSED', 'SUSPENDED', 'EXPELLED')`)} AS attendance_absent,
      ${attendanceCount(`a.status = 'LATE' OR (a.status = 'PRESENT' AND a.late = 1)`)} AS attendance_late
    FROM (
      SELECT s.id, s.school_id, s.class_id, s.updated_at, s.is_dirty, cur.current_term_id,
        COALESCE(
          (SELECT p.id FROM terms p
            WHERE p.session_id = cur.session_id
              AND p.start < (SELECT ct.start FROM terms ct WHERE ct.id = cur.current_term_id)
            ORDER BY p.start DESC LIMIT 1),
          (SELECT p.id FROM terms p JOIN sessions ps ON ps.id = p.session_id
            WHERE ps.school_id = s.school_id AND ps.year < cur.session_year
            ORDER BY ps.year DESC, p.start DESC LIMIT 1)
        ) AS previous_term_id
      FROM students s
      LEFT JOIN ${SCHOOL_CURRENT_TERM} cur ON cur.school_id = s.school_id
    ) t
  ) counted
)`,
  },
  {
    // The costly one (JSON aggregation per subject and term), kept apart so
    // screens that need only the summary numbers do not pay for it.
    name: 'student_grade_trends',
    step: 86,
    select: `
SELECT s.id, s.school_id, s.updated_at, s.is_dirty,
  ${termTrends('')} AS grade_trends,
  (SELECT json_group_array(json_object(
      'subject', json_object('id', d.subject_id, 'name', (SELECT sb.name FROM subjects sb WHERE sb.id = d.subject_id)),
      'trends', ${termTrends(' AND g.subject_id = d.subject_id')}))
    FROM (SELECT DISTINCT gs.subject_id FROM grade_records_internal gs
          WHERE gs.student_id = s.id AND gs.subject_id IS NOT NULL) d) AS subject_grade_trends,
  (SELECT json_group_array(json_object('subject', r.subject_name, 'percentage', r.percentage, 'name', r.exam_name))
    FROM (
      SELECT COALESCE((SELECT sb.name FROM subjects sb WHERE sb.id = g.subject_id), 'Unknown Subject') AS subject_name,
        g.percentage,
        COALESCE((SELECT e.name FROM questions q JOIN exams e ON e.id = q.exam_id WHERE q.id = g.question_id), 'Unknown Exam') AS exam_name
      FROM grade_records_internal g
      WHERE g.student_id = s.id AND g.term_id = cur.current_term_id AND g.percentage IS NOT NULL
      ORDER BY g.updated_at DESC LIMIT 3
    ) r) AS recent_grades
FROM students s
LEFT JOIN ${SCHOOL_CURRENT_TERM} cur ON cur.school_id = s.school_id`,
  },
  {
    // Each student's figures are worked out once, in the materialised \`st\`: read straight from the
    // statistics view, SQLite wrote every use of a figure out as its own subquery, and the counts of
    // a year of registers ran a dozen times per student (seconds for a large school's scores).
    name: 'student_risk_scores',
    step: 111,
    select: `
WITH st AS MATERIALIZED (
  SELECT id, school_id, class_id, attendance_present + attendance_absent + attendance_late AS marked,
    attendance_percentage, average_percentage_difference
  FROM student_academic_stats
)
SELECT st.id AS student_id, st.school_id, st.class_id,
  round(w.attendance_weight * (CASE WHEN st.marked = 0 THEN 0
                                    ELSE 1 - COALESCE(st.attendance_percentage, 100) / 100.0 END), 2) AS attendance_risk,
  round(w.grade_weight * (CASE WHEN st.average_percentage_difference < 0
                               THEN min(1.0, -st.average_percentage_difference / 100.0) ELSE 0 END), 2) AS grade_risk,
  round(min(w.disciplinary_weight, 5.0 * (
      SELECT count(*) FROM disciplinary_records dr
      WHERE dr.student_id = st.id AND ${live('dr')} AND dr.date >= date('now', '-90 days'))), 2) AS disciplinary_risk,
  round(CASE
      WHEN COALESCE(w.engagement_weight, 0) = 0 THEN 0
      WHEN en.id IS NULL THEN 0
      WHEN en.last_active_day IS NULL THEN w.engagement_weight
      ELSE w.engagement_weight * min(1.0, max(0.0, julianday(date('now')) - julianday(en.last_active_day)) / 14.0)
    END, 2) AS engagement_risk
FROM st
JOIN risk_weights w ON w.school_id = st.school_id
LEFT JOIN student_engagement en ON en.id = st.id`,
  },
  {
    name: 'student_risk_summary',
    step: 111,
    select: `
SELECT student_id, school_id, class_id, student_external_id, first_name, last_name, class_name,
  attendance_risk, grade_risk, disciplinary_risk, engagement_risk,
  round(total, 2) AS total_risk_score,
  CASE WHEN total >= 60 THEN 'HIGH' WHEN total >= 30 THEN 'MEDIUM' ELSE 'LOW' END AS risk_band
FROM (
  SELECT r.student_id, r.school_id, r.class_id, s.student_id AS student_external_id, s.first_name, s.last_name,
    (SELECT c.name FROM class_sections cs JOIN classes c ON c.id = cs.class_id WHERE cs.id = r.class_id) AS class_name,
    r.attendance_risk, r.grade_risk, r.disciplinary_risk, r.engagement_risk,
    r.attendance_risk + r.grade_risk + r.disciplinary_risk + r.engagement_risk AS total
  FROM student_risk_scores r
  JOIN students s ON s.id = r.student_id
)`,
  },
];
