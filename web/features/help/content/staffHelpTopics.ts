import {
  mdiAccountClockOutline,
  mdiClipboardListOutline,
  mdiHelpCircleOutline,
  mdiSchoolOutline,
  mdiSync,
} from '@mdi/js';
import type { HelpLink, HelpTopic } from '../helpTypes';
import { staffLinks } from '@/core/app/routes/roleLinks';

export const staffHelpTopics: readonly HelpTopic[] = [
  { id: 'all', label: 'All topics', icon: mdiHelpCircleOutline },
  { id: 'attendance', label: 'Attendance', icon: mdiAccountClockOutline },
  { id: 'duties', label: 'Duties', icon: mdiClipboardListOutline },
  { id: 'offline', label: 'Offline & Sync', icon: mdiSync },
  { id: 'account', label: 'Account', icon: mdiSchoolOutline },
];

export const staffHelpLinks: readonly HelpLink[] = [
  { label: 'My Attendance', to: staffLinks.attendance(), icon: mdiAccountClockOutline },
  { label: 'Duties', to: staffLinks.duties(), icon: mdiClipboardListOutline },
  { label: 'Sync Centre', to: staffLinks.syncCentre(), icon: mdiSync },
  { label: 'Settings', to: staffLinks.settings(), icon: mdiSchoolOutline },
];
