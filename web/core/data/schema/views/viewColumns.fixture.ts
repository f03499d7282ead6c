/**
 * The columns every view must have, in order.
 * grade_records_internal is left out: it has every column of grade_records.
 */
export const VIEW_COLUMNS: Readonly<Record<string, readonly string[]>> = {
  staff: [
    'id', 'school_id', 'staff_type', 'title', 'first_name', 'last_name', 'email', 'phone', 'dob', 'sex',
    'image', 'role', 'status', 'is_active', 'employment_type', 'employment_date', 'salary',
    'experience_years', 'qualification', 'last_login', 'department', 'attendance_rate', 'address',
    'documents', 'emergency_contact', 'bank_details', 'valid_id', 'certifications', 'assigned_duties',
    'permissions', 'push_subscriptions', 'updated_at', 'is_dirty', '_deleted', 'deleted_at',
  ],
  teacher_full_profile: [
    'id', 'school_id', 'staff_type', 'title', 'first_name', 'last_name', 'email', 'phone', 'dob', 'sex',
    'image', 'role', 'status', 'is_active', 'employment_type', 'employment_date', 'salary',
    'experience_years', 'qualification', 'last_login', 'specialization', 'department', 'class_teacher',
    'department_head', 'teaching_load', 'teaching_load_breakdown', 'student_ratings',
    'lesson_plans_submitted', 'no_of_questions', 'no_of_subjects', 'no_of_students', 'attendance_rate',
    'class_section_id', 'availability_id', 'teaching_license', 'created_at', 'updated_at', 'is_dirty',
    '_deleted', 'deleted_at', 'address', 'address_coordinates', 'emergency_contact', 'bank_details',
    'valid_id', 'certifications', 'assigned_duties', 'permissions', 'push_subscriptions', 'qualifications',
    'documents', 'performance_reviews', 'school', 'class', 'subjects', 'teaching_aids', 'recent_attendance',
    'question_count',
  ],
  non_teaching_staff_with_details: [
    'id', 'school_id', 'title', 'first_name', 'last_name', 'email', 'phone', 'dob', 'sex', 'image', 'role',
    'role_category', 'status', 'is_active', 'employment_type', 'employment_date', 'salary',
    'experience_years', 'qualification', 'last_login', 'department', 'shift', 'supervisor_id', 'updated_at',
    'is_dirty', '_deleted', 'deleted_at', 'address', 'documents', 'emergency_contact', 'bank_details',
    'valid_id', 'certifications', 'assigned_duties', 'permissions', 'push_subscriptions', 'subordinate_ids',
    'assigned_equipment', 'license', 'school', 'supervisor', 'subordinates',
  ],
  students_with_class: [
    'id', 'school_id', 'student_id', 'first_name', 'last_name', 'subject_ids', 'email', 'phone', 'dob', 'sex',
    'image', 'role', 'status', 'is_active', 'gpa', 'behavioral_points', 'year_admitted', 'class_id',
    'address', 'guardians', 'updated_at', 'is_dirty', 'average_percentage', 'department', 'nationality',
    'religion', 'house', 'soo', 'preferred_language', 'transportation_system', 'no_of_subjects', 'hobbies',
    'health_info', 'transportation', 'infractions', 'awards', 'is_external_candidate',
    'external_exam_type_id', 'has_seen_exam_guide', 'no_of_awards', 'extracurriculars', 'class',
  ],
  student_full_profile: [
    'id', 'school_id', 'student_id', 'first_name', 'last_name', 'email', 'phone', 'dob', 'sex', 'image',
    'status', 'is_active', 'gpa', 'behavioral_points', 'year_admitted', 'class_id', 'address', 'guardians',
    'health_info', 'updated_at', 'is_dirty', 'class', 'latest_terminal_report', 'disciplinary_count',
    'payment_summary',
  ],
  teachers_with_availability: [
    'id', 'school_id', 'first_name', 'last_name', 'email', 'phone', 'specialization', 'department',
    'class_teacher', 'department_head', 'teaching_load', 'student_ratings', 'status', 'is_active',
    'class_section_id', 'updated_at', 'is_dirty', 'image', 'availability', 'subjects',
  ],
  sessions_with_terms: [
    'id', 'school_id', 'year', 'no_of_terms', 'current_term', 'description', 'is_active', 'attachments',
    'updated_at', 'is_dirty', 'terms', 'events', 'term_ids_flat', 'total_terms',
  ],
  terms_with_cass: [
    'id', 'session_id', 'school_id', 'name', 'start', 'end', 'holiday_ids', 'updated_at', 'is_dirty',
    'cass_entries', 'holidays', 'cass_ids_flat', 'holiday_ids_flat', 'total_cass', 'total_holidays',
  ],
  sessions_with_terms_and_cass: [
    'id', 'school_id', 'year', 'no_of_terms', 'current_term', 'description', 'is_active', 'updated_at',
    'terms', 'total_terms',
  ],
  classes_with_sections: [
    'id', 'school_id', 'name', 'category', 'class_num', 'status', 'year', 'updated_at', 'is_dirty',
    'sections', 'total_sections',
  ],
  class_sections_with_details: [
    'id', 'school_id', 'class_id', 'class_teacher_id', 'room_facility_id', 'section', 'department',
    'teacher_ids', 'student_ids', 'assignment_ids', 'attendance_ids', 'timetable_ids', 'updated_at',
    'is_dirty', 'class_status', 'class', 'class_teacher', 'room_facility', 'student_count',
  ],
  subjects_with_assignments: [
    'id', 'school_id', 'name', 'category', 'type', 'updated_at', 'is_dirty', 'assignments',
    'total_assignments',
  ],
  subjects_with_teachers: [
    'id', 'school_id', 'name', 'category', 'type', 'updated_at', 'teachers', 'total_assignments',
  ],
  subject_assignments_with_details: [
    'id', 'school_id', 'subject_id', 'teacher_id', 'classes', 'created_at', 'updated_at', 'is_dirty',
    'subject', 'teacher',
  ],
  timetables_with_details: [
    'id', 'school_id', 'class_id', 'session_id', 'term_id', 'constraint_id', 'is_active', 'generated_at',
    'generated_by', 'schedule', 'updated_at', 'is_dirty', 'class', 'session', 'timetable_constraint',
  ],
  timetable_constraints_with_details: [
    'id', 'school_id', 'category', 'version', 'constraints', 'updated_at', 'is_dirty', 'school', 'total_days',
    'total_periods',
  ],
  attendance_with_details: [
    'id', 'school_id', 'student_id', 'class_id', 'term_id', 'date', 'status', 'late', 'marked_by', 'source',
    'reason', 'timein', 'timeout', 'updated_at', 'is_dirty', 'student', 'class', 'term',
  ],
  staff_attendance_with_details: [
    'id', 'school_id', 'staff_id', 'staff_type', 'date', 'status', 'late', 'early_departure', 'sign_in_time',
    'sign_out_time', 'reason', 'notes', 'marked_by', 'term_id', 'location', 'updated_at', 'is_dirty', 'staff',
  ],
  class_attendance_summary: [
    'id', 'school_id', 'class_id', 'term_id', 'date', 'updated_at', 'is_dirty', 'class', 'records',
    'total_records', 'present_count', 'absent_count', 'late_count',
  ],
  exams_with_event: [
    'id', 'school_id', 'session_id', 'term_id', 'cass_id', 'name', 'instructions', 'accept_responses',
    'is_finalized', 'type_ids', 'updated_at', 'created_at', 'is_dirty', 'exam_category', 'target_class',
    'event', 'session', 'term', 'settings', 'total_types',
  ],
  exams_with_types: [
    'id', 'school_id', 'session_id', 'term_id', 'cass_id', 'name', 'instructions', 'accept_responses',
    'is_finalized', 'settings', 'updated_at', 'is_dirty', 'types', 'total_types',
  ],
  exam_types_with_questions: [
    'id', 'school_id', 'exam_id', 'event_id', 'type', 'is_active', 'time_allowed', 'settings',
    'student_overrides', 'invigilator_ids', 'updated_at', 'created_at', 'is_dirty', 'event', 'questions',
    'total_questions',
  ],
  student_exam_sessions_with_details: [
    'id', 'school_id', 'student_id', 'exam_id', 'exam_type_id', 'status', 'started_at', 'submitted_at',
    'paused_at', 'time_allowed_secs', 'time_used_secs', 'violations', 'attempt_number', 'questions_answered',
    'total_questions', 'responses', 'last_target', 'updated_at', 'is_dirty', 'student', 'exam', 'exam_type',
  ],
  questions_with_details: [
    'id', 'school_id', 'exam_id', 'exam_type_id', 'subject_id', 'teacher_id', 'class_num', 'paper', 'status',
    'instructions', 'total_points', 'total_questions', 'updated_at', 'created_at', 'sections', 'stats',
    'comments', 'tags', 'options', 'grade_ids', 'no_of_grades', 'has_open_flags', 'subject', 'teacher',
    'exam', 'examType',
  ],
  grade_records_with_details: [
    'id', 'school_id', 'student_id', 'subject_id', 'question_id', 'cass_id', 'term_id', 'terminal_report_id',
    'type', 'attempts', 'percentage', 'total_points', 'total_questions', 'comment', 'ai_used',
    'ai_overall_feedback', 'ai_total_score', 'ai_max_possible_score', 'review_status', 'reviewed_by',
    'reviewed_at', 'teacher_total_score', 'teacher_overall_feedback', 'created_by', 'submitted_answers',
    'ai_answers', 'created_at', 'updated_at', 'is_dirty', 'deletion_status', 'deletion_requested_by',
    'deletion_requested_at', 'deletion_reason', 'deletion_reviewed_by', 'deletion_reviewed_at',
    'deletion_rejection_reason', 'regraded_at', 'modification_lock', 'modification_history',
    'modification_request_status', 'modification_requested_by', 'modification_requested_at',
    'modification_request_reason', 'modification_reviewed_by', 'modification_reviewed_at',
    'modification_rejection_reason', 'student', 'subject', 'question',
  ],
  terminal_reports_with_details: [
    'id', 'school_id', 'student_id', 'class_id', 'class_teacher_id', 'session_id', 'term_id', 'class_no',
    'year', 'position', 'status', 'is_auto_generated', 'generated_at', 'submitted_at', 'reviewed_at',
    'acknowledged_at', 'overall_average', 'parent_feedback', 'academic_progress', 'stats', 'affective_areas',
    'psychomotor_skills', 'cognitive_skills', 'extracurriculars', 'attendance_summary', 'remarks',
    'grade_ids', 'acknowledged_by', 'updated_at', 'is_dirty', 'student', 'class_teacher', 'session', 'term',
    'class', 'disciplinary_record_count',
  ],
  mid_term_reports_with_details: [
    'id', 'school_id', 'student_id', 'class_id', 'teacher_id', 'term_id', 'midterm_period_start',
    'midterm_period_end', 'status', 'is_auto_generated', 'attendance_percentage', 'overall_gpa',
    'overall_performance', 'academic_progress', 'behavioral_notes', 'strengths', 'areas_for_improvement',
    'recommendations', 'academic_goals', 'teacher_comments', 'parent_comments', 'acknowledged_by',
    'generated_at', 'submitted_at', 'reviewed_at', 'acknowledged_at', 'updated_at', 'is_dirty', 'student',
    'teacher', 'term', 'class',
  ],
  weekly_reports_with_details: [
    'id', 'school_id', 'student_id', 'class_id', 'teacher_id', 'term_id', 'week_start', 'week_end', 'status',
    'attendance_percentage', 'behavioral_notes', 'academic_progress', 'strengths', 'areas_for_improvement',
    'teacher_comments', 'parent_comments', 'is_auto_generated', 'overall_performance', 'submitted_at',
    'reviewed_at', 'reviewed_by', 'acknowledged_at', 'acknowledged_by', 'is_sent', 'is_sent_at', 'updated_at',
    'is_dirty', 'student', 'teacher', 'term', 'reviewed_by_resolved', 'acknowledged_by_resolved',
  ],
  disciplinary_records_with_student: [
    'id', 'school_id', 'student_id', 'reported_by_id', 'term_id', 'session_id', 'date', 'type', 'severity',
    'title', 'description', 'action_taken', 'resolution', 'is_resolved', 'resolved_date', 'parent_notified',
    'witnesses', 'attachments', 'updated_at', 'is_dirty', 'student', 'reported_by',
  ],
  disciplinary_records_with_details: [
    'id', 'school_id', 'student_id', 'term_id', 'session_id', 'date', 'title', 'category', 'severity',
    'description', 'action_taken', 'resolution', 'witnesses', 'attachments', 'status', 'parent_notified',
    'updated_at', 'is_dirty', 'student', 'term', 'reported_by',
  ],
  assignments_with_details: [
    'id', 'school_id', 'course_id', 'created_at', 'title', 'description', 'assignment_type', 'status',
    'instructions', 'questions', 'resources', 'due_date', 'allow_late_submissions', 'allow_responses',
    'total_points', 'is_graded', 'is_overdue', 'grade_entries', 'submissions', 'submission_count',
    'submission_rate', 'graded_count', 'average_score', 'updated_at', 'is_dirty', 'class_id', 'teacher_id',
    'week_number', 'scheme_of_work_week_id', 'opens_at', 'subject', 'teacher', 'class', 'term',
  ],
  teaching_aids_with_details: [
    'id', 'school_id', 'teacher_id', 'subject_id', 'title', 'description', 'type', 'url', 'file_size',
    'is_public', 'class_level', 'tags', 'class_ids', 'updated_at', 'is_dirty', 'teacher', 'subject',
  ],
  payments_with_details: [
    'id', 'school_id', 'student_id', 'invoice_id', 'session_id', 'term_id', 'amount', 'payment_type',
    'payment_method', 'receipt_number', 'status', 'description', 'date', 'paystack_reference',
    'paystack_subaccount_code', 'recorded_by', 'updated_at', 'is_dirty', 'reversed_at', 'reversal_reason',
    'reconciled_at', 'reconciliation_ref', 'student', 'session', 'term', 'invoice', 'recorded_by_resolved',
  ],
  student_payments: [
    'student_id', 'school_id', 'first_name', 'last_name', 'student_number', 'payments', 'total_payments',
    'total_paid',
  ],
  invoices_with_details: [
    'id', 'school_id', 'student_id', 'session_id', 'term_id', 'items', 'total_amount', 'due_date',
    'created_by', 'updated_at', 'is_dirty', 'student', 'session', 'term', 'amount_paid', 'balance', 'status',
  ],
  expenses_with_details: [
    'id', 'school_id', 'category', 'amount', 'date', 'description', 'payee', 'session_id', 'term_id',
    'recorded_by', 'updated_at', 'is_dirty', 'session', 'term', 'recorded_by_resolved',
  ],
  scholarships_with_details: [
    'id', 'school_id', 'student_id', 'name', 'description', 'type', 'amount', 'eligibility_criteria',
    'sponsor', 'awarded_date', 'expiration_date', 'status', 'revoked_at', 'revoked_reason', 'updated_at',
    'is_dirty', 'student', 'awarded_by_resolved',
  ],
  facilities_with_details: [
    'id', 'school_id', 'name', 'description', 'type', 'category', 'capacity', 'location', 'is_available',
    'status', 'shared', 'group_name', 'updated_at', 'is_dirty', '_deleted', 'deleted_at',
    'facility_availability', 'images', 'features', 'fixed_bookings', 'school', 'booking_count',
    'upcoming_bookings', 'maintenance_logs', 'open_maintenance_count',
  ],
  equipment_with_units: [
    'id', 'school_id', 'name', 'description', 'is_grouped', 'quantity', 'type', 'images', 'updated_at',
    'is_dirty', 'units', 'total_units', 'available_units', 'in_use_units', 'under_maintenance_units',
  ],
  equipment_assignments_with_details: [
    'id', 'school_id', 'equipment_id', 'assigned_to', 'assigned_to_model', 'quantity', 'date_assigned',
    'notes', 'updated_at', 'is_dirty', 'equipment', 'assigned_to_resolved',
  ],
  transportation_with_details: [
    'id', 'school_id', 'name', 'registration_number', 'seating_capacity', 'route', 'status',
    'last_inspection_date', 'odometer_reading', 'updated_at', 'is_dirty', 'active_driver',
    'active_assignments', 'last_known_location', 'current_trip', 'completed_trip_count', 'active_trip_count',
    'open_maintenance_count',
  ],
  trip_sessions_with_details: [
    'id', 'school_id', 'vehicle_id', 'driver_id', 'route', 'purpose', 'start_time', 'end_time',
    'start_odometer', 'end_odometer', 'fuel_used', 'passenger_count', 'status', 'issues_reported', 'notes',
    'updated_at', 'is_dirty', 'vehicle', 'driver', 'distance',
  ],
  vehicle_assignments_with_details: [
    'id', 'school_id', 'vehicle_id', 'staff_id', 'role', 'start_date', 'end_date', 'status', 'notes',
    'updated_at', 'is_dirty', 'vehicle', 'staff',
  ],
  vehicle_movements_with_vehicle: [
    'id', 'school_id', 'vehicle_id', 'event', 'timestamp_val', 'driver_id', 'source', 'location',
    'updated_at', 'is_dirty', 'vehicle', 'driver',
  ],
  library_books_with_details: [
    'id', 'school_id', 'title', 'author', 'isbn', 'category', 'publisher', 'publication_year', 'total_copies',
    'image', 'status', 'updated_at', 'is_dirty', 'currently_on_loan', 'borrow_count', 'available_copies',
    'overdue_count',
  ],
  book_loans_with_details: [
    'id', 'school_id', 'book_id', 'date_borrowed', 'due_date', 'date_returned', 'condition_on_return',
    'notes', 'updated_at', 'is_dirty', 'status', 'book', 'borrower', 'issued_by',
  ],
  wards_with_details: [
    'id', 'school_id', 'name', 'sex', 'warden_id', 'assistant_warden_ids', 'description', 'status',
    'updated_at', 'is_dirty', 'warden', 'total_rooms', 'total_capacity', 'current_occupancy',
  ],
  rooms_with_details: [
    'id', 'school_id', 'ward_id', 'room_number', 'floor', 'capacity', 'sex', 'status', 'notes', 'images',
    'updated_at', 'is_dirty', 'ward', 'current_occupancy', 'occupants', 'open_maintenance_count',
  ],
  room_allocations_with_details: [
    'id', 'school_id', 'room_id', 'ward_id', 'student_id', 'session_id', 'date_allocated', 'date_vacated',
    'status', 'notes', 'updated_at', 'is_dirty', 'room', 'ward', 'student',
  ],
  duty_rosters_with_details: [
    'id', 'school_id', 'ward_id', 'staff_id', 'duty_type', 'date', 'start_time', 'end_time', 'status',
    'report', 'submitted_at', 'updated_at', 'is_dirty', 'ward', 'staff',
  ],
  activity_schedules_with_details: [
    'id', 'school_id', 'ward_id', 'title', 'type', 'description', 'date', 'start_time', 'end_time',
    'conducted_by_id', 'status', 'report', 'submitted_at', 'updated_at', 'is_dirty', 'ward', 'conducted_by',
  ],
  award_assignments_with_details: [
    'id', 'school_id', 'award_id', 'session_id', 'term_id', 'awardee', 'updated_at', 'is_dirty', 'award',
    'session', 'term', 'awardee_resolved',
  ],
  clubs_with_patron: [
    'id', 'school_id', 'name', 'description', 'category', 'patron_id', 'leader_id', 'meeting_day',
    'meeting_time', 'is_active', 'max_members', 'dues_amount', 'dues_frequency', 'member_ids', 'achievements',
    'leadership_team', 'membership', 'updated_at', 'is_dirty', 'patron', 'leader', 'total_members',
    'active_member_count', 'pending_member_count',
  ],
  vote_sessions_with_details: [
    'id', 'school_id', 'session_id', 'term_id', 'title', 'description', 'status', 'decided_by',
    'initiated_by', 'remarks', 'applicable_to', 'duration', 'vote_session_model', 'nominees', 'result',
    'vote_records', 'updated_at', 'is_dirty', 'session', 'term',
  ],
  student_academic_stats: [
    'id', 'school_id', 'class_id', 'updated_at', 'is_dirty', 'current_term_id', 'average_percentage',
    'attendance_present', 'attendance_absent', 'attendance_late', 'attendance_percentage', 'attendance_rate',
    'average_percentage_difference',
  ],
  student_grade_trends: [
    'id', 'school_id', 'updated_at', 'is_dirty', 'grade_trends', 'subject_grade_trends', 'recent_grades',
  ],
  student_risk_scores: [
    'student_id', 'school_id', 'class_id', 'attendance_risk', 'grade_risk', 'disciplinary_risk',
    'engagement_risk',
  ],
  student_risk_summary: [
    'student_id', 'school_id', 'class_id', 'student_external_id', 'first_name', 'last_name', 'class_name',
    'attendance_risk', 'grade_risk', 'disciplinary_risk', 'engagement_risk', 'total_risk_score', 'risk_band',
  ],
};
