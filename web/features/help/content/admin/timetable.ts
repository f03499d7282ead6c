import type { FaqSource } from '../faqSource';

export const timetable: readonly FaqSource[] = [
  [
    'How does a class timetable get built and approved?',
    'The class teacher builds the class timetable from the fixed periods and the subject assignments, the timetable checker flags clashes, and you approve it. Once approved it is the one teachers, students and the kiosk follow.',
    [
      'Set the fixed periods (assembly, breaks) under Timetables → Periods.',
      'Ask class teachers to build their timetables.',
      'Review the conflicts list and approve each timetable.',
    ],
  ],
  [
    'What happens when a teacher misses a lesson?',
    'A lesson without a check-in is flagged in the Control Room a few minutes after it starts. You can assign cover there, and the missed lesson is recorded for the teacher.',
  ],
  [
    'How do I set the number of periods in a day?',
    'Settings → System Configuration → Number of periods per day. Timetables use it to lay out each day.',
  ],
  [
    'What is a timetable conflict?',
    'A conflict is a teacher booked in two places at once, a facility double-booked, or a lesson placed when the teacher is not available. The checker lists each conflict with the lessons involved.',
  ],
  [
    'How do I record when a teacher is available?',
    "Open the teacher's availability under Timetables → Availability and mark the times they can teach. Timetables warn when a lesson falls outside those times.",
  ],
  [
    'How do I book a lab or hall for a lesson?',
    'Give the lesson a facility in the timetable. Each facility has its own availability, and a double booking shows as a conflict.',
  ],
  [
    'Can I change a timetable after it is approved?',
    'Yes. Edit the lessons you need to change; the timetable goes back for approval and the old one stays in use until you approve the new one.',
  ],
  [
    'How do teachers check in to lessons?',
    "Teachers check in from their schedule or by scanning the classroom code on the kiosk. A check-in marks the lesson as taught and opens that lesson's register.",
  ],
  [
    'What is the classroom kiosk?',
    "The kiosk is a page for a classroom computer or tablet that shows the room's timetable and lets teachers check in by code. It runs without anyone signing in.",
  ],
  [
    'How do I print a timetable?',
    'Open the class or teacher timetable and use Print. The printout follows the layout on screen.',
  ],
  [
    'How do fixed periods work?',
    'Fixed periods such as assembly and break are the same for every class. They are set once, with their times, and every class timetable is built around them.',
  ],
];
