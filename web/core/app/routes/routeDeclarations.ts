/**
 * The screens of each role tree as plain data: paths, the registry name of
 * each screen, fixed props and the online-only mark. Kept free of React so
 * that the missing-screens script can read it; `buildRoutes` turns it into
 * router entries.
 */

import { buildStaffAdminRoutes, type StaffRole } from '../permissions/staffAdminScreens';

export interface RouteDeclaration {
  path?: string;
  index?: true;
  /** The screen's name in the screen registry. */
  screen?: string;
  /** Fixed props the route passes to its screen. */
  props?: Readonly<Record<string, unknown>>;
  /** The screen needs the school server to load and save. */
  needsConnection?: true;
  /** Wraps the screen in another registered screen (a context provider around a section shell). */
  provider?: string;
  /** Sends the user on, replacing the history entry; relative targets resolve from this route. */
  redirect?: string;
  /** Shows the page-not-found screen in this route's place. */
  notFound?: true;
  /** A render error below this route shows this text in its place, leaving the frame standing. */
  errorText?: string;
  /** Delegated screens: opened only by holders of one of these keys, checked for this role. */
  gate?: { role: StaffRole; permission: readonly string[] };
  children?: RouteDeclaration[];
}

/** Interhouse sports meets: the same group sits in all three role trees. */
export function sportsRoutes(): RouteDeclaration {
  return {
    path: 'sports',
    children: [
      { index: true, screen: 'SportsMeets' },
      {
        path: ':meetId',
        screen: 'SportsMeetLayout',
        provider: 'SportsMeetProvider',
        children: [
          { index: true, screen: 'SportsMeetOverview' },
          { path: 'overview', screen: 'SportsMeetOverview' },
          { path: 'houses', screen: 'SportsMeetHouses' },
          { path: 'events', screen: 'SportsMeetEvents' },
          { path: 'athletes', screen: 'SportsMeetAthletes' },
          { path: 'heats', screen: 'SportsMeetHeats' },
          { path: 'results', screen: 'SportsMeetResults' },
          { path: 'awards', screen: 'SportsMeetAwards' },
          { path: 'officials', screen: 'SportsMeetOfficials' },
          { path: 'scoreboard', screen: 'SportsMeetScoreboard' },
          { path: 'display', screen: 'SportsBigScreen' },
        ],
      },
    ],
  };
}

/** Short forms for the rows below. */
const online = { needsConnection: true } as const;
const screen = (path: string, name: string, extra: Partial<RouteDeclaration> = {}): RouteDeclaration => ({
  path,
  screen: name,
  ...extra,
});
const index = (name: string, extra: Partial<RouteDeclaration> = {}): RouteDeclaration => ({
  index: true,
  screen: name,
  ...extra,
});
const redirect = (path: string, to: string): RouteDeclaration => ({ path, redirect: to });

/** The tabs of one class section page: the administrator's and the teacher's class pages show the same screens. */
function classPageTabs(): RouteDeclaration[] {
  return [
    index('TeacherClassDashboard'),
    screen('dashboard', 'TeacherClassDashboard'),
    screen('timetable', 'ClassTimetableBuilder'),
    screen('students', 'ClassStudents'),
    screen('attendance', 'ClassAttendance'),
    screen('weekly-reports', 'WeeklyReport', online),
    screen('assignments', 'ClassAssignments', online),
    screen('personal-developments', 'PersonalDevelopmentPage', online),
    screen('midterm-reports', 'MidTermReport'),
    screen('disciplinary-records', 'ClassDisciplinaryRecords'),
    screen('check-in', 'TeacherClassCheckIn', online),
  ];
}

function websitePages(): RouteDeclaration[] {
  return [
    index('WebsiteOverview'),
    screen('overview', 'WebsiteOverview'),
    screen('home', 'WebsiteHome'),
    screen('about', 'WebsiteAbout'),
    screen('admissions', 'WebsiteAdmissions'),
    screen('gallery', 'WebsiteGallery'),
    screen('pages', 'WebsitePages'),
    screen('items', 'WebsiteItems'),
    screen('look', 'WebsiteLook'),
    screen('inbox', 'WebsiteInbox'),
  ];
}

