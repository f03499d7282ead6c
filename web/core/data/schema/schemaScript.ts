/**
 * The ordered schema script, run in full at every open of a database. It only
 * adds: tables, indexes, triggers and virtual tables say IF NOT EXISTS;
 * columns come by ALTER TABLE … ADD COLUMN, whose "duplicate column name" on
 * every later open the runner tolerates; views are dropped and created again.
 * Repairs that must not repeat are one-time fixes instead.
 *
 * The table steps live here; each step also carries the view statements of
 * the same step number; step 129 creates the full-text tables.
 */
import { CREATE_SEARCH_TABLES } from './search.ts';
import { VIEW_STEPS } from './views/index.ts';
import * as attendance from './tables/attendance.ts';
import * as community from './tables/communityOversight.ts';
import * as exams from './tables/exams.ts';
import * as finance from './tables/finance.ts';
import * as grades from './tables/grades.ts';
import * as people from './tables/people.ts';
import * as service from './tables/service.ts';
import * as structure from './tables/structure.ts';
import * as teaching from './tables/teaching.ts';
import * as fleet from './tables/transportLibraryHostel.ts';

export const SCHEMA_STEP_COUNT = 132;

/**
 * Indexes of earlier databases that another index of their table already holds: the same column as
 * a UNIQUE constraint's, or (`idx_att_student`) the leading column of the unique student-and-day
 * index. A lookup is as fast through the other index, while every insert paid for the copy; a
 * year's attendance is pulled markedly faster without it. Indexes whose leading columns another
 * index also starts with are otherwise kept: the order in which they hand back rows (insertion
 * order within a key) is what some unordered reads show.
 */
const DROP_DUPLICATE_INDEXES = [
  'idx_schools_email',
  'idx_teachers_email',
  'idx_students_student_id',
  'idx_nts_email',
  'idx_eac_code',
  'idx_risk_weights_school',
  'idx_att_student',
]
  .map((name) => `DROP INDEX IF EXISTS ${name};`)
  .join('\n');

