/** Views of people and school structure: names, counts and lists around a person or class. */
import {
  type ViewDefinition,
  isAmong,
  jsonArrayOf,
  jsonCount,
  live,
  refId,
  schoolObject,
  sessionObject,
  teacherName,
} from './sql.ts';
import { currentStudentSql } from '../../analytics/sqlFragments.ts';

const STAFF_SHARED_COLUMNS = `title, first_name, last_name, email, phone, dob, sex, image, role, status, is_active,
  employment_type, employment_date, salary, experience_years, qualification, last_login, department`;
const STAFF_TRAILING_COLUMNS = `address, documents, emergency_contact, bank_details, valid_id, certifications,
  assigned_duties, permissions, push_subscriptions, updated_at, is_dirty, _deleted, deleted_at`;

/** {id, title, firstName, lastName, staffType} of a teacher or non-teaching staff member. */
function personWithType(alias: string, staffType: string): string {
  return `json_object('id', ${alias}.id, 'title', ${alias}.title, 'firstName', ${alias}.first_name, 'lastName', ${alias}.last_name, 'staffType', '${staffType}')`;
}

/** {id, title, name...} of events whose reference points at `ownerIdExpr`. */
function eventsOf(ownerIdExpr: string): string {
  return `(SELECT json_group_array(json_object('id', ev.id, 'title', ev.title, 'startDate', ev.start_date, 'endDate', ev.end_date, 'type', ev.type))
      FROM events ev WHERE ${refId('ev.ref')} = ${ownerIdExpr})`;
}

/**
 * The students of a section: those on the roll whose record places them there, together with any
 * the section's own list names. The school's server does not keep that list, so a count of it
 * alone reads 0 for a full class and misses a student registered on this computer.
 */
function sectionRollCount(alias: string): string {
  return `(SELECT count(*) FROM (
      SELECT st.id FROM students st WHERE st.class_id = ${alias}.id AND ${currentStudentSql('st')}
      UNION
      SELECT CASE WHEN je.type = 'object' THEN json_extract(je.value, '$.id') ELSE je.value END
        FROM json_each(${jsonArrayOf(`${alias}.student_ids`)}) je))`;
}