/** The administrator's website: every page online-only, plus the result pins. */
function adminWebsitePages(): RouteDeclaration[] {
  return [...websitePages(), screen('pins', 'WebsiteResultPins')].map((route) => ({ ...route, ...online }));
}

/** The text a class page shows in place of itself when it fails to render; the frame stays. */
export const CLASS_PAGE_ERROR_TEXT = 'Error loading the page. Please try again later.';

/** Below /admin. The frame is the layout around all of them. */
export function adminTree(): RouteDeclaration[] {
  const continuityProps = { local: true, base: '/admin/continuity' };
  return [
    index('AdminMain'),
    screen('health', 'SickBay', online),
    screen('support', 'GeneralSupport', online),
    screen('control-room', 'ControlRoom', online),
    screen('continuity', 'Continuity', { props: continuityProps }),
    screen('continuity/:id', 'ContinuityIncidentPage', { props: continuityProps }),
    screen('memory', 'SchoolMemory', online),
    screen('analytics', 'Analytics'),
    screen('announcements', 'AnnouncementsLayout', { children: [index('AnnouncementsManager')] }),
    screen('policies', 'PoliciesLayout', {
      children: [index('PolicyManager'), screen('categories', 'PolicyCategoriesManager')],
    }),
    screen('assets', 'AdminAssets', {
      children: [
        index('FacilitiesManager'),
        screen('facilities', 'FacilitiesManager'),
        screen('facilities/new', 'AdminNewFacility'),
        screen('facilities/edit/:id', 'AdminEditFacility'),
        screen('facilities/:id', 'AdminFacilityDetail'),
        screen('equipment', 'EquipmentManager'),
        screen('equipment/new', 'AdminNewEquipment'),
        screen('equipment/edit/:id', 'AdminEditEquipment'),
        screen('equipment/:id', 'AdminEquipmentDetail'),
        screen('transport', 'AdminTransportDashboard'),
        screen('transport/new', 'AdminTransportForm'),
        screen('transport/edit/:id', 'AdminTransportForm'),
        screen('transport/:id', 'AdminTransport'),
        screen('library', 'AdminLibraryCatalog'),
        screen('library/new', 'AdminLibraryCatalog', { props: { addOnOpen: true } }),
        screen('library/edit/:id', 'AdminLibraryBook'),
        screen('library/:id', 'AdminLibraryBook'),
        screen('maintenance', 'AdminMaintenanceLogs'),
        screen('hostel', 'AdminHostelDashboard'),
        screen('hostel/:id', 'AdminHostelWard'),
        redirect('hostel/*', '/admin/assets/hostel'),
      ],
    }),
    screen('assignments', 'AdminAssignmentsLayout', { children: [index('AdminAssignments')] }),
    screen('awards', 'AwardsLayout', { children: [index('AwardsManager'), screen('voting', 'VotingManager')] }),
    screen('clubs', 'ClubsLayout', {
      children: [index('ClubsManager'), screen('membership', 'ClubMembershipManager')],
    }),
    screen('attendance', 'AdminAttendanceLayout', {
      children: [
        index('AdminStaffAttendance'),
        screen('staff', 'AdminStaffAttendance'),
        screen('movement-log', 'StaffMovementLog', online),
        screen('students', 'AdminStudentAttendance'),
        screen('reports', 'AttendanceReports', online),
        screen('class-attendance', 'AdminAttendanceBoard', online),
      ],
    }),
    screen('classes', 'AdminClassesLayout', {
      children: [
        index('Classes'),
        screen(':id', 'AdminClassLayout', { errorText: CLASS_PAGE_ERROR_TEXT, children: classPageTabs() }),
      ],
    }),
    screen('curriculum', 'AdminCurriculum', {
      children: [
        index('AdminCurriculumLibrary', online),
        screen('scheme-of-work-review', 'AdminSchemeOfWorkDashboard', online),
        screen('scheme-of-work-conflicts', 'AdminSchemeOfWorkConflicts', online),
        screen('scheme-of-work-import', 'AdminSchemeOfWorkImport', online),
        screen('lesson-notes', 'AdminLessonNoteSpotCheck', online),
        screen('quality', 'TeachingQuality', online),
        screen('learning-content', 'LearningContentManager', online),
      ],
    }),
    screen('events', 'EventsLayout', {
      children: [index('Event'), screen('calendar', 'EventCalendar'), screen(':id', 'Event')],
    }),
    screen('exams', 'AdminExamsLayout', {
      children: [
        index('Exams'),
        screen('monitor', 'ExamMonitor', online),
        screen('monitor/:id', 'ExamMonitor', online),
        screen('analytics', 'ExamAnalytics'),
        {
          path: ':examId',
          children: [
            index('ExamDetail'),
            screen('analytics', 'ExamTypeAnalytics', online),
            screen('quality', 'ExamQualityPage', online),
            {
              path: ':typeId',
              children: [index('ExamTypeDetail'), screen('questions', 'ExamTypeQuestionsReview')],
            },
          ],
        },
      ],
    }),
    screen('finance', 'Finance'),
    screen('help', 'Help'),
    screen('logs', 'SyncCentre'),
    screen('sync', 'SyncCentre'),
    screen('scholarships', 'ScholarshipsManager'),
    screen('notifications', 'NotificationsPage', online),
    screen('questions', 'AdminQuestionsLayout', {
      children: [
        index('AllQuestions'),
        screen('new', 'NewQuestion'),
        screen('edit/:id', 'EditQuestion'),
        screen('grade-deletion-requests', 'GradeDeletionReviewQueue'),
        screen('grade-modification-requests', 'GradeModificationReviewQueue'),
        screen('flagged-questions', 'FlaggedQuestionsReviewQueue'),
        screen(':id', 'QuestionPreview'),
      ],
    }),
    screen('reports', 'AdminReportsLayout', {
      children: [
        index('AdminWeeklyReports'),
        screen('weekly', 'AdminWeeklyReports'),
        screen('midterm', 'AdminMidTermReports'),
        screen('terminal', 'AdminTerminalReports'),
        screen('terminal/:id', 'TerminalReport', online),
        screen('disciplinary', 'AdminDisciplinaryReports'),
        redirect('maintenance', '/admin/assets/maintenance'),
        screen('settings', 'AdminReportSettings'),
        screen('alerts', 'AlertCentre', online),
        screen('ledger', 'Ledger', online),
        screen('risk', 'AtRiskDashboard'),
        screen('health', 'SchoolHealthReportDashboard', online),
        screen('benchmarking', 'CrossSchoolBenchmarkDashboard', online),
      ],
    }),
    screen('sessions', 'AdminSessionsLayout', { children: [index('AdminSessions', online)] }),
    screen('settings', 'Settings'),
    screen('social', 'SocialLayout', {
      children: [index('SocialPosts', online), screen(':id', 'SocialPosts', online)],
    }),
    screen('engagement', 'EngagementLayout', {
      children: [
        index('EngagementOverview', online),
        screen('overview', 'EngagementOverview', online),
        screen('challenges', 'EngagementChallenges', online),
        screen('houses', 'EngagementHouses', online),
        screen('facts', 'EngagementFacts', online),
        screen('events', 'EngagementXpEvents', online),
        screen('badges', 'EngagementBadges', online),
        screen('prizes', 'EngagementPrizes', online),
      ],
    }),
    screen('website', 'Website', { ...online, children: adminWebsitePages() }),
    sportsRoutes(),
    screen('staff', 'AdminStaffLayout', {
      children: [
        index('Teachers'),
        {
          path: 'teachers',
          children: [
            index('Teachers'),
            screen('pending', 'StaffPendingApprovals', online),
            screen('period-attendance', 'AdminAttendanceBoard', online),
            screen('attendance', 'AdminStaffAttendance'),
            screen('workloads', 'AdminWorkloadDashboard', online),
            screen('new', 'AdminNewTeacher'),
            screen('availability', 'TeacherAvailabilityPage'),
            screen('availability-conflicts', 'TimetableConflicts', online),
            screen('edit/:id', 'AdminEditTeacher'),
            screen(':id', 'AdminTeacherDetail'),
          ],
        },
        {
          path: 'non-teaching-staff',
          children: [
            index('NonTeachingStaffList'),
            screen('pending', 'StaffPendingApprovals', { ...online, props: { initialTab: 'non-teaching' } }),
            screen('attendance', 'AdminStaffAttendance'),
            screen('new', 'AdminNewNonTeachingStaff'),
            screen('edit/:id', 'AdminEditNonTeachingStaff'),
            screen(':id', 'AdminNonTeachingStaffDetail'),
          ],
        },
        screen('duties', 'AdminStaffDuties', online),
        screen('accountability', 'StaffAccountability', online),
        screen('id-cards', 'StaffIdCards'),
      ],
    }),
    screen('students', 'AdminStudentsLayout', {
      children: [
        index('Students'),
        screen('students', 'Students'),
        screen('attendance', 'AdminStudentAttendance'),
        screen('alumni', 'AdminAlumni'),
        screen('new', 'NewStudent'),
        screen('parents', 'AdminParents', online),
        screen('id-cards', 'StudentIdCards'),
        screen(':id', 'AdminStudentLayout', {
          children: [
            index('Student'),
            screen('assignments', 'StudentAssignments'),
            screen('attendance', 'StudentAttendance'),
            screen('edit', 'EditStudent'),
            screen('fees', 'StudentFeesPage', online),
            screen('progress', 'StudentProgressTracker'),
            screen('performance', 'StudentProgressTracker'),
            screen('grades', 'StudentGrades'),
            {
              path: 'reports',
              children: [
                index('StudentWeeklyReports', online),
                screen('weekly', 'StudentWeeklyReports', online),
                screen('midterm', 'StudentMidTermReports', online),
                screen('terminal', 'StudentTerminalReports', online),
                screen('disciplinary', 'StudentDisciplinaryRecords'),
              ],
            },
            { path: '*', notFound: true },
          ],
        }),
      ],
    }),
    screen('subjects', 'AdminSubjectsLayout', { children: [index('SubjectsManager'), screen(':id', 'Subject')] }),
    screen('timetables', 'AdminTimetablesLayout', {
      children: [
        index('AdminTimetables'),
        screen('availability', 'TeacherAvailabilityPage'),
        screen('facilities', 'SharedFacilities'),
        screen('validate', 'TimetableValidation'),
      ],
    }),
    { path: 'view', children: [screen('details', 'Details'), screen('analytics', 'Analytics')] },
  ];
}

