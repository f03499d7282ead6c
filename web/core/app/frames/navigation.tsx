/** The sidebar entries of each role, in order. */
import {
  mdiAccountGroupOutline,
  mdiAccountSchoolOutline,
  mdiBookOpenPageVariantOutline,
  mdiBrain,
  mdiCalendarCheckOutline,
  mdiCashMultiple,
  mdiChartBoxOutline,
  mdiClipboardTextOutline,
  mdiEarth,
  mdiFileDocumentOutline,
  mdiGoogleClassroom,
  mdiHomeOutline,
  mdiLifebuoy,
  mdiMedalOutline,
  mdiNoteTextOutline,
  mdiOfficeBuildingOutline,
  mdiRun,
  mdiSchoolOutline,
  mdiShieldAccountOutline,
  mdiStarCircleOutline,
  mdiAccountTieOutline,
  mdiCommentQuestionOutline,
  mdiHumanMaleBoard,
  mdiClipboardListOutline,
  mdiForum,
} from '@mdi/js';

export type NavEntry = { text: string; to: string; path: string } | 'divider';

export const ADMIN_NAV: readonly NavEntry[] = [
  { text: 'Home', to: '', path: mdiHomeOutline },
  'divider',
  { text: 'Students', to: 'students', path: mdiAccountSchoolOutline },
  { text: 'Staff', to: 'staff/teachers', path: mdiAccountTieOutline },
  'divider',
  { text: 'Curriculum & Teaching', to: 'curriculum', path: mdiBookOpenPageVariantOutline },
  { text: 'Reports & Results', to: 'reports/weekly', path: mdiFileDocumentOutline },
  'divider',
  { text: 'Finance & Fees', to: 'finance', path: mdiCashMultiple },
  { text: 'Facilities & Equipment', to: 'assets/facilities', path: mdiOfficeBuildingOutline },
  'divider',
  { text: 'Analytics', to: 'analytics', path: mdiChartBoxOutline },
  { text: 'School Memory', to: 'memory', path: mdiBrain },
  { text: 'Continuity (emergencies)', to: 'continuity', path: mdiLifebuoy },
  'divider',
  { text: 'Student Engagement', to: 'engagement', path: mdiStarCircleOutline },
  { text: 'QEN Social', to: 'social', path: mdiForum },
  { text: 'School Website', to: 'website', path: mdiEarth },
];

const ADMIN_ENTRY = { text: 'Admin', to: 'admin', path: mdiShieldAccountOutline };

export function teacherNav(classSectionId: unknown, hasAdminScreens: boolean): NavEntry[] {
  const hasClass = classSectionId != null && classSectionId !== '';
  return [
    { text: 'Dashboard', to: '', path: mdiHomeOutline },
    ...(hasClass ? [{ text: 'Class', to: `class/${String(classSectionId)}/dashboard`, path: mdiGoogleClassroom }] : []),
    { text: 'Lesson Notes', to: 'lessonNotes', path: mdiNoteTextOutline },
    { text: 'Learning Centre', to: 'learning-content', path: mdiSchoolOutline },
    { text: 'Assignments', to: 'assignments', path: mdiClipboardTextOutline },
    { text: 'Questions', to: 'questions', path: mdiCommentQuestionOutline },
    { text: 'CASS', to: 'cass', path: mdiClipboardListOutline },
    { text: 'Attendance', to: 'attendance', path: mdiCalendarCheckOutline },
    { text: 'Duties', to: 'duties', path: mdiAccountGroupOutline },
    { text: 'Interhouse Sports', to: 'sports', path: mdiRun },
    { text: 'My Analytics', to: 'analytics', path: mdiChartBoxOutline },
    { text: 'Teaching Quality', to: 'teaching-quality', path: mdiHumanMaleBoard },
    { text: 'School Memory', to: 'memory', path: mdiBrain },
    ...(hasAdminScreens ? [ADMIN_ENTRY] : []),
  ];
}

export function staffNav(hasAdminScreens: boolean): NavEntry[] {
  return [
    { text: 'Dashboard', to: '', path: mdiHomeOutline },
    { text: 'Attendance', to: 'attendance', path: mdiCalendarCheckOutline },
    { text: 'Duties', to: 'duties', path: mdiAccountGroupOutline },
    { text: 'Interhouse Sports', to: 'sports', path: mdiRun },
    { text: 'My Analytics', to: 'analytics', path: mdiMedalOutline },
    { text: 'School Memory', to: 'memory', path: mdiBrain },
    ...(hasAdminScreens ? [ADMIN_ENTRY] : []),
  ];
}
