/**
 * Links into the role frames, built beside the route rows (`routeDeclarations.ts`) so that no screen spells
 * a role's path. `roleLinks.test.ts` checks that every link leads to a declared route.
 */

/** Where each role's frame is mounted. */
export const ROLE_ROOTS = {
  admin: '/admin',
  teacher: '/teacher',
  'non-teaching-staff': '/non-teaching-staff',
} as const;

export type FrameRole = keyof typeof ROLE_ROOTS;

/** A path under a role's frame; an id taken from a record is one segment, whatever it holds. */
const under =
  (role: FrameRole) =>
  (...segments: readonly string[]): string =>
    [ROLE_ROOTS[role], ...segments].join('/');

const idSegment = (id: string) => encodeURIComponent(id);

const admin = under('admin');
const teacher = under('teacher');
const staff = under('non-teaching-staff');

export const adminLinks = {
  home: () => ROLE_ROOTS.admin,
  help: () => admin('help'),
  controlRoom: () => admin('control-room'),
  students: () => admin('students'),
  newStudent: () => admin('students', 'new'),
  studentAttendance: () => admin('students', 'attendance'),
  alumni: () => admin('students', 'alumni'),
  parents: () => admin('students', 'parents'),
  studentIdCards: () => admin('students', 'id-cards'),
  student: (id: string, ...tab: readonly string[]) => admin('students', idSegment(id), ...tab),
  teachers: () => admin('staff', 'teachers'),
  teacher: (id: string) => admin('staff', 'teachers', idSegment(id)),
  editTeacher: (id: string) => admin('staff', 'teachers', 'edit', idSegment(id)),
  nonTeachingStaffMember: (id: string) => admin('staff', 'non-teaching-staff', idSegment(id)),
  editNonTeachingStaff: (id: string) => admin('staff', 'non-teaching-staff', 'edit', idSegment(id)),
  staffDuties: () => admin('staff', 'duties'),
  staffAccountability: () => admin('staff', 'accountability'),
  attendance: () => admin('attendance'),
  exams: () => admin('exams'),
  exam: (id: string) => admin('exams', idSegment(id)),
  examMonitor: () => admin('exams', 'monitor'),
  examAnalytics: () => admin('exams', 'analytics'),
  examQuality: (examId: string) => admin('exams', idSegment(examId), 'quality'),
  examTypeAnalytics: (examId: string) => admin('exams', idSegment(examId), 'analytics'),
  examTypeMonitor: (typeId: string) => admin('exams', 'monitor', idSegment(typeId)),
  /** The reports frame; its tabs are the frame's path segments under it. */
  reports: () => admin('reports'),
  terminalReports: () => admin('reports', 'terminal'),
  terminalReport: (id: string) => admin('reports', 'terminal', idSegment(id)),
  midTermReports: () => admin('reports', 'midterm'),
  weeklyReports: () => admin('reports', 'weekly'),
  disciplinaryReports: () => admin('reports', 'disciplinary'),
  riskReports: () => admin('reports', 'risk'),
  finance: () => admin('finance'),
  scholarships: () => admin('scholarships'),
  studentFees: (id: string) => admin('students', idSegment(id), 'fees'),
  sessions: () => admin('sessions'),
  syncCentre: () => admin('sync'),
  settings: () => admin('settings'),
  question: (id: string) => admin('questions', idSegment(id)),
  questions: () => admin('questions'),
  newQuestion: () => admin('questions', 'new'),
  editQuestion: (id: string) => admin('questions', 'edit', idSegment(id)),
  gradeDeletionRequests: () => admin('questions', 'grade-deletion-requests'),
  gradeModificationRequests: () => admin('questions', 'grade-modification-requests'),
  flaggedQuestions: () => admin('questions', 'flagged-questions'),
  timetables: () => admin('timetables'),
  teacherAvailability: () => admin('timetables', 'availability'),
  sharedFacilities: () => admin('timetables', 'facilities'),
  timetableValidation: () => admin('timetables', 'validate'),
  classes: () => admin('classes'),
  classPage: (id: string) => admin('classes', idSegment(id)),
  subjects: () => admin('subjects'),
  subject: (id: string) => admin('subjects', idSegment(id)),
  schemeOfWorkReview: () => admin('curriculum', 'scheme-of-work-review'),
  lessonNotes: () => admin('curriculum', 'lesson-notes'),
  curriculumLibrary: () => admin('curriculum'),
  schemeOfWorkConflicts: () => admin('curriculum', 'scheme-of-work-conflicts'),
  schemeOfWorkImport: () => admin('curriculum', 'scheme-of-work-import'),
  teachingQuality: () => admin('curriculum', 'quality'),
  learningContent: () => admin('curriculum', 'learning-content'),
  policies: () => admin('policies'),
  policyCategories: () => admin('policies', 'categories'),
  awards: () => admin('awards'),
  events: () => admin('events'),
  event: (id: string) => admin('events', idSegment(id)),
  eventCalendar: () => admin('events', 'calendar'),
  announcements: () => admin('announcements'),
  voting: () => admin('awards', 'voting'),
  clubs: () => admin('clubs'),
  clubMembership: () => admin('clubs', 'membership'),
  assets: () => admin('assets'),
  facilities: () => admin('assets', 'facilities'),
  newFacility: () => admin('assets', 'facilities', 'new'),
  facility: (id: string) => admin('assets', 'facilities', idSegment(id)),
  editFacility: (id: string) => admin('assets', 'facilities', 'edit', idSegment(id)),
  assetEquipment: () => admin('assets', 'equipment'),
  newEquipment: () => admin('assets', 'equipment', 'new'),
  equipment: (id: string) => admin('assets', 'equipment', idSegment(id)),
  editEquipment: (id: string) => admin('assets', 'equipment', 'edit', idSegment(id)),
  assetTransport: () => admin('assets', 'transport'),
  newVehicle: () => admin('assets', 'transport', 'new'),
  vehicle: (id: string) => admin('assets', 'transport', idSegment(id)),
  editVehicle: (id: string) => admin('assets', 'transport', 'edit', idSegment(id)),
  assetLibrary: () => admin('assets', 'library'),
  newLibraryBook: () => admin('assets', 'library', 'new'),
  libraryBook: (id: string) => admin('assets', 'library', idSegment(id)),
  editLibraryBook: (id: string) => admin('assets', 'library', 'edit', idSegment(id)),
  assetHostel: () => admin('assets', 'hostel'),
  hostelWard: (id: string) => admin('assets', 'hostel', idSegment(id)),
  maintenanceLogs: () => admin('assets', 'maintenance'),
  assignments: () => admin('assignments'),
  analytics: () => admin('analytics'),
  attendanceReports: () => admin('attendance', 'reports'),
  studentRegisters: () => admin('attendance', 'students'),
  studentList: () => admin('students', 'students'),
  pendingTeachers: () => admin('staff', 'teachers', 'pending'),
  attendanceStaff: () => admin('attendance', 'staff'),
  continuity: () => admin('continuity'),
  continuityIncident: (id: string) => admin('continuity', idSegment(id)),
  engagementOverview: () => admin('engagement', 'overview'),
  sports: () => admin('sports'),
  sportsMeet: (id: string) => admin('sports', idSegment(id)),
  social: () => admin('social'),
  socialPost: (id: string) => admin('social', idSegment(id)),
};

