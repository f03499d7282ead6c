import type { FaqSource } from '../faqSource';

export const sync: readonly FaqSource[] = [
  [
    'What happens if two people edit the same record while offline?',
    'When both changes reach the server, the later one is checked against the version it was based on. If they clash, the change is held as a conflict in the Sync Centre, where you choose which version to keep; nothing is overwritten silently.',
  ],
  [
    'What is the Sync Centre?',
    "The Sync Centre lists changes made on this computer that have not reached the server yet, changes the server refused and conflicts. From there you can retry, keep your version or the server's, or discard a change.",
  ],
  [
    'A change says “Sync conflict” or failed. What do I do?',
    'Open the Sync Centre from the sync pill. For a conflict, compare the two versions and keep the right one. For a failure, read the reason: fix the record and retry, or discard the change if it is no longer needed.',
    [
      'Click the sync pill at the top of the window.',
      'Open the change marked Conflict or Failed.',
      "Keep yours, keep the server's, retry or discard.",
    ],
  ],
  [
    'How do I force a manual sync?',
    'Settings → Sync & Data → Sync now. It sends your waiting changes and fetches the latest from the server for every store, then lists which stores succeeded and which failed.',
  ],
  [
    'How often does the app sync by itself?',
    'A change is sent about five seconds after you make it while online, everything is synced once an hour, and a full sync runs as soon as the connection comes back.',
  ],
  [
    'What does "Purge sync log" do?',
    'It deletes the record of changes that were sent successfully more than seven days ago, to keep the local database small. Unsent changes are never touched.',
  ],
  [
    'Which screens need a connection?',
    "Screens that must show the server's latest data, such as the live exam monitor, say so and wait for a connection. Everything else reads the local data and works offline.",
  ],
  [
    'Where is my data stored on this computer?',
    "In an encrypted database for your account in this computer's application data folder. Each person who signs in on the computer has their own database.",
  ],
  [
    'Can I work on two computers?',
    'Yes. Sign in on each; both sync with the server, so changes made on one appear on the other after a sync.',
  ],
  [
    'How long can I stay offline?',
    'You can keep working offline for 14 days after your last contact with the server. After that, connect and sign in online once; your saved work stays on the computer.',
  ],
  [
    'What does the offline badge mean?',
    'It means the computer has no connection to the server. Your changes are saved on this computer and queued; they are sent automatically when the connection returns.',
  ],
  [
    'Why does a record show a temporary id?',
    'Records created offline get a temporary id until their first sync, when the server gives them a permanent one. Links to the record are updated automatically.',
  ],
  [
    'What if I sign out with unsent changes?',
    'You are warned with the number of unsent changes first, because signing out clears this computer. Cancel, connect, sync, then sign out to keep them.',
  ],
  [
    'Does clearing local data delete anything from the server?',
    'No. The server keeps everything that was synced, and it is downloaded again at your next sync. Only changes that were never sent would be lost.',
  ],
  [
    'Why is the sync pill amber for a long time?',
    'Changes are waiting and the computer cannot reach the server, or the server is refusing them for a moment. Check your connection; failed changes are retried automatically, and the Sync Centre shows when each will be tried again.',
  ],
];
