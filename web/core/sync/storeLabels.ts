/** The user-facing names of stores, as sync texts and the Sync Centre show them. */

const OWN_LABELS: Readonly<Record<string, string>> = {
  schools: 'School details',
  school: 'School details',
  non_teaching_staff: 'Non-teaching staff',
  staff_movement_logs: 'Staff movement',
  cass: 'Continuous assessment',
  period_attendance: 'Lesson check-ins',
  exam_types: 'Exam papers',
  grade_records: 'Scores',
  mid_term_reports: 'Mid-term reports',
  award_assignments: 'Award winners',
  vote_sessions: 'Votes',
  timetable_constraints: 'Timetable periods',
  invoices: 'Bills',
  equipment_assignments: 'Equipment loans',
  transportation: 'Vehicles',
  trip_sessions: 'Trips',
  wards: 'Hostel wards',
  rooms: 'Hostel rooms',
  room_allocations: 'Hostel allocations',
  duty_rosters: 'Hostel duty rosters',
  activity_schedules: 'Hostel activities',
  scheme_of_work_weeks: 'Scheme of work',
  lesson_key_points: 'Key points',
};

/** Stores whose label is their name made readable. */
const PLAIN_LABEL_STORES = [
  'teachers',
  'staff',
  'staff_attendance',
  'staff_duties',
  'teacher_availability',
  'students',
  'classes',
  'class_sections',
  'sessions',
  'terms',
  'subjects',
  'subject_assignments',
  'attendance',
  'exams',
  'exam_access_codes',
  'questions',
  'student_exam_sessions',
  'assignments',
  'terminal_reports',
  'weekly_reports',
  'daily_reports',
  'disciplinary_records',
  'awards',
  'announcements',
  'events',
  'policies',
  'timetables',
  'payments',
  'expenses',
  'scholarships',
  'facilities',
  'equipment',
  'equipment_units',
  'assets',
  'vehicle_movements',
  'vehicle_assignments',
  'maintenance_logs',
  'libraries',
  'library_books',
  'book_loans',
  'clubs',
  'teaching_aids',
  'notifications',
  'lesson_notes',
  'lesson_summaries',
  'continuity_incidents',
] as const;

const readable = (store: string) => {
  const spaced = store.replace(/_/g, ' ');
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
};

export const STORE_LABELS: Readonly<Record<string, string>> = {
  ...Object.fromEntries(PLAIN_LABEL_STORES.map((store) => [store, readable(store)])),
  ...OWN_LABELS,
};

export function storeLabel(store: string | null | undefined): string {
  if (!store) return 'Other';
  return STORE_LABELS[store] ?? readable(store);
}
