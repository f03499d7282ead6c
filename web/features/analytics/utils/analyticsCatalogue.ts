/**
 * The sections of the Analytics page: the local ones counted on this computer (each section area
 * adds its entry here as it lands; a section not yet built is absent, never shown with made-up
 * figures) and the five the server works out.
 */
import type {
  AnalyticsContext,
  AnalyticsHeadline,
  AnalyticsSection,
  AnalyticsTile,
} from '@/core/data/analytics/schoolAnalytics';
import { formatCount, formatMoney, formatPercent } from '@/core/data/analytics/schoolAnalytics';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { loadPeopleSection } from './sections/peopleSection';
import { loadAttendanceSection } from './sections/attendanceSection';
import { loadAcademicsSection } from './sections/academicsSection';
import { loadExamsSection } from './sections/examsSection';
import { loadAssignmentsSection } from './sections/assignmentsSection';
import { loadReportsSection } from './sections/reportsSection';
import { loadDisciplineSection } from './sections/disciplineSection';
import { loadRiskSection } from './sections/riskSection';
import { loadFinanceSection } from './sections/financeSection';
import { loadTeachingSection } from './sections/teachingSection';
import { loadLessonsSection } from './sections/lessonsSection';
import { loadLessonNotesSection } from './sections/lessonNotesSection';
import { loadDutiesSection } from './sections/dutiesSection';
import { loadLibrarySection } from './sections/librarySection';
import { loadBoardingSection } from './sections/boardingSection';
import { loadAssetsSection } from './sections/assetsSection';
import { loadCommunitySection } from './sections/communitySection';

export interface LocalSectionEntry {
  key: string;
  title: string;
  load: (context: AnalyticsContext) => Promise<AnalyticsSection>;
}

export const analyticsSections: LocalSectionEntry[] = [
  { key: 'people', title: 'People', load: loadPeopleSection },
  { key: 'attendance', title: 'Attendance', load: loadAttendanceSection },
  { key: 'academics', title: 'Academic performance', load: loadAcademicsSection },
  { key: 'exams', title: 'Exams and CBT', load: loadExamsSection },
  { key: 'assignments', title: 'Assignments', load: (context) => loadAssignmentsSection(context) },
  { key: 'reports', title: 'Reports', load: loadReportsSection },
  { key: 'discipline', title: 'Discipline', load: loadDisciplineSection },
  { key: 'risk', title: 'Students at risk', load: loadRiskSection },
  { key: 'finance', title: 'Fees and finance', load: loadFinanceSection },
  { key: 'teaching', title: 'Timetables and teaching load', load: loadTeachingSection },
  { key: 'lessons', title: 'Lesson check-in', load: loadLessonsSection },
  { key: 'lessonNotes', title: 'Lesson notes and scheme of work', load: loadLessonNotesSection },
  { key: 'duties', title: 'Staff duties', load: loadDutiesSection },
  { key: 'library', title: 'Library', load: loadLibrarySection },
  { key: 'boarding', title: 'Hostel and transport', load: loadBoardingSection },
  { key: 'assets', title: 'Facilities, equipment and maintenance', load: loadAssetsSection },
  { key: 'community', title: 'Events, awards and clubs', load: loadCommunitySection },
];

export interface OnlineSectionEntry {
  key: string;
  title: string;
  route: string;
  routeLabel: string;
}

export const ONLINE_SECTIONS: readonly OnlineSectionEntry[] = [
  {
    key: 'gate',
    title: 'Gate scans and absence texts',
    route: adminLinks.attendanceReports(),
    routeLabel: 'Open attendance reports',
  },
  {
    key: 'learning',
    title: 'Learning Centre and self-quizzes',
    route: adminLinks.learningContent(),
    routeLabel: 'Open Learning Centre',
  },
  {
    key: 'points',
    title: 'Student points and games',
    route: adminLinks.engagementOverview(),
    routeLabel: 'Open student engagement',
  },
  { key: 'sports', title: 'Interhouse sports', route: adminLinks.sports(), routeLabel: 'Open sports' },
  { key: 'family', title: 'Parents, website and social', route: adminLinks.parents(), routeLabel: 'Open parents' },
];

/** Keys the server is told not to work out, because the page counts them itself. */
export const ANALYTICS_ONLINE_EXCLUDED = ['lessons', 'duties', 'lessonNotes'];

const counted = (value: number | undefined) => (value === undefined ? '—' : formatCount(value));
const money = (value: number | undefined) => (value === undefined ? '—' : formatMoney(value));

/** The eight headline figures, each a tile that leads to the section it comes from. */
export function headlineTiles(
  sections: ReadonlyArray<AnalyticsSection | undefined>,
): Array<AnalyticsTile & { section: string }> {
  const h: AnalyticsHeadline = Object.assign({}, ...sections.map((s) => s?.headline ?? {}));
  return [
    { label: 'Students', value: counted(h.students), section: 'people' },
    { label: 'Staff', value: counted(h.staff), section: 'people' },
    { label: 'Attendance', value: formatPercent(h.attendanceRate), section: 'attendance' },
    { label: 'Average score', value: formatPercent(h.average), section: 'academics' },
    { label: 'Pass rate', value: formatPercent(h.passRate), section: 'academics' },
    { label: 'Fees collected', value: money(h.collected), section: 'finance' },
    { label: 'Fees outstanding', value: money(h.outstanding), section: 'finance' },
    { label: 'High-risk students', value: counted(h.atRisk), section: 'risk' },
  ];
}