export const PEOPLE_AND_STRUCTURE_VIEWS: readonly ViewDefinition[] = [
  {
    name: 'staff',
    step: 116,
    select: `
SELECT id, school_id, 'Teacher' AS staff_type, ${STAFF_SHARED_COLUMNS}, attendance_rate, ${STAFF_TRAILING_COLUMNS}
FROM teachers
UNION ALL
SELECT id, school_id, 'NonTeachingStaff' AS staff_type, ${STAFF_SHARED_COLUMNS}, NULL AS attendance_rate, ${STAFF_TRAILING_COLUMNS}
FROM non_teaching_staff`,
  },
  {
    name: 'teacher_full_profile',
    step: 116,
    select: `
SELECT t.id, t.school_id, t.staff_type, t.title, t.first_name, t.last_name, t.email, t.phone, t.dob, t.sex, t.image,
  t.role, t.status, t.is_active, t.employment_type, t.employment_date, t.salary, t.experience_years, t.qualification,
  t.last_login, t.specialization, t.department, t.class_teacher, t.department_head, t.teaching_load,
  t.teaching_load_breakdown, t.student_ratings, t.lesson_plans_submitted, t.no_of_questions, t.no_of_subjects,
  t.no_of_students, t.attendance_rate, t.class_section_id, t.availability_id, t.teaching_license, t.created_at,
  t.updated_at, t.is_dirty, t._deleted, t.deleted_at, t.address, t.address_coordinates, t.emergency_contact,
  t.bank_details, t.valid_id, t.certifications, t.assigned_duties, t.permissions, t.push_subscriptions,
  t.qualifications, t.documents, t.performance_reviews,
  ${schoolObject('t.school_id')} AS school,
  (SELECT json_object('id', cs.id, 'section', cs.section, 'department', cs.department,
      'class', (SELECT json_object('id', c.id, 'name', c.name, 'classNum', c.class_num) FROM classes c WHERE c.id = cs.class_id))
    FROM class_sections cs WHERE cs.id = t.class_section_id) AS class,
  (SELECT json_group_array(json_object('id', sa.id, 'classes', sa.classes,
      'subject', (SELECT json_object('id', sb.id, 'name', sb.name) FROM subjects sb WHERE sb.id = sa.subject_id)))
    FROM subject_assignments sa WHERE sa.teacher_id = t.id) AS subjects,
  (SELECT json_group_array(json_object('id', ta.id, 'title', ta.title, 'type', ta.type, 'url', ta.url,
      'isPublic', ta.is_public, 'dateUploaded', ta.date_uploaded))
    FROM teaching_aids ta WHERE ta.teacher_id = t.id) AS teaching_aids,
  (SELECT json_group_array(json_object('id', ra.id, 'date', ra.date, 'status', ra.status, 'late', ra.late,
      'earlyDeparture', ra.early_departure, 'signInTime', ra.sign_in_time, 'signOutTime', ra.sign_out_time))
    FROM (SELECT * FROM staff_attendance sa WHERE sa.staff_id = t.id ORDER BY sa.date DESC LIMIT 30) ra) AS recent_attendance,
  (SELECT count(*) FROM questions q WHERE q.teacher_id = t.id) AS question_count
FROM teachers t`,
  },
  {
    name: 'non_teaching_staff_with_details',
    step: 116,
    select: `
SELECT n.id, n.school_id, n.title, n.first_name, n.last_name, n.email, n.phone, n.dob, n.sex, n.image, n.role,
  n.role_category, n.status, n.is_active, n.employment_type, n.employment_date, n.salary, n.experience_years,
  n.qualification, n.last_login, n.department, n.shift, n.supervisor_id, n.updated_at, n.is_dirty, n._deleted,
  n.deleted_at, n.address, n.documents, n.emergency_contact, n.bank_details, n.valid_id, n.certifications,
  n.assigned_duties, n.permissions, n.push_subscriptions, n.subordinate_ids, n.assigned_equipment, n.license,
  ${schoolObject('n.school_id')} AS school,
  COALESCE(
    (SELECT ${personWithType('sv', 'Teacher')} FROM teachers sv WHERE sv.id = n.supervisor_id),
    (SELECT ${personWithType('sv', 'NonTeachingStaff')} FROM non_teaching_staff sv WHERE sv.id = n.supervisor_id)
  ) AS supervisor,
  (SELECT json_group_array(json(sub.person)) FROM (
      SELECT ${personWithType('x', 'Teacher')} AS person FROM teachers x WHERE ${isAmong('x.id', 'n.subordinate_ids')}
      UNION ALL
      SELECT ${personWithType('x', 'NonTeachingStaff')} FROM non_teaching_staff x WHERE ${isAmong('x.id', 'n.subordinate_ids')}
    ) sub) AS subordinates
FROM non_teaching_staff n`,
  },
  {
    name: 'students_with_class',
    step: 85,
    select: `
SELECT s.id, s.school_id, s.student_id, s.first_name, s.last_name, s.subject_ids, s.email, s.phone, s.dob, s.sex,
  s.image, s.role, s.status, s.is_active, s.gpa, s.behavioral_points, s.year_admitted, s.class_id, s.address,
  s.guardians, s.updated_at, s.is_dirty, s.average_percentage, s.department, s.nationality, s.religion, s.house,
  s.soo, s.preferred_language, s.transportation_system, s.no_of_subjects, s.hobbies, s.health_info,
  s.transportation, s.infractions, s.awards, s.is_external_candidate, s.external_exam_type_id, s.has_seen_exam_guide,
  ${jsonCount('s.awards')} AS no_of_awards,
  (SELECT json_group_array(json_object('id', cl.id, 'name', cl.name, 'category', cl.category))
    FROM clubs cl WHERE ${isAmong('cl.id', 's.extracurricular_ids')}) AS extracurriculars,
  (SELECT json_object('id', cs.id, 'section', cs.section,
      'classTeacher', ${teacherName('cs.class_teacher_id')},
      'class', (SELECT json_object('id', c.id, 'name', c.name, 'classNum', c.class_num, 'year', c.year) FROM classes c WHERE c.id = cs.class_id))
    FROM class_sections cs WHERE cs.id = s.class_id) AS class
FROM students s`,
  },
  {
    name: 'student_full_profile',
    step: 105,
    select: `
SELECT s.id, s.school_id, s.student_id, s.first_name, s.last_name, s.email, s.phone, s.dob, s.sex, s.image, s.status,
  s.is_active, s.gpa, s.behavioral_points, s.year_admitted, s.class_id, s.address, s.guardians, s.health_info,
  s.updated_at, s.is_dirty,
  (SELECT json_object('id', c.id, 'name', c.name, 'classNum', c.class_num, 'year', c.year)
    FROM class_sections cs JOIN classes c ON c.id = cs.class_id WHERE cs.id = s.class_id) AS class,
  (SELECT json_object('id', tr.id, 'sessionId', tr.session_id, 'termId', tr.term_id, 'position', tr.position,
      'overallAverage', tr.overall_average, 'status', tr.status)
    FROM terminal_reports tr WHERE tr.student_id = s.id ORDER BY tr.updated_at DESC LIMIT 1) AS latest_terminal_report,
  (SELECT count(*) FROM disciplinary_records dr WHERE dr.student_id = s.id) AS disciplinary_count,
  (SELECT json_object('total', count(*), 'paid', sum(p.amount), 'balance', sum(p.balance))
    FROM payments p WHERE p.student_id = s.id) AS payment_summary
FROM students s`,
  },
  {
    name: 'teachers_with_availability',
    step: 105,
    select: `
SELECT t.id, t.school_id, t.first_name, t.last_name, t.email, t.phone, t.specialization, t.department,
  t.class_teacher, t.department_head, t.teaching_load, t.student_ratings, t.status, t.is_active,
  t.class_section_id, t.updated_at, t.is_dirty, t.image,
  (SELECT json_object('id', av.id, 'availability', av.availability, 'fixedSchedules', av.fixed_schedules,
      'temporarySchedules', av.temporary_schedules)
    FROM teacher_availability av WHERE av.teacher_id = t.id LIMIT 1) AS availability,
  (SELECT json_group_array(json_object('id', sa.id,
      'subject', (SELECT json_object('id', sb.id, 'name', sb.name) FROM subjects sb WHERE sb.id = sa.subject_id)))
    FROM subject_assignments sa WHERE sa.teacher_id = t.id) AS subjects
FROM teachers t`,
  },
  {
    name: 'sessions_with_terms',
    step: 105,
    select: `
SELECT s.id, s.school_id, s.year, s.no_of_terms, s.current_term, s.description, s.is_active, s.attachments,
  s.updated_at, s.is_dirty,
  (SELECT json_group_array(json_object('id', t.id, 'name', t.name, 'start', t.start, 'end', t."end",
      'holidayIds', t.holiday_ids, 'cassIds', t.cass_ids))
    FROM terms t WHERE t.session_id = s.id) AS terms,
  ${eventsOf('s.id')} AS events,
  (SELECT group_concat(t.id, ',') FROM terms t WHERE t.session_id = s.id) AS term_ids_flat,
  (SELECT count(*) FROM terms t WHERE t.session_id = s.id) AS total_terms
FROM sessions s`,
  },
  {
    name: 'terms_with_cass',
    step: 105,
    select: `
SELECT t.id, t.session_id, t.school_id, t.name, t.start, t."end", t.holiday_ids, t.updated_at, t.is_dirty,
  (SELECT json_group_array(json_object('id', c.id, 'name', c.name, 'percentage', c.percentage))
    FROM cass c WHERE c.term_id = t.id) AS cass_entries,
  ${eventsOf('t.id')} AS holidays,
  (SELECT group_concat(c.id, ',') FROM cass c WHERE c.term_id = t.id) AS cass_ids_flat,
  (SELECT group_concat(ev.id, ',') FROM events ev WHERE ${refId('ev.ref')} = t.id) AS holiday_ids_flat,
  (SELECT count(*) FROM cass c WHERE c.term_id = t.id) AS total_cass,
  (SELECT count(*) FROM events ev WHERE ${refId('ev.ref')} = t.id) AS total_holidays
FROM terms t`,
  },
  {
    // Terms come in their real order: the order of the session's term_ids,
    // whose elements are {id} objects or bare ids; terms it does not list follow by start.
    name: 'sessions_with_terms_and_cass',
    step: 119,
    select: `
SELECT s.id, s.school_id, s.year, s.no_of_terms, s.current_term, s.description, s.is_active, s.updated_at,
  (SELECT json_group_array(json(ordered.term)) FROM (
      SELECT json_object('id', t.id, 'name', t.name, 'start', t.start, 'end', t."end",
          'cass', (SELECT json_group_array(json_object('id', c.id, 'name', c.name, 'percentage', c.percentage, 'dueDate', c.due_date))
                   FROM cass c WHERE c.term_id = t.id)) AS term,
        (SELECT min(listed.key) FROM json_each(${jsonArrayOf('s.term_ids')}) listed
          WHERE (CASE WHEN listed.type = 'object' THEN json_extract(listed.value, '$.id') ELSE listed.value END) = t.id) AS position
      FROM terms t
      WHERE t.session_id = s.id AND ${live('t')}
      ORDER BY position IS NULL, position, t.start, t.name
    ) ordered) AS terms,
  (SELECT count(*) FROM terms t WHERE t.session_id = s.id AND ${live('t')}) AS total_terms
FROM sessions s`,
  },
  {
    name: 'classes_with_sections',
    step: 83,
    select: `
SELECT c.id, c.school_id, c.name, c.category, c.class_num, c.status, c.year, c.updated_at, c.is_dirty,
  (SELECT json_group_array(json_object('id', cs.id, 'section', cs.section, 'department', cs.department,
      'classTeacherId', cs.class_teacher_id,
      'classTeacher', (SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name, 'email', te.email)
                       FROM teachers te WHERE te.id = cs.class_teacher_id),
      'roomFacilityId', cs.room_facility_id, 'studentIds', cs.student_ids, 'teacherIds', cs.teacher_ids))
    FROM class_sections cs WHERE cs.class_id = c.id) AS sections,
  (SELECT count(*) FROM class_sections cs WHERE cs.class_id = c.id) AS total_sections
FROM classes c`,
  },
  {
    name: 'class_sections_with_details',
    step: 117,
    select: `
SELECT cs.id, cs.school_id, cs.class_id, cs.class_teacher_id, cs.room_facility_id, cs.section, cs.department,
  cs.teacher_ids, cs.student_ids, cs.assignment_ids, cs.attendance_ids, cs.timetable_ids, cs.updated_at, cs.is_dirty,
  COALESCE(c.status, 'ACTIVE') AS class_status,
  CASE WHEN c.id IS NULL THEN NULL
       ELSE json_object('id', c.id, 'name', c.name, 'classNum', c.class_num, 'status', COALESCE(c.status, 'ACTIVE')) END AS class,
  (SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name, 'email', te.email)
    FROM teachers te WHERE te.id = cs.class_teacher_id) AS class_teacher,
  (SELECT json_object('id', f.id, 'name', f.name, 'type', f.type, 'capacity', f.capacity, 'location', f.location)
    FROM facilities f WHERE f.id = cs.room_facility_id) AS room_facility,
  ${sectionRollCount('cs')} AS student_count
FROM class_sections cs
LEFT JOIN classes c ON c.id = cs.class_id`,
  },
  {
    name: 'subjects_with_assignments',
    step: 105,
    select: `
SELECT sb.id, sb.school_id, sb.name, sb.category, sb.type, sb.updated_at, sb.is_dirty,
  (SELECT json_group_array(json_object('id', sa.id, 'teacher', ${teacherName('sa.teacher_id')},
      'classes', sa.classes, 'createdAt', sa.created_at))
    FROM subject_assignments sa WHERE sa.subject_id = sb.id) AS assignments,
  (SELECT count(*) FROM subject_assignments sa WHERE sa.subject_id = sb.id) AS total_assignments
FROM subjects sb`,
  },
  {
    name: 'subjects_with_teachers',
    step: 105,
    select: `
SELECT sb.id, sb.school_id, sb.name, sb.category, sb.type, sb.updated_at,
  (SELECT json_group_array(json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name,
      'assignmentId', sa.id, 'classes', sa.classes))
    FROM subject_assignments sa LEFT JOIN teachers te ON te.id = sa.teacher_id
    WHERE sa.subject_id = sb.id) AS teachers,
  (SELECT count(*) FROM subject_assignments sa WHERE sa.subject_id = sb.id) AS total_assignments
FROM subjects sb`,
  },
  {
    name: 'subject_assignments_with_details',
    step: 105,
    select: `
SELECT sa.id, sa.school_id, sa.subject_id, sa.teacher_id, sa.classes, sa.created_at, sa.updated_at, sa.is_dirty,
  (SELECT json_object('id', sb.id, 'name', sb.name, 'category', sb.category, 'type', sb.type)
    FROM subjects sb WHERE sb.id = sa.subject_id) AS subject,
  ${teacherName('sa.teacher_id')} AS teacher
FROM subject_assignments sa`,
  },
  {
    name: 'timetables_with_details',
    step: 105,
    select: `
SELECT tt.id, tt.school_id, tt.class_id, tt.session_id, tt.term_id, tt.constraint_id, tt.is_active, tt.generated_at,
  tt.generated_by, tt.schedule, tt.updated_at, tt.is_dirty,
  (SELECT json_object('id', c.id, 'name', c.name, 'classNum', c.class_num, 'year', c.year)
    FROM classes c WHERE c.id = tt.class_id) AS class,
  ${sessionObject('tt.session_id')} AS session,
  (SELECT json_object('id', tc.id, 'category', tc.category, 'version', tc.version, 'constraints', tc.constraints)
    FROM timetable_constraints tc WHERE tc.id = tt.constraint_id) AS timetable_constraint
FROM timetables tt`,
  },
  {
    name: 'timetable_constraints_with_details',
    step: 105,
    select: `
SELECT tc.id, tc.school_id, tc.category, tc.version, tc.constraints, tc.updated_at, tc.is_dirty,
  ${schoolObject('tc.school_id')} AS school,
  ${jsonCount('tc.constraints')} AS total_days,
  (SELECT COALESCE(sum(json_array_length(${jsonArrayOf('tc.constraints')}, day.fullkey || '.periods')), 0)
    FROM json_each(${jsonArrayOf('tc.constraints')}) day) AS total_periods
FROM timetable_constraints tc`,
  },
];
