import type { FaqSource } from '../faqSource';

export const myClass: readonly FaqSource[] = [
  [
    "I'm a class teacher. What can I do for my class?",
    "My Class shows your class's students, the daily register, the class timetable, report card comments and the class's attendance and results.",
  ],
  [
    'How do I build my class timetable?',
    "Open My Class → Timetable and place each subject lesson into the periods. The checker warns about clashes; submit the timetable for your administrator's approval.",
  ],
  [
    'How do I take the register?',
    'Open My Class → Register, mark each student present, late or absent and save. It works offline and is sent later.',
  ],
  [
    'How do I write report card comments?',
    "Open My Class → Reports, choose a student and write the class teacher's comment and ratings. The principal adds theirs before the reports are published.",
  ],
  [
    'A student is missing from my class list. Why?',
    "The student may be in another section or not yet added. Ask your administrator to check the student's class.",
  ],
  [
    "How do I see my class's attendance?",
    'My Class → Attendance shows each day and each student, with absences and late arrivals.',
  ],
  ['Can I print my class list?', 'Yes. Open My Class and choose Print or Export to save the list as a file.'],
  [
    'Where is my signature used?',
    "On the report cards of the class you are class teacher of, when the school's report preferences print the class teacher's signature. Add it in Settings → Signature.",
  ],
  [
    "How do I see a student's details?",
    'Click the student in your class list to open their record with contacts, attendance and grades.',
  ],
];

export const cass: readonly FaqSource[] = [
  [
    'How do I enter CASS scores?',
    "Go to CASS, choose the class, subject and assessment, and enter each student's score. Scores save as you go and work offline.",
  ],
  [
    'Why are some CASS rows read-only?',
    "Those scores are locked, because the term's reports were generated or the score was already approved. Ask your administrator through a modification request to change them.",
  ],
  [
    'How do I mark a student absent or excused for an assessment?',
    "Choose Absent or Excused instead of a score. Absent counts as zero; excused leaves the assessment out of the student's average.",
  ],
  [
    'How do I request a grade change?',
    'Open the grade and choose Request modification, give the new score and a reason. Your administrator approves or declines it.',
  ],
  [
    'How are CASS scores turned into grades?',
    "Each assessment is weighted as the school set it, added to the exam scores and graded with the school's grading system.",
  ],
  [
    'Can I import scores from a spreadsheet?',
    'Yes. Choose Import on the CASS screen, download the template, fill it in and upload it.',
  ],
];

export const schedule: readonly FaqSource[] = [
  [
    'How do I check in to a lesson?',
    'Open your schedule and tap Check in on the lesson, or scan the classroom code on the kiosk. Checking in marks the lesson as taught and opens its register.',
  ],
  [
    'I have been asked to cover a lesson. What do I do?',
    'The cover appears on your schedule with the class and room. Check in to it as to your own lessons; the cover is recorded for you.',
  ],
  [
    'Where do I see my duties?',
    'Your duties, such as gate or assembly duty, appear on your schedule for the days they fall on.',
  ],
  [
    'What happens if I forget to check in?',
    'The lesson is flagged as missed in the Control Room. If you taught it, ask your administrator to correct it.',
  ],
  [
    'How do I see my timetable for the week?',
    'Open Schedule and switch to the week view. It shows your lessons, covers and duties.',
  ],
  [
    'Can I swap a lesson with another teacher?',
    'Agree the swap with your colleague and ask your administrator to change the timetable; swaps are not made from your own app.',
  ],
];
