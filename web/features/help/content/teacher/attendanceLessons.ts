import type { FaqSource } from '../faqSource';

export const attendance: readonly FaqSource[] = [
  [
    'How do I sign in for the day?',
    'Open My Attendance and tap Sign in when you arrive. If your school uses geofencing you must be within the school grounds; if it uses ID cards, the gate officer scans your card instead.',
  ],
  [
    'Why was I marked late?',
    'You signed in after the school\'s "Mark late after" time. If you arrived on time but signed in late, tell your administrator, who can correct the record.',
  ],
  [
    "Why can't I sign in? It says I am too far from school.",
    "Your school uses geofencing, which only allows sign-in within a set distance of the school. Make sure your device's location is switched on and accurate, then try again from inside the grounds.",
  ],
  [
    'How do I request leave?',
    'Go to My Attendance → Leave, choose the dates and give a reason. Your administrator approves or declines it, and approved days are not counted as absences.',
  ],
  [
    'How do I sign out at the end of the day?',
    'Open My Attendance and tap Sign out, or have your ID card scanned at the gate again if your school scans staff cards.',
  ],
];

export const lessons: readonly FaqSource[] = [
  [
    'How do I write my scheme of work?',
    'Go to Scheme of Work, choose the class and subject, and fill in the topics week by week, starting from the curriculum library. Submit it when it is complete; your administrator reviews it.',
    [
      'Open Scheme of Work and pick the class and subject.',
      'Add the topic for each week, using the library suggestions.',
      'Click Submit when the term is planned.',
    ],
  ],
  [
    'Can I upload my lesson notes as a PDF or Word file?',
    'Yes. When creating a lesson note choose Upload file and pick the PDF or Word document. It is reviewed like a written note.',
  ],
  [
    'How do I write a lesson note?',
    'Go to Lesson Notes, click New, choose the class, subject and week, and write the note in the editor. You can add key points and a summary for students.',
  ],
  [
    'Can I import my scheme of work from a file?',
    'Yes. Choose Import on the Scheme of Work screen and pick a Word, PDF or spreadsheet file. Check the weeks and topics it found and correct them before saving.',
  ],
  [
    'My scheme of work was returned. What now?',
    "Open it to read the reviewer's comment, make the changes and submit it again.",
  ],
  [
    'What are key points?',
    'Key points are the few things students must remember from a lesson. They appear with the note and are used to build the self-quiz.',
  ],
  [
    'What is the self-quiz?',
    "Short practice questions made from a note's key points, which students use to check what they learnt. It does not count towards grades.",
  ],
  [
    'Can I dictate a lesson note?',
    'Yes. Click the microphone in the editor and speak; your words are written into the note. The speech is turned into text on your computer, and the first use downloads the speech model.',
  ],
  [
    "Can I copy last year's scheme of work?",
    "Yes. Open last year's scheme and choose Copy to this session, then edit it for the new year.",
  ],
  [
    'Why does my scheme show a conflict?',
    'Another teacher has a scheme for the same class and subject that disagrees with yours. Your administrator decides which to keep; you can still edit yours meanwhile.',
  ],
  [
    'How do I know if my lesson note was reviewed?',
    "The note's status shows Reviewed once your administrator has looked at it, with any comment they left.",
  ],
  [
    'Can I edit a lesson note after submitting it?',
    'Yes, until it is reviewed. After that, edits send it back for review.',
  ],
  [
    'Do lesson notes work offline?',
    'Yes. Write and save as usual; the notes are sent when you are back online. Uploading a file needs a connection.',
  ],
];