/** Step number -> the table statements of that step, in run order within the step. */
const TABLE_STEPS: ReadonlyMap<number, readonly string[]> = new Map<number, readonly string[]>([
  [1, [service.CREATE_META]],
  [2, [service.CREATE_SYNC_LOG]],
  [3, [people.CREATE_SCHOOLS]],
  [5, [people.CREATE_TEACHERS]],
  [6, [structure.CREATE_TEACHER_AVAILABILITY]],
  [7, [people.CREATE_STUDENTS]],
  [8, [structure.CREATE_CLASSES, structure.DROP_CLASSES_SCHOOL_NAME_INDEX]],
  [9, [structure.CREATE_CLASS_SECTIONS]],
  [10, [finance.CREATE_ASSETS]],
  [11, [finance.CREATE_ASSET_CATEGORIES]],
  [12, [attendance.CREATE_ATTENDANCE]],
  [13, [community.CREATE_AWARDS]],
  [14, [community.CREATE_AWARD_ASSIGNMENTS]],
  [15, [structure.CREATE_SESSIONS]],
  [16, [structure.CREATE_TERMS]],
  [17, [structure.CREATE_CASS]],
  [18, [structure.CREATE_SUBJECTS]],
  [19, [structure.CREATE_SUBJECT_ASSIGNMENTS]],
  [20, [attendance.CREATE_STAFF_MOVEMENT_LOGS]],
  [21, [community.CREATE_EVENTS]],
  [22, [exams.CREATE_EXAMS]],
  [23, [exams.CREATE_QUESTIONS]],
  [24, [teaching.CREATE_ASSIGNMENTS]],
  [25, [grades.CREATE_GRADES]],
  [26, [grades.CREATE_TERMINAL_REPORTS_FIRST_FORM]],
  [27, [structure.CREATE_TIMETABLE_CONSTRAINTS]],
  [28, [structure.CREATE_TIMETABLES]],
  [29, [attendance.CREATE_STAFF_ATTENDANCE]],
  [30, [finance.CREATE_PAYMENTS]],
  [31, [finance.CREATE_FACILITIES]],
  [32, [finance.CREATE_EQUIPMENT]],
  [33, [finance.CREATE_EQUIPMENT_UNITS]],
  [34, [community.CREATE_CLUBS]],
  [35, [finance.CREATE_SCHOLARSHIPS]],
  [36, [grades.CREATE_DISCIPLINARY_RECORDS]],
  [37, [teaching.CREATE_TEACHING_AIDS]],
  [38, [grades.CREATE_WEEKLY_REPORTS]],
  [39, [grades.CREATE_MID_TERM_REPORTS_FIRST_FORM]],
  [40, [attendance.CREATE_CLASS_ATTENDANCE]],
  [41, [structure.CREATE_CLASS_TIMETABLES]],
  [42, [grades.CREATE_DAILY_REPORTS]],
  [43, [finance.CREATE_EQUIPMENT_ASSIGNMENTS]],
  [44, [exams.CREATE_EXAM_TYPES]],
  [45, [people.CREATE_NON_TEACHING_STAFF]],
  [46, [exams.CREATE_QUESTION_SETS]],
  [47, [exams.CREATE_QUESTION_CATEGORIES]],
  [48, [exams.CREATE_STUDENT_EXAM_SESSIONS]],
  [49, [grades.CREATE_GRADE_RECORDS]],
  [50, [fleet.CREATE_LIBRARY]],
  [51, [finance.CREATE_MAINTENANCE_LOGS]],
  [52, [community.CREATE_NOTIFICATIONS]],
  [54, [structure.CREATE_TIMETABLE_CONSTRAINT_GRIDS]],
  [55, [structure.CREATE_TIMETABLE_CONSTRAINT_META]],
  [56, [fleet.CREATE_TRANSPORTATION]],
  [57, [fleet.CREATE_VEHICLE_MOVEMENTS]],
  [58, [community.CREATE_VOTE_SESSIONS]],
  [59, [community.CREATE_ANNOUNCEMENTS]],
  [60, [fleet.CREATE_VEHICLE_ASSIGNMENTS]],
  [61, [fleet.CREATE_TRIP_SESSIONS]],
  [62, [fleet.TRANSPORTATION_STEP_62]],
  [64, [fleet.CREATE_LIBRARY_BOOKS]],
  [65, [fleet.CREATE_BOOK_LOANS]],
  [66, [fleet.CREATE_WARDS]],
  [67, [fleet.CREATE_ROOMS]],
  [68, [fleet.CREATE_ROOM_ALLOCATIONS]],
  [69, [fleet.CREATE_DUTY_ROSTERS]],
  [70, [fleet.CREATE_ACTIVITY_SCHEDULES]],
  [71, [grades.DISCIPLINARY_RECORDS_STEP_71]],
  [73, [grades.GRADE_RECORDS_STEP_73]],
  [75, [people.SCHOOLS_STEP_75]],
  [76, [grades.GRADE_RECORDS_STEP_76]],
  [80, [grades.GRADE_RECORDS_STEP_80]],
  [83, [structure.CLASSES_STEP_83, people.STUDENTS_STEP_83, people.SCHOOLS_STEP_83]],
  [84, [exams.CREATE_EXAM_ACCESS_CODES, people.STUDENTS_STEP_84]],
  [86, [exams.EXAMS_STEP_86, exams.QUESTIONS_STEP_86]],
  [88, [grades.GRADE_RECORDS_STEP_88]],
  [89, [exams.QUESTIONS_STEP_89]],
  [90, [community.CREATE_RISK_WEIGHTS]],
  [91, [teaching.ASSIGNMENTS_STEP_91]],
  [92, [finance.CREATE_INVOICES, finance.CREATE_EXPENSES, finance.PAYMENTS_STEP_92]],
  [93, [community.CLUBS_STEP_93, community.EVENTS_STEP_93]],
  [94, [community.CREATE_POLICIES]],
  [95, [finance.SCHOLARSHIPS_STEP_95]],
  [96, [people.SCHOOLS_STEP_96]],
  [97, [people.SCHOOLS_STEP_97]],
  [98, [people.NON_TEACHING_STAFF_STEP_98]],
  [99, [structure.TIMETABLES_STEP_99]],
  [100, [community.CREATE_SCHOOL_HEALTH_REPORTS]],
  [101, [teaching.CREATE_LESSON_NOTES]],
  [102, [teaching.CREATE_LESSON_SUMMARIES]],
  [103, [teaching.CREATE_LESSON_KEY_POINTS]],
  [104, [teaching.CREATE_SCHEME_OF_WORK_WEEKS]],
  [107, [finance.EQUIPMENT_STEP_107]],
  [111, [community.RISK_WEIGHTS_STEP_111, community.CREATE_STUDENT_ENGAGEMENT]],
  [113, [attendance.ATTENDANCE_STEP_113]],
  [114, [fleet.ROOMS_STEP_114]],
  [115, [people.CREATE_ID_CARD_CACHE]],
  [116, [people.TEACHERS_STEP_116, people.NON_TEACHING_STAFF_STEP_116]],
  [118, [attendance.CREATE_PERIOD_ATTENDANCE, attendance.CREATE_STAFF_DUTIES]],
  [119, [structure.CASS_STEP_119]],
  [120, [finance.PAYMENTS_STEP_120]],
  [121, [teaching.LESSON_NOTES_STEP_121]],
  [122, [service.SYNC_LOG_STEP_122]],
  [123, [community.CREATE_CONTINUITY_INCIDENTS]],
  [124, [structure.TEACHER_AVAILABILITY_STEP_124, finance.FACILITIES_STEP_124]],
  [125, [people.TEACHERS_STEP_125, people.NON_TEACHING_STAFF_STEP_125]],
  [126, [community.EVENTS_STEP_126]],
  [127, [teaching.ASSIGNMENTS_STEP_127]],
  [128, [teaching.CREATE_LESSON_NOTE_FILES]],
  [129, [DROP_DUPLICATE_INDEXES, CREATE_SEARCH_TABLES]],
  [130, [attendance.ATTENDANCE_STEP_130, grades.GRADE_RECORDS_STEP_130]],
  [131, [attendance.ATTENDANCE_STEP_131]],
  [132, [attendance.ATTENDANCE_STEP_132]],
]);

/** The text of one step: its table statements, then its view statements. */
function stepText(step: number): string {
  const parts = [...(TABLE_STEPS.get(step) ?? []), VIEW_STEPS.get(step) ?? ''];
  return parts
    .map((part) => part.trim())
    .filter((part) => part.length > 0)
    .join('\n');
}

/** The step texts in run order (index 0 is step 1). */
export const SCHEMA_STEPS: readonly string[] = Array.from({ length: SCHEMA_STEP_COUNT }, (_, i) => stepText(i + 1));

export const CREATE_VIEWS = SCHEMA_STEPS[105 - 1];
export const CREATE_TABLES_V111_RISK_ENGAGEMENT = SCHEMA_STEPS[111 - 1];
export const CREATE_TABLES_V112_SESSION_TERMS_ORDER = SCHEMA_STEPS[112 - 1];

/** The whole script: the steps joined with one newline between them. */
export const schemaScript: string = SCHEMA_STEPS.join('\n');