/** Below /teacher. */
export function teacherTree(): RouteDeclaration[] {
  return [
    index('TeacherDashboard'),
    screen('class/:id', 'ClassOverview', { children: classPageTabs() }),
    screen('students/:id', 'TeacherStudentLayout', {
      children: [
        index('TeacherStudentOverview'),
        screen('progress', 'TeacherStudentProgress'),
        screen('attendance', 'TeacherStudentAttendance'),
        {
          path: 'reports',
          children: [
            index('TeacherStudentWeeklyReports'),
            screen('weekly', 'TeacherStudentWeeklyReports'),
            screen('midterm', 'TeacherStudentMidTermReports'),
            screen('terminal', 'TeacherStudentTerminalReports'),
            screen('terminal/:reportId', 'TeacherStudentTerminalReport'),
            screen('disciplinary', 'TeacherStudentDisciplinary'),
          ],
        },
      ],
    }),
    screen('attendance', 'TeacherAttendanceLayout', {
      children: [index('TeacherAttendance'), screen('movement-log', 'TeacherMovementLog')],
    }),
    redirect('movement-log', '../attendance/movement-log'),
    screen('duties', 'TeacherDuties', online),
    screen('assignments', 'TeacherAssignmentsLayout', {
      children: [index('TeacherAssignments'), screen(':id', 'TeacherAssignmentDetailPage')],
    }),
    screen('cass', 'TeacherCassLayout', { children: [index('TeacherCass')] }),
    screen('lessonNotes', 'TeacherLessonNotesLayout', {
      children: [
        index('TeacherLessonNotes'),
        screen('schemeOfWork', 'TeacherSchemeOfWork'),
        screen('keyPoints', 'TeacherLessonKeyPoints'),
        screen('summary', 'TeacherLessonSummary'),
        screen('self-quiz', 'TeacherSelfQuizResults'),
      ],
    }),
    screen('notifications', 'NotificationsPage', online),
    screen('sync', 'SyncCentre'),
    screen('questions', 'TeacherQuestionsLayout', {
      children: [
        index('TeacherQuestions'),
        screen('new', 'TeacherNewQuestion'),
        screen('edit/:id', 'TeacherEditQuestion'),
        screen(':id', 'TeacherQuestionDetail'),
      ],
    }),
    screen('settings', 'TeacherSettings'),
    screen('schedule', 'TeacherScheduleLayout', { children: [index('TeacherSchedule')] }),
    screen('help', 'TeacherHelp'),
    screen('analytics', 'MyAnalytics', { ...online, props: { role: 'teacher' } }),
    screen('teaching-quality', 'TeachingQuality', online),
    screen('memory', 'SchoolMemory', online),
    screen('learning-content', 'LearningContentManager', { ...online, props: { asTeacher: true } }),
    sportsRoutes(),
    buildStaffAdminRoutes('teacher'),
  ];
}

