/**
 * Store names as screens, hooks and the sync engine use them, mapped to the
 * table or view that holds each store and its key column. Stores backed by a
 * view are read-only: the engine refuses writes to a view.
 */

/** [table or view, key column] */
export type StoreTarget = readonly [target: string, keyColumn: string];

const TABLE_STORES = [
  'schools',
  'teachers',
  'teacher_availability',
  'students',
  'classes',
  'class_sections',
  'assets',
  'asset_categories',
  'attendance',
  'awards',
  'award_assignments',
  'sessions',
  'terms',
  'cass',
  'subjects',
  'subject_assignments',
  'staff_movement_logs',
  'events',
  'exams',
  'questions',
  'assignments',
  'lesson_notes',
  'lesson_summaries',
  'lesson_key_points',
  'scheme_of_work_weeks',
  'grades',
  'terminal_reports',
  'timetable_constraints',
  'timetables',
  'staff_attendance',
  'payments',
  'invoices',
  'expenses',
  'facilities',
  'equipment',
  'clubs',
  'scholarships',
  'disciplinary_records',
  'teaching_aids',
  'weekly_reports',
  'mid_term_reports',
  'class_timetables',
  'daily_reports',
  'equipment_assignments',
  'equipment_units',
  'exam_types',
  'non_teaching_staff',
  'question_sets',
  'question_categories',
  'student_exam_sessions',
  'exam_access_codes',
  'grade_records',
  'library',
  'maintenance_logs',
  'notifications',
  'timetable_constraint_grids',
  'timetable_constraint_meta',
  'transportation',
  'vehicle_movements',
  'vote_sessions',
  'risk_weights',
  'student_engagement',
  'school_health_reports',
  'id_card_cache',
  'lesson_note_files',
  'period_attendance',
  'staff_duties',
  'continuity_incidents',
  'vehicle_assignments',
  'trip_sessions',
  'library_books',
  'book_loans',
  'wards',
  'rooms',
  'room_allocations',
  'duty_rosters',
  'activity_schedules',
  'announcements',
  'policies',
] as const;

const VIEW_STORES = [
  'staff',
  'sessions_with_terms',
  'terms_with_cass',
  'sessions_with_terms_and_cass',
  'classes_with_sections',
  'students_with_class',
  'student_academic_stats',
  'student_grade_trends',
  'subjects_with_assignments',
  'teachers_with_availability',
  'exams_with_event',
  'exams_with_types',
  'exam_types_with_questions',
  'student_exam_sessions_with_details',
  'questions_with_details',
  'grade_records_with_details',
  'terminal_reports_with_details',
  'payments_with_details',
  'student_payments',
  'invoices_with_details',
  'expenses_with_details',
  'assignments_with_details',
  'attendance_with_details',
  'staff_attendance_with_details',
  'award_assignments_with_details',
  'clubs_with_patron',
  'equipment_with_units',
  'equipment_assignments_with_details',
  'timetables_with_details',
  'timetable_constraints_with_details',
  'weekly_reports_with_details',
  'mid_term_reports_with_details',
  'disciplinary_records_with_student',
  'teaching_aids_with_details',
  'vote_sessions_with_details',
  'vehicle_movements_with_vehicle',
  'student_full_profile',
  'subjects_with_teachers',
  'class_sections_with_details',
  'disciplinary_records_with_details',
  'library_books_with_details',
  'book_loans_with_details',
  'wards_with_details',
  'rooms_with_details',
  'room_allocations_with_details',
  'duty_rosters_with_details',
  'activity_schedules_with_details',
  'transportation_with_details',
  'trip_sessions_with_details',
  'vehicle_assignments_with_details',
  'facilities_with_details',
  'teacher_full_profile',
  'subject_assignments_with_details',
  'non_teaching_staff_with_details',
  // The scholarship screens read this view as a store; without an entry every
  // such read would fail.
  'scholarships_with_details',
] as const;

/** Views with one row per student and no `id` column. */
const STUDENT_KEYED_VIEW_STORES = ['student_risk_scores', 'student_risk_summary'] as const;

export const STORE_MAP: ReadonlyMap<string, StoreTarget> = new Map<string, StoreTarget>([
  ...TABLE_STORES.map((name): [string, StoreTarget] => [name, [name, 'id']]),
  // Both names read and write the same rows.
  ['school', ['schools', 'id']],
  ...VIEW_STORES.map((name): [string, StoreTarget] => [name, [name, 'id']]),
  ...STUDENT_KEYED_VIEW_STORES.map((name): [string, StoreTarget] => [name, [name, 'student_id']]),
]);

/** A store name without an entry in `STORE_MAP`. */
export class UnknownStoreError extends Error {
  readonly code = 'UNKNOWN_STORE';
  readonly storeName: string;

  constructor(storeName: string) {
    super(`Unknown store: "${storeName}". Add it to STORE_MAP.`);
    this.name = 'UnknownStoreError';
    this.storeName = storeName;
  }
}

/** The table or view of a store; an unknown store throws `UnknownStoreError`. */
export function tableOfStore(storeName: string): string {
  const entry = STORE_MAP.get(storeName);
  if (!entry) throw new UnknownStoreError(storeName);
  return entry[0];
}

const READ_ONLY_STORES: ReadonlySet<string> = new Set<string>([...VIEW_STORES, ...STUDENT_KEYED_VIEW_STORES]);

/** A write to a store backed by a view. */
export class ReadOnlyStoreError extends Error {
  readonly code = 'READ_ONLY_STORE';

  constructor(storeName: string) {
    super(`Store "${storeName}" is read-only: it is a view over other stores.`);
    this.name = 'ReadOnlyStoreError';
  }
}

/** Whether a store is backed by a view (read-only, no rowid). */
export function isViewStore(storeName: string): boolean {
  return READ_ONLY_STORES.has(storeName);
}

/** Throws `UnknownStoreError` for an unknown store and `ReadOnlyStoreError` for a view store; else its table. */
export function writableTableOfStore(storeName: string): string {
  const table = tableOfStore(storeName);
  if (READ_ONLY_STORES.has(storeName)) throw new ReadOnlyStoreError(storeName);
  return table;
}

/** The table or view of a store, or the name itself when the map has no entry. Never throws. */
export function tableNameOrSelf(storeName: string): string {
  return STORE_MAP.get(storeName)?.[0] ?? storeName;
}

/**
 * Stores whose contents follow a teacher's classes and subjects; their pull
 * cursors are reset when that scope changes.
 */
export const TEACHER_SCOPED_STORES: readonly string[] = [
  'students',
  'attendance',
  'grade_records',
  'terminal_reports',
  'mid_term_reports',
  'weekly_reports',
  'daily_reports',
  'assignments',
  'timetables',
  'disciplinary_records',
];
