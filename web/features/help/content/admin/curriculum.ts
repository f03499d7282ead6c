import type { FaqSource } from '../faqSource';

export const curriculum: readonly FaqSource[] = [
  [
    'How do I review and approve a scheme of work?',
    'Schemes of work submitted by teachers wait under Curriculum → Scheme of Work Review. Open one, read it week by week, then approve it or send it back with a comment. Teachers see your comment on their copy.',
    [
      'Open Curriculum → Scheme of Work Review.',
      'Choose a submitted scheme.',
      'Approve it, or return it with a comment saying what to change.',
    ],
  ],
  [
    'What is a scheme of work conflict?',
    'A conflict appears when two schemes for the same class and subject disagree, for example two teachers covering the same topic in different weeks. The review screen shows both side by side so you can decide which to keep.',
  ],
  [
    'What is the curriculum library?',
    'The library holds the official curriculum for each subject and class level. Teachers build their schemes of work from it, so topics stay in line with the curriculum.',
  ],
  [
    'How do I add a curriculum to the library?',
    'Go to Curriculum → Library, choose the subject and class level and add the topics, or import them from a spreadsheet or document.',
  ],
  [
    'Can teachers import a scheme of work from a file?',
    'Yes. Teachers can import from a Word document, a PDF or a spreadsheet. The import reads the weeks and topics and lets the teacher correct them before saving.',
  ],
  [
    'How do I see lesson notes?',
    'Go to Curriculum → Lesson Notes. You can filter by teacher, class, subject and week, and open any note to read it.',
  ],
  [
    'Can I comment on a lesson note?',
    "Yes. Open the note and add a review comment. The teacher sees it on their note, and the note's status shows whether it has been reviewed.",
  ],
  [
    'What are key points and summaries on lesson notes?',
    'Key points are the few things students must remember from a lesson; the summary is a short version of the note. Students can use both for revision and for the self-quiz.',
  ],
  [
    'What is the self-quiz?',
    "The self-quiz builds short questions from a lesson note's key points so students can check what they learnt. It does not count towards grades.",
  ],
  [
    'How do I know if teachers are keeping up with their scheme?',
    "The scheme of work progress view compares each teacher's lesson notes with their scheme week by week and marks weeks that are behind.",
  ],
  [
    'How do assignments work?',
    'Teachers create assignments for a class and subject, with a due date and optional attachments. Once published, students see them and submit their work; teachers grade the submissions.',
  ],
  [
    'Can I see all assignments in the school?',
    'Yes. Curriculum → Assignments lists every assignment with its class, subject, due date and how many students have submitted.',
  ],
  [
    'What is learning content?',
    'Learning content is material teachers share with a class, such as notes, links and files, outside a particular assignment. Students find it under their subject.',
  ],
  [
    'What is a spot check?',
    'A spot check is an unannounced look at a lesson, a note or a register, recorded with a short rating and comment. Spot checks feed the teaching quality summary.',
  ],
  [
    'How is teaching quality measured?',
    'The teaching quality view brings together spot checks, lesson check-ins, lesson notes submitted on time and scheme progress for each teacher, so you can see where support is needed.',
  ],
  [
    'Can teachers upload lesson notes as files?',
    'Yes. A lesson note can be written in the editor or uploaded as a PDF or Word file. An uploaded note is shown to reviewers like a written one.',
  ],
  [
    'How do I approve lesson notes in bulk?',
    'On the Lesson Notes screen, select several notes and choose Approve. Notes that need a comment are better reviewed one at a time.',
  ],
  [
    'What happens to a scheme of work at the end of the session?',
    "It stays on record with the session it belongs to. In the new session teachers can copy last year's scheme as a starting point and edit it.",
  ],
];
