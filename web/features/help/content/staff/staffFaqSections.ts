import type { FaqSource } from '../faqSource';

export const attendance: readonly FaqSource[] = [
  [
    'How do I sign in for the day?',
    'Open Attendance and tap Sign in when you arrive. If your school uses geofencing you must be within the school grounds; if it uses ID cards, the gate officer scans your card instead.',
  ],
  [
    'Why was I marked late?',
    'You signed in after the school\'s "Mark late after" time. If you arrived on time but signed in late, tell your administrator, who can correct the record.',
  ],
  [
    'What is the movement log?',
    'Attendance → Movement log lists when you left and came back during the day. Record a movement before you leave the grounds so the school knows where you are.',
  ],
];

export const duties: readonly FaqSource[] = [
  [
    'Where do I see my duties?',
    'Open Duties in the sidebar. It lists the duties your administrator gave you, with their days and times. Duties need a connection to load.',
  ],
  [
    'What is the Admin entry in my sidebar?',
    'Your administrator gave you permission to run part of the school, such as approving staff movements. The Admin entry opens only the screens your permissions allow.',
  ],
];

export const offline: readonly FaqSource[] = [
  [
    'What does the offline badge mean?',
    'The app cannot reach the school server. What you can see was saved on this computer; changes wait in the Sync Centre and are sent once you are back online.',
  ],
  [
    'What is the Sync Centre?',
    'Sync Centre in the sidebar lists the changes still waiting to be sent and when each list was last brought up to date. Sync now sends and fetches at once.',
  ],
  [
    'Will I lose my work if I sign out?',
    'Changes not yet sent stay on this computer and are sent the next time you sign in with a connection. The app warns you before you sign out with unsent changes.',
  ],
];

export const account: readonly FaqSource[] = [
  [
    'How do I add my signature?',
    'Settings → Signature. Draw it with your mouse, pen or finger, or upload a photo of it signed in dark ink on white paper. You need to be online.',
  ],
  [
    'The app locked itself. What happened?',
    "After a while without activity the app locks to protect the school's records. Enter your password to carry on where you were; nothing is lost.",
  ],
  [
    'How do I sign out?',
    'Settings → Sign out. If some changes have not been sent yet, the app asks before it signs you out.',
  ],
];