export const teacherLinks = {
  home: () => ROLE_ROOTS.teacher,
  student: (id: string, ...tab: readonly string[]) => teacher('students', idSegment(id), ...tab),
  classStudents: (id: string) => teacher('class', idSegment(id), 'students'),
  attendance: () => teacher('attendance'),
  assignments: () => teacher('assignments'),
  assignment: (id: string) => teacher('assignments', idSegment(id)),
  cass: () => teacher('cass'),
  questions: () => teacher('questions'),
  question: (id: string) => teacher('questions', idSegment(id)),
  newQuestion: () => teacher('questions', 'new'),
  editQuestion: (id: string) => teacher('questions', 'edit', idSegment(id)),
  settings: () => teacher('settings'),
  schedule: () => teacher('schedule'),
  lessonNotes: () => teacher('lessonNotes'),
  schemeOfWork: () => teacher('lessonNotes', 'schemeOfWork'),
  lessonKeyPoints: () => teacher('lessonNotes', 'keyPoints'),
  lessonSummary: () => teacher('lessonNotes', 'summary'),
  selfQuizResults: () => teacher('lessonNotes', 'self-quiz'),
  duties: () => teacher('duties'),
  syncCentre: () => teacher('sync'),
};

export const staffLinks = {
  home: () => ROLE_ROOTS['non-teaching-staff'],
  attendance: () => staff('attendance'),
  duties: () => staff('duties'),
  syncCentre: () => staff('sync'),
  settings: () => staff('settings'),
};

/** Whether a path lies in a role's frame. */
export const isInFrame = (role: FrameRole, pathname: string): boolean =>
  pathname === ROLE_ROOTS[role] || pathname.startsWith(`${ROLE_ROOTS[role]}/`);
