import {
  mdiAccountClockOutline,
  mdiBookOpenPageVariantOutline,
  mdiCalendarClock,
  mdiClipboardListOutline,
  mdiClipboardTextOutline,
  mdiGoogleClassroom,
  mdiHelpCircleOutline,
  mdiNotebookOutline,
  mdiRun,
  mdiSchoolOutline,
  mdiSync,
} from '@mdi/js';
import type { HelpLink, HelpTopic } from '../helpTypes';
import { teacherLinks } from '@/core/app/routes/roleLinks';

export const teacherHelpTopics: readonly HelpTopic[] = [
  { id: 'all', label: 'All topics', icon: mdiHelpCircleOutline },
  { id: 'attendance', label: 'Attendance', icon: mdiAccountClockOutline },
  { id: 'lessons', label: 'Lesson Notes & Scheme of Work', icon: mdiNotebookOutline },
  { id: 'class', label: 'My Class', icon: mdiGoogleClassroom },
  { id: 'cass', label: 'CASS & Grades', icon: mdiClipboardTextOutline },
  { id: 'schedule', label: 'Schedule & Duties', icon: mdiCalendarClock },
  { id: 'assignments', label: 'Assignments', icon: mdiClipboardListOutline },
  { id: 'questions', label: 'Questions', icon: mdiBookOpenPageVariantOutline },
  { id: 'sports', label: 'Interhouse Sports', icon: mdiRun },
  { id: 'offline', label: 'Offline & Sync', icon: mdiSync },
  { id: 'account', label: 'Account', icon: mdiSchoolOutline },
];

export const teacherHelpLinks: readonly HelpLink[] = [
  { label: 'My Attendance', to: teacherLinks.attendance(), icon: mdiAccountClockOutline },
  { label: 'Assignments', to: teacherLinks.assignments(), icon: mdiClipboardListOutline },
  { label: 'Questions', to: teacherLinks.questions(), icon: mdiBookOpenPageVariantOutline },
  { label: 'Sync & Data', to: teacherLinks.settings(), icon: mdiSync },
];
