/**
 * Which stores each role keeps encrypted, and which columns of their tables
 * are blanked in encrypted rows (the values then live only in `enc_payload`).
 */

export const ADMIN_ENCRYPTED_STORES: readonly string[] = [
  'school',
  'schools',
  'teachers',
  'non_teaching_staff',
  'teacher_availability',
  'students',
  'classes',
  'class_sections',
  'exams',
  'exam_types',
  'questions',
  'terminal_reports',
  'grade_records',
  'payments',
  'invoices',
  'expenses',
  'scholarships',
  'id_card_cache',
  'lesson_note_files',
];

export const TEACHER_ENCRYPTED_STORES: readonly string[] = [
  'teachers',
  'teacher_availability',
  'students',
  'class_sections',
  'attendance',
  'assignments',
  'grade_records',
  'questions',
  'terminal_reports',
  'lesson_note_files',
];

export const STAFF_ENCRYPTED_STORES: readonly string[] = ['non_teaching_staff'];

export const SENSITIVE_COLUMNS: Readonly<Record<string, readonly string[]>> = {
  id_card_cache: ['data'],
  lesson_note_files: ['data'],
  schools: ['address', 'location', 'api_access', 'feedback'],
  teachers: [
    'address',
    'documents',
    'address_coordinates',
    'performance_reviews',
    'emergency_contact',
    'bank_details',
    'valid_id',
    'certifications',
    'assigned_duties',
    'permissions',
    'effective_permissions',
    'push_subscriptions',
    'qualifications',
  ],
  non_teaching_staff: [
    'address',
    'address_coordinates',
    'documents',
    'emergency_contact',
    'bank_details',
    'valid_id',
    'certifications',
    'assigned_duties',
    'permissions',
    'effective_permissions',
    'push_subscriptions',
    'assigned_equipment',
    'license',
  ],
  students: [
    'address',
    'guardians',
    'health_info',
    'documents',
    'transportation',
    'hobbies',
    'notes',
    'infractions',
    'awards',
  ],
  terminal_reports: [
    'stats',
    'affective_areas',
    'psychomotor_skills',
    'cognitive_skills',
    'extracurriculars',
    'attendance_summary',
    'remarks',
  ],
  grade_records: ['submitted_answers', 'ai_answers'],
  assignments: ['instructions', 'questions', 'resources'],
  payments: ['fee_breakdown'],
};

/**
 * Views that show sensitive fields of encrypted tables, with the tables their
 * rows come from (tried in this order). Their rows get the decrypted fields
 * laid over them while a key is in memory.
 */
export const VIEW_SOURCE_STORES: Readonly<Record<string, readonly string[]>> = {
  teacher_full_profile: ['teachers'],
  non_teaching_staff_with_details: ['non_teaching_staff'],
  staff: ['teachers', 'non_teaching_staff'],
  students_with_class: ['students'],
  student_full_profile: ['students'],
  assignments_with_details: ['assignments'],
  grade_records_with_details: ['grade_records'],
};
