import type { FaqSource } from '../faqSource';

export const staff: readonly FaqSource[] = [
  [
    'A teacher signed up on their own. How do I approve them?',
    'Self sign-ups wait under Staff → Pending approvals. Check the name and e-mail, then approve or decline. An approved teacher can sign in at once; a declined one cannot.',
    [
      'Open Staff → Pending approvals.',
      'Click the teacher to see their details.',
      'Click Approve, or Decline if you do not know them.',
    ],
  ],
  [
    'What does each staff permission open?',
    "Permissions give a teacher or staff member selected administrative screens. For example, View reports opens the report screens, Manage finances the fee and payment screens, Monitor attendance the school-wide registers and Manage exams the exam set-up. Each screen checks its permission, and the person's sidebar shows an Admin entry listing what they have been given.",
  ],
  [
    'How do I give a staff member a permission?',
    'Open the person under Staff, go to Permissions, tick the permissions they need and save. The change reaches their computer at their next sync.',
  ],
  [
    'How do I add a teacher myself?',
    'Go to Staff → Teachers and click New teacher. Enter their name, e-mail and employment details. They receive an invitation to set their password.',
  ],
  [
    "What's the difference between teachers and non-teaching staff?",
    'Teachers have classes, subjects, lesson notes and registers. Non-teaching staff, such as bursars, librarians and gate officers, have their own shorter app that opens the screens their permissions give them.',
  ],
  [
    'How do I make a teacher a class teacher?',
    "Open the class section under Classes and choose its class teacher. The teacher's app then shows My Class with the register, the class timetable and report card comments for that class.",
  ],
  [
    'How do I assign subjects to teachers?',
    'Go to Subjects → Assignments, pick the class and subject and choose the teacher. A subject can have a different teacher in each section.',
  ],
  [
    'A teacher has left. What should I do?',
    'Deactivate the teacher under Staff. They can no longer sign in, their records stay for reports and history, and their subjects and classes show as unassigned until you give them to someone else.',
  ],
  [
    "How do I see a teacher's documents?",
    'Open the teacher under Staff and go to Documents. Teachers upload their own certificates and identification from their Settings → Documents, and documents close to expiry are marked.',
  ],
  [
    'How do I reset a staff password?',
    'Staff change their own password in their Settings → Security. If someone is locked out, ask them to use "Forgot password" on the sign-in page; a code is sent to their e-mail.',
  ],
  [
    'What is the join code?',
    'The join code lets staff sign themselves up to your school without knowing its internal ID. You can see and renew it under Staff. Renewing it stops the old code from working.',
  ],
  [
    'How do I record staff duties?',
    'Use Duties to assign duty posts, such as gate or assembly, to staff by day. Staff see their duties on their schedule, and duty check-ins are recorded for accountability.',
  ],
  [
    'How do I see who is covering a missed lesson?',
    'The Control Room lists lessons without a teacher and suggests cover from free staff. Cover rules are set in Settings → Control Room.',
  ],
  [
    "Can a teacher see other teachers' records?",
    'No. Teachers see their own classes, subjects and students. Screens beyond that open only through permissions you give them.',
  ],
  [
    'How do I print staff ID cards?',
    'Staff cards are designed and printed in Staff Management → ID Cards. The card carries a code that the gate scanner reads when staff gate-card scanning is on.',
  ],
  [
    'How do I see staff attendance?',
    'Go to Attendance → Staff. You see who signed in, who was late and who was absent for each day, with the time and, with geofencing on, whether they were at school.',
  ],
  [
    'How are staff paid through the app?',
    "The app keeps each teacher's bank details for payroll, entered by the teacher in Settings → Bank Details. Salary payments themselves are recorded as expenses under Finance.",
  ],
  [
    'How do I review teaching quality?',
    "Use Teaching Quality to record spot checks and lesson observations. Each check is kept on the teacher's record and feeds the quality summary.",
  ],
];