/** Below /non-teaching-staff; the whole tree is online-only through its root. */
export function staffTree(): RouteDeclaration[] {
  return [
    index('NonTeachingStaffDashboard'),
    screen('attendance', 'NonTeachingStaffAttendanceLayout', {
      children: [index('NonTeachingStaffAttendance'), screen('movement-log', 'NonTeachingStaffMovementLog')],
    }),
    redirect('movement-log', '../attendance/movement-log'),
    screen('duties', 'NonTeachingStaffDuties', online),
    screen('sync', 'SyncCentre'),
    screen('notifications', 'NotificationsPage'),
    screen('help', 'StaffHelp'),
    screen('analytics', 'MyAnalytics', { ...online, props: { role: 'staff' } }),
    screen('memory', 'SchoolMemory', online),
    screen('settings', 'NonTeachingStaffSettings'),
    sportsRoutes(),
    buildStaffAdminRoutes('staff'),
  ];
}

export const ROLE_LAYOUTS = {
  admin: 'AdminLayout',
  teacher: 'TeacherLayout',
  'non-teaching-staff': 'NonTeachingStaffLayout',
} as const;

/** Top-level routes whose screens belong to other parts of the application. */
export function publicScreenRoutes(): RouteDeclaration[] {
  return [
    { path: 'verify-email', screen: 'VerifyEmail' },
    { path: 'kiosk/class/:deviceKey', screen: 'ClassroomKiosk' },
    // A screen link copied without its key still opens the screen, which says what is missing.
    { path: 'kiosk/class', screen: 'ClassroomKiosk' },
    {
      path: 'welcome',
      children: [
        { index: true, screen: 'Welcome' },
        { path: 'setup', screen: 'Setup' },
      ],
    },
    {
      path: 'signup',
      screen: 'Signup',
      children: [
        { path: 'teacher', screen: 'TeacherSignupPage' },
        { path: 'non-teaching', screen: 'NonTeachingStaffSignupPage' },
      ],
    },
  ];
}

/** The school account's sign-in page ("/login", "/login/admin"): it carries the sign-up form, so the sign-up area supplies it. */
export const ADMIN_SIGN_IN_SCREEN = 'AdminLogin';

/** Every registry name the route table uses, each once, in table order. */
export function declaredScreens(): string[] {
  const names = new Set<string>();
  const visit = (routes: readonly RouteDeclaration[]) => {
    for (const route of routes) {
      if (route.provider) names.add(route.provider);
      if (route.screen) names.add(route.screen);
      if (route.children) visit(route.children);
    }
  };
  visit(publicScreenRoutes());
  names.add(ADMIN_SIGN_IN_SCREEN);
  for (const layout of Object.values(ROLE_LAYOUTS)) names.add(layout);
  visit(adminTree());
  visit(teacherTree());
  visit(staffTree());
  return [...names];
}
