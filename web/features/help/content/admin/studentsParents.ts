import type { FaqSource } from '../faqSource';

export const students: readonly FaqSource[] = [
  [
    'How do I add a student?',
    'Go to Students and click New student. Enter the name, date of birth, class and parent details, then save. The student appears in the class list at once, offline too.',
  ],
  [
    'How do I move a student to a different class?',
    "Open the student's record, click Edit, choose the new class or section and save. Past grades and attendance stay with the student; only future registers and reports use the new class.",
  ],
  [
    "What's the difference between deactivating and deleting a student?",
    'Deactivating keeps the student and all their records but takes them off registers, class lists and reports, which is right for a student who has left. Deleting removes the record for good and should be kept for entries made by mistake.',
  ],
  [
    'How do I import many students at once?',
    'On the Students screen choose Import, download the template, fill in one student per row and upload the file. Rows with problems are listed with the reason so you can fix them and import those rows again.',
  ],
  [
    'How do I create classes and sections?',
    'Go to Classes, add each class level (for example JSS 1) and then its sections (A, B, C). Each section can have its own class teacher and timetable.',
  ],
  [
    'How do I print student ID cards?',
    'Go to Settings → ID Cards to design the card, then print cards for a class or for chosen students. The cards carry a QR code that the gate scanner and kiosk read.',
  ],
  [
    'What happens to a student when they graduate?',
    'Promote the final class to Alumni at the end of the session. Graduates keep their records and move to the alumni list, where you can still print transcripts for them.',
  ],
];

export const parents: readonly FaqSource[] = [
  [
    "How does a parent get access to their child's records?",
    "Turn on Settings → System Configuration → Allow parent access and make sure the parent's phone number or e-mail is on the student's record. The parent then signs in to the parent app with those details and sees only their own children.",
  ],
  [
    "A parent says they can't see the report card. Why?",
    "Report cards appear to parents only once they are published, and only when parent access is on. Check that the term's reports are published under Reports, and that the parent's contact on the student's record is the one they sign in with.",
  ],
  [
    'How do I link one parent to several children?',
    "Use the same parent phone number or e-mail on each child's record. The parent sees all linked children in one account.",
  ],
  [
    'What messages do parents receive?',
    'Depending on your settings: absence texts, gate entry and exit notices, report card notices and school announcements. Each can be turned on or off in Settings → Attendance Settings and Settings → Messaging.',
  ],
  [
    "How do I update a parent's phone number?",
    "Open the student's record, edit the parent contact and save. Messages go to the new number from the next send.",
  ],
  [
    'Can parents pay fees in the app?',
    'Yes, when online payments are set up in Settings → Finance & Payments. Payments made by parents are recorded against the invoice automatically.',
  ],
];
