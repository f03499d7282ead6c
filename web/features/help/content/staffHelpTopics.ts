import {
  mdiAccountClockOutline,
  mdiClipboardListOutline,
  mdiHelpCircleOutline,
  mdiSchoolOutline,
  mdiSync,
} from '@mdi/js';
import type { HelpLink, HelpTopic } from '../helpTypes';

export const staffHelpTopics: readonly HelpTopic[] = [
  { id: 'all', label: 'All topics', icon: mdiHelpCircleOutline },
  { id: 'attendance', label: 'Attendance', icon: mdiAccountClockOutline },
  { id: 'duties', label: 'Duties', icon: mdiClipboardListOutline },
  { id: 'offline', label: 'Offline & Sync', icon: mdiSync },
  { id: 'account', label: 'Account', icon: mdiSchoolOutline },
];

export const staffHelpLinks: readonly HelpLink[] = [
  { label: 'My Attendance', to: '/non-teaching-staff/attendance', icon: mdiAccountClockOutline },
  { label: 'Duties', to: '/non-teaching-staff/duties', icon: mdiClipboardListOutline },
  { label: 'Sync Centre', to: '/non-teaching-staff/sync', icon: mdiSync },
  { label: 'Settings', to: '/non-teaching-staff/settings', icon: mdiSchoolOutline },
];
