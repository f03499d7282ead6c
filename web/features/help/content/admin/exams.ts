import type { FaqSource } from '../faqSource';

export const exams: readonly FaqSource[] = [
  [
    "What's the relationship between an Exam, an Exam Type, and Questions?",
    'An exam type is a kind of assessment, such as a mid-term test or an end-of-term exam, with its share of the total score. An exam is one sitting of that type for a class and subject on a date. Questions come from the question bank and are placed into an exam.',
  ],
  [
    "How do I monitor an exam while it's running?",
    'Open the exam and choose Monitor. You see each student who has started, how far they are and when they finished, live. You need to be online for the monitor.',
  ],
  [
    'How do I create an exam?',
    'Go to Exams, click New exam, choose the exam type, class, subject, date and duration, then add questions from the question bank or write new ones.',
  ],
  [
    'How do students get into an online exam?',
    'Each exam has an access code. Students enter it to start, and only during the exam window. You can turn online exams off in Settings → System Configuration.',
  ],
  [
    'How do I print a question paper?',
    "Open the exam and choose Print paper. The paper is made as a PDF with the school's name and the exam's details, and can be saved through the download centre.",
  ],
  [
    'Where do exam questions come from?',
    'From the question bank. Teachers write questions, or import them from Word documents or tagged text, and submit them; approved questions can be used in exams.',
  ],
  [
    'How do I approve submitted questions?',
    'Go to Questions, filter by Submitted, read each question and approve or return it with a comment.',
  ],
  [
    'What is a rubric?',
    'A rubric lists the criteria and marks for an open answer, such as an essay. Markers score each criterion, which keeps marking consistent between teachers.',
  ],
  [
    'How are grades worked out?',
    "Each exam type's score is weighted by its share, added to the continuous assessment (CASS) scores and turned into a grade with the school's grading system, set in Settings → Report Preferences → Grading System.",
  ],
  [
    'Can a grade be changed after it is recorded?',
    "Yes, through a modification request: the teacher asks, gives a reason, and you approve or decline it. Every change is kept in the record's history.",
  ],
  [
    'How do I delete a grade entered by mistake?',
    'Teachers request deletion with a reason, and you approve it under Grades → Requests. Deleted grades are kept in the history so nothing disappears without trace.',
  ],
  [
    'What do exam analytics show?',
    'Exam analytics show the spread of scores, the average for each class and question, and the questions most students got wrong, so teachers can see what to teach again.',
  ],
  [
    'Can I allow teachers to override calculated grades?',
    'Yes, with Settings → System Configuration → Grading overrides. When on, a teacher can replace a calculated grade, and the override is recorded.',
  ],
  [
    'What happens if a student loses connection during an online exam?',
    'Answers already given are kept. The student can go back in with the access code while the exam window is open and carry on from where they stopped.',
  ],
];
