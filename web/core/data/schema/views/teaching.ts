/** Views of attendance, exams, grades, reports and teaching material. */
import {
  type ViewDefinition,
  live,
  refId,
  refModel,
  schoolOrTeacherRef,
  sectionWithClass,
  sessionObject,
  studentObject,
  teacherName,
  termObject,
} from './sql.ts';

/** {id, firstName, lastName, image} of the teacher `teacherIdExpr`, or NULL. */
function teacherWithImage(teacherIdExpr: string): string {
  return `(SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name, 'image', te.image) FROM teachers te WHERE te.id = ${teacherIdExpr})`;
}

export const ATTENDANCE_EXAM_GRADE_TEACHING_VIEWS: readonly ViewDefinition[] = [
  {
    name: 'attendance_with_details',
    step: 113,
    select: `
SELECT a.id, a.school_id, a.student_id, a.class_id, a.term_id, a.date, a.status, a.late, a.marked_by, a.source,
  a.reason, a.timein, a.timeout, a.updated_at, a.is_dirty,
  ${studentObject('a.student_id')} AS student,
  (SELECT json_object('id', c.id, 'name', c.name)
    FROM class_sections cs JOIN classes c ON c.id = cs.class_id WHERE cs.id = a.class_id) AS class,
  ${termObject('a.term_id')} AS term
FROM attendance a`,
  },
  {
    name: 'staff_attendance_with_details',
    step: 105,
    select: `
SELECT sa.id, sa.school_id, sa.staff_id, sa.staff_type, sa.date, sa.status, sa.late, sa.early_departure,
  sa.sign_in_time, sa.sign_out_time, sa.reason, sa.notes, sa.marked_by, sa.term_id, sa.location, sa.updated_at,
  sa.is_dirty,
  CASE sa.staff_type
    WHEN 'Teacher' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name,
        'email', x.email, 'staffType', 'Teacher', 'image', x.image) FROM teachers x WHERE x.id = sa.staff_id)
    WHEN 'NonTeachingStaff' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name,
        'email', x.email, 'staffType', 'NonTeachingStaff', 'image', x.image) FROM non_teaching_staff x WHERE x.id = sa.staff_id)
  END AS staff
FROM staff_attendance sa`,
  },
  {
    name: 'class_attendance_summary',
    step: 105,
    select: `
SELECT ca.id, ca.school_id, ca.class_id, ca.term_id, ca.date, ca.updated_at, ca.is_dirty,
  (SELECT json_object('id', c.id, 'name', c.name) FROM classes c WHERE c.id = ca.class_id) AS class,
  (SELECT json_group_array(json_object('id', a.id, 'studentId', a.student_id, 'status', a.status, 'late', a.late,
      'timein', a.timein, 'timeout', a.timeout))
    FROM attendance a WHERE a.class_id = ca.class_id AND a.date = ca.date) AS records,
  (SELECT count(*) FROM attendance a WHERE a.class_id = ca.class_id AND a.date = ca.date) AS total_records,
  (SELECT sum(a.status = 'PRESENT') FROM attendance a WHERE a.class_id = ca.class_id AND a.date = ca.date) AS present_count,
  (SELECT sum(a.status = 'ABSENT') FROM attendance a WHERE a.class_id = ca.class_id AND a.date = ca.date) AS absent_count,
  (SELECT sum(a.late = 1) FROM attendance a WHERE a.class_id = ca.class_id AND a.date = ca.date) AS late_count
FROM class_attendance ca`,
  },
  {
    name: 'exams_with_event',
    step: 87,
    select: `
SELECT e.id, e.school_id, e.session_id, e.term_id, e.cass_id, e.name, e.instructions, e.accept_responses,
  e.is_finalized, e.type_ids, e.updated_at, e.created_at, e.is_dirty, e.exam_category, e.target_class,
  (SELECT json_object('id', ev.id, 'startDate', ev.start_date, 'endDate', ev.end_date, 'type', ev.type)
    FROM events ev WHERE ${refId('ev.ref')} = e.id LIMIT 1) AS event,
  ${sessionObject('e.session_id')} AS session,
  ${termObject('e.term_id')} AS term,
  e.settings,
  (SELECT count(*) FROM exam_types et WHERE et.exam_id = e.id) AS total_types
FROM exams e`,
  },
  {
    name: 'exams_with_types',
    step: 105,
    select: `
SELECT e.id, e.school_id, e.session_id, e.term_id, e.cass_id, e.name, e.instructions, e.accept_responses,
  e.is_finalized, e.settings, e.updated_at, e.is_dirty,
  (SELECT json_group_array(json_object('id', et.id, 'type', et.type, 'isActive', et.is_active,
      'timeAllowed', et.time_allowed, 'eventId', et.event_id, 'settings', et.settings))
    FROM exam_types et WHERE et.exam_id = e.id) AS types,
  (SELECT count(*) FROM exam_types et WHERE et.exam_id = e.id) AS total_types
FROM exams e`,
  },
  {
    name: 'exam_types_with_questions',
    step: 74,
    select: `
SELECT et.id, et.school_id, et.exam_id, et.event_id, et.type, et.is_active, et.time_allowed, et.settings,
  et.student_overrides, et.invigilator_ids, et.updated_at, et.created_at, et.is_dirty,
  (SELECT json_object('id', ev.id, 'startDate', ev.start_date, 'endDate', ev.end_date, 'startTime', ev.start_time,
      'endTime', ev.end_time, 'type', ev.type)
    FROM events ev WHERE ev.id = et.event_id) AS event,
  (SELECT json_group_array(json_object('id', q.id, 'paper', q.paper, 'totalPoints', q.total_points, 'status', q.status))
    FROM questions q WHERE q.exam_type_id = et.id) AS questions,
  (SELECT count(*) FROM questions q WHERE q.exam_type_id = et.id) AS total_questions
FROM exam_types et`,
  },
  {
    name: 'student_exam_sessions_with_details',
    step: 105,
    select: `
SELECT ses.id, ses.school_id, ses.student_id, ses.exam_id, ses.exam_type_id, ses.status, ses.started_at,
  ses.submitted_at, ses.paused_at, ses.time_allowed_secs, ses.time_used_secs, ses.violations, ses.attempt_number,
  ses.questions_answered, ses.total_questions, ses.responses, ses.last_target, ses.updated_at, ses.is_dirty,
  (SELECT json_object('id', st.id, 'studentId', st.student_id, 'firstName', st.first_name, 'lastName', st.last_name)
    FROM students st WHERE st.id = ses.student_id) AS student,
  (SELECT json_object('id', e.id, 'name', e.name, 'sessionId', e.session_id, 'termId', e.term_id, 'isFinalized', e.is_finalized)
    FROM exams e WHERE e.id = ses.exam_id) AS exam,
  (SELECT json_object('id', et.id, 'type', et.type, 'timeAllowed', et.time_allowed, 'isActive', et.is_active)
    FROM exam_types et WHERE et.id = ses.exam_type_id) AS exam_type
FROM student_exam_sessions ses`,
  },
  {
    name: 'questions_with_details',
    step: 89,
    select: `
SELECT q.id, q.school_id, q.exam_id, q.exam_type_id, q.subject_id, q.teacher_id, q.class_num, q.paper, q.status,
  q.instructions, q.total_points, q.total_questions, q.updated_at, q.created_at, q.sections, q.stats, q.comments,
  q.tags, q.options, q.grade_ids, q.no_of_grades, q.has_open_flags,
  (SELECT json_object('id', sb.id, 'name', sb.name) FROM subjects sb WHERE sb.id = q.subject_id) AS subject,
  ${teacherWithImage('q.teacher_id')} AS teacher,
  (SELECT json_object('id', e.id, 'name', e.name, 'session', ${sessionObject('e.session_id')})
    FROM exams e WHERE e.id = q.exam_id) AS exam,
  (SELECT json_object('id', et.id, 'type', et.type) FROM exam_types et WHERE et.id = q.exam_type_id) AS "examType"
FROM questions q
WHERE ${live('q')}`,
  },
  {
    // Entrance-exam results are about candidates, not about how enrolled
    // students are doing, so statistics leave them out.
    name: 'grade_records_internal',
    step: 86,
    select: `
SELECT gr.*
FROM grade_records gr
LEFT JOIN questions q ON q.id = gr.question_id
LEFT JOIN exams e ON e.id = q.exam_id
WHERE ${live('gr')} AND COALESCE(e.exam_category, 'INTERNAL') <> 'ENTRANCE'`,
  },
  {
    name: 'grade_records_with_details',
    step: 88,
    select: `
SELECT gr.id, gr.school_id, gr.student_id, gr.subject_id, gr.question_id, gr.cass_id, gr.term_id,
  gr.terminal_report_id, gr.type, gr.attempts, gr.percentage, gr.total_points, gr.total_questions, gr.comment,
  gr.ai_used, gr.ai_overall_feedback, gr.ai_total_score, gr.ai_max_possible_score, gr.review_status, gr.reviewed_by,
  gr.reviewed_at, gr.teacher_total_score, gr.teacher_overall_feedback, gr.created_by, gr.submitted_answers,
  gr.ai_answers, gr.created_at, gr.updated_at, gr.is_dirty, gr.deletion_status, gr.deletion_requested_by,
  gr.deletion_requested_at, gr.deletion_reason, gr.deletion_reviewed_by, gr.deletion_reviewed_at,
  gr.deletion_rejection_reason, gr.regraded_at, gr.modification_lock, gr.modification_history,
  gr.modification_request_status, gr.modification_requested_by, gr.modification_requested_at,
  gr.modification_request_reason, gr.modification_reviewed_by, gr.modification_reviewed_at,
  gr.modification_rejection_reason,
  ${studentObject('gr.student_id')} AS student,
  (SELECT json_object('id', sb.id, 'name', sb.name, 'type', sb.type) FROM subjects sb WHERE sb.id = gr.subject_id) AS subject,
  (SELECT json_object('id', q.id, 'paper', q.paper, 'totalPoints', q.total_points, 'status', q.status)
    FROM questions q WHERE q.id = gr.question_id) AS question
FROM grade_records gr
WHERE ${live('gr')}`,
  },
  {
    name: 'terminal_reports_with_details',
    step: 110,
    select: `
SELECT tr.id, tr.school_id, tr.student_id, tr.class_id, tr.class_teacher_id, tr.session_id, tr.term_id, tr.class_no,
  tr.year, tr.position, tr.status, tr.is_auto_generated, tr.generated_at, tr.submitted_at, tr.reviewed_at,
  tr.acknowledged_at, tr.overall_average, tr.parent_feedback, tr.academic_progress, tr.stats, tr.affective_areas,
  tr.psychomotor_skills, tr.cognitive_skills, tr.extracurriculars, tr.attendance_summary, tr.remarks, tr.grade_ids,
  tr.acknowledged_by, tr.updated_at, tr.is_dirty,
  ${studentObject('tr.student_id')} AS student,
  ${teacherName('tr.class_teacher_id')} AS class_teacher,
  ${sessionObject('tr.session_id')} AS session,
  ${termObject('tr.term_id')} AS term,
  ${sectionWithClass('tr.class_id')} AS class,
  (SELECT count(*) FROM disciplinary_records dr
    WHERE dr.student_id = tr.student_id AND dr.term_id = tr.term_id) AS disciplinary_record_count
FROM terminal_reports tr`,
  },
  {
    name: 'mid_term_reports_with_details',
    step: 110,
    select: `
SELECT mr.id, mr.school_id, mr.student_id, mr.class_id, mr.teacher_id, mr.term_id, mr.midterm_period_start,
  mr.midterm_period_end, mr.status, mr.is_auto_generated, mr.attendance_percentage, mr.overall_gpa,
  mr.overall_performance, mr.academic_progress, mr.behavioral_notes, mr.strengths, mr.areas_for_improvement,
  mr.recommendations, mr.academic_goals, mr.teacher_comments, mr.parent_comments, mr.acknowledged_by,
  mr.generated_at, mr.submitted_at, mr.reviewed_at, mr.acknowledged_at, mr.updated_at, mr.is_dirty,
  ${studentObject('mr.student_id')} AS student,
  ${teacherName('mr.teacher_id')} AS teacher,
  ${termObject('mr.term_id')} AS term,
  ${sectionWithClass('mr.class_id')} AS class
FROM mid_term_reports mr`,
  },
  {
    name: 'weekly_reports_with_details',
    step: 105,
    select: `
SELECT wr.id, wr.school_id, wr.student_id, wr.class_id, wr.teacher_id, wr.term_id, wr.week_start, wr.week_end,
  wr.status, wr.attendance_percentage, wr.behavioral_notes, wr.academic_progress, wr.strengths,
  wr.areas_for_improvement, wr.teacher_comments, wr.parent_comments, wr.is_auto_generated, wr.overall_performance,
  wr.submitted_at, wr.reviewed_at, wr.reviewed_by, wr.acknowledged_at, wr.acknowledged_by, wr.is_sent, wr.is_sent_at,
  wr.updated_at, wr.is_dirty,
  ${studentObject('wr.student_id')} AS student,
  ${teacherName('wr.teacher_id')} AS teacher,
  ${termObject('wr.term_id')} AS term,
  ${schoolOrTeacherRef('wr.reviewed_by')} AS reviewed_by_resolved,
  ${schoolOrTeacherRef('wr.acknowledged_by')} AS acknowledged_by_resolved
FROM weekly_reports wr`,
  },
  {
    name: 'disciplinary_records_with_student',
    step: 105,
    select: `
SELECT dr.id, dr.school_id, dr.student_id, dr.reported_by_id, dr.term_id, dr.session_id, dr.date, dr.type,
  dr.severity, dr.title, dr.description, dr.action_taken, dr.resolution, dr.is_resolved, dr.resolved_date,
  dr.parent_notified, dr.witnesses, dr.attachments, dr.updated_at, dr.is_dirty,
  (SELECT json_object('id', st.id, 'studentId', st.student_id, 'firstName', st.first_name, 'lastName', st.last_name,
      'image', st.image, 'classId', st.class_id)
    FROM students st WHERE st.id = dr.student_id) AS student,
  (SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name, 'role', te.role)
    FROM teachers te WHERE te.id = dr.reported_by_id) AS reported_by
FROM disciplinary_records dr`,
  },
  {
    name: 'disciplinary_records_with_details',
    step: 105,
    select: `
SELECT dr.id, dr.school_id, dr.student_id, dr.term_id, dr.session_id, dr.date, dr.title, dr.category, dr.severity,
  dr.description, dr.action_taken, dr.resolution, dr.witnesses, dr.attachments, dr.status, dr.parent_notified,
  dr.updated_at, dr.is_dirty,
  (SELECT json_object('id', st.id, 'studentId', st.student_id, 'firstName', st.first_name, 'lastName', st.last_name)
    FROM students st WHERE st.id = dr.student_id) AS student,
  ${termObject('dr.term_id')} AS term,
  CASE ${refModel('dr.reported_by')}
    WHEN 'Staff' THEN (SELECT json_object('id', sf.id, 'model', 'Staff', 'firstName', sf.first_name, 'lastName', sf.last_name)
                       FROM staff sf WHERE sf.id = ${refId('dr.reported_by')} LIMIT 1)
    WHEN 'School' THEN json_object('id', ${refId('dr.reported_by')}, 'model', 'School')
  END AS reported_by
FROM disciplinary_records dr`,
  },
  {
    name: 'assignments_with_details',
    step: 127,
    select: `
SELECT a.id, a.school_id, a.course_id, a.created_at, a.title, a.description, a.assignment_type, a.status,
  a.instructions, a.questions, a.resources, a.due_date, a.allow_late_submissions, a.allow_responses, a.total_points,
  a.is_graded, a.is_overdue, a.grade_entries, a.submissions, a.submission_count, a.submission_rate, a.graded_count,
  a.average_score, a.updated_at, a.is_dirty, a.class_id, a.teacher_id, a.week_number, a.scheme_of_work_week_id,
  a.opens_at, a.subject_id, a.term_id,
  (SELECT json_object('id', sb.id, 'name', sb.name) FROM subjects sb WHERE sb.id = a.subject_id) AS subject,
  ${teacherWithImage('a.teacher_id')} AS teacher,
  ${sectionWithClass('a.class_id')} AS class,
  ${termObject('a.term_id')} AS term
FROM assignments a
WHERE ${live('a')}`,
  },
  {
    name: 'teaching_aids_with_details',
    step: 105,
    select: `
SELECT ta.id, ta.school_id, ta.teacher_id, ta.subject_id, ta.title, ta.description, ta.type, ta.url, ta.file_size,
  ta.is_public, ta.class_level, ta.tags, ta.class_ids, ta.updated_at, ta.is_dirty,
  ${teacherName('ta.teacher_id')} AS teacher,
  (SELECT json_object('id', sb.id, 'name', sb.name, 'type', sb.type) FROM subjects sb WHERE sb.id = ta.subject_id) AS subject
FROM teaching_aids ta`,
  },
];
